// Keeps what the code under test writes to a C++ stream (std::cout's result line, std::cerr's
// usage text) by swapping the stream's buffer, which works on every platform the tests run on
// (gtest's descriptor-level capture does not under node).
#pragma once

#include <ostream>
#include <sstream>
#include <string>

namespace mw::test {

class StreamCapture {
public:
    explicit StreamCapture(std::ostream& stream) : stream_(stream), old_(stream.rdbuf(kept_.rdbuf())) {}
    ~StreamCapture() { stream_.rdbuf(old_); }
    StreamCapture(const StreamCapture&) = delete;
    StreamCapture& operator=(const StreamCapture&) = delete;
    std::string text() const { return kept_.str(); }

private:
    std::ostream& stream_;
    std::ostringstream kept_;
    std::streambuf* old_;
};

}  // namespace mw::test
