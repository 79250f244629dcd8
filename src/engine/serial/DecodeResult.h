// The outcome of reading untrusted bytes: a value, or the reason the bytes were rejected as damaged.
//
// Contract: a plain value that owns what it holds; value() on a result that is not ok() is a
// programming error (undefined, as for an empty std::optional), so check ok() first. The reason is
// a short text for a log line and for the player's notice.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace mw {

template <typename T>
class DecodeResult {
public:
    static DecodeResult Ok(T value) {
        DecodeResult r;
        r.value_ = std::move(value);
        return r;
    }
    static DecodeResult Damaged(std::string reason) {
        DecodeResult r;
        r.reason_ = std::move(reason);
        return r;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only valid when ok().
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    // Empty when ok().
    const std::string& reason() const { return reason_; }

private:
    DecodeResult() = default;
    std::optional<T> value_;
    std::string reason_;
};

}  // namespace mw
