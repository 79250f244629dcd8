// The game's diagnostic log: one line per message on standard error, capturable by tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Log {
public:
    // Writes one line (a trailing newline is added; embedded newlines are kept as they are).
    static void Write(std::string_view line);

    // Tests read what was logged: while a capture is set, lines are appended to it as well.
    static void SetCapture(std::vector<std::string>* lines);
    // Silences standard error (benchmarks, noisy tests); captures still receive lines.
    static void SetQuiet(bool quiet);

    static bool Contains(const std::vector<std::string>& lines, std::string_view text);
};

// Captures log lines for the lifetime of the object.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view text) const { return Log::Contains(lines_, text); }
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    std::vector<std::string>* previous_ = nullptr;
};

}  // namespace mw
