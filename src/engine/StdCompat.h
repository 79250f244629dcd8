// Fills the gaps of older standard libraries (the browser build's libc++) with the C++20 pieces the
// code base uses: std::bit_cast, floating-point std::to_chars/from_chars, <=> on std::string and
// std::array, and <coroutine>. The browser build includes this header before every file; with a
// complete library it declares nothing.
//
// Contract: what it declares behaves as the standard's own for the uses in this code base (the
// float conversions round-trip every float, as the standard's shortest form does); natively it is
// empty, so no behaviour may depend on it.
#pragma once

#include <version>

#if defined(__EMSCRIPTEN__)

#include <array>
#include <cerrno>
#include <charconv>
#include <compare>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#if !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_to_chars)
namespace mw_compat {

// The shortest text that reads back as the same value, as std::to_chars gives it.
template <class T>
to_chars_result ShortestToChars(char* first, char* last, T value) {
    char buffer[64];
    int length = 0;
    constexpr int kMaxDigits = is_same_v<T, float> ? 9 : 17;
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        length = snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (is_same_v<T, float> ? strtof(buffer, nullptr) == value : strtod(buffer, nullptr) == value) break;
    }
    if (value != value) length = snprintf(buffer, sizeof buffer, "%s", signbit(value) ? "-nan" : "nan");
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    memcpy(first, buffer, static_cast<size_t>(length));
    return {first + length, errc{}};
}

template <class T>
from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    // from_chars takes no leading blanks, no "+" and no hexadecimal prefix, unlike strtod.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !(isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, errc::invalid_argument};
    string text(first, last);
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text.resize(static_cast<size_t>(p - first) + 1);
    char* end = nullptr;
    errno = 0;
    const double parsed = is_same_v<T, float> ? strtof(text.c_str(), &end) : strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = static_cast<T>(parsed);
    return {stop, errc{}};
}

}  // namespace mw_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
    return mw_compat::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return mw_compat::ShortestToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return mw_compat::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return mw_compat::FloatFromChars(first, last, value);
}
#endif

#if !defined(__cpp_lib_three_way_comparison)
inline strong_ordering operator<=>(const string& a, const string& b) noexcept {
    const int c = a.compare(b);
    return c < 0 ? strong_ordering::less : c > 0 ? strong_ordering::greater : strong_ordering::equal;
}
template <class T, size_t N>
constexpr auto operator<=>(const array<T, N>& a, const array<T, N>& b) {
    for (size_t i = 0; i < N; ++i)
        if (auto c = a[i] <=> b[i]; c != 0) return c;
    return static_cast<decltype(a[0] <=> b[0])>(strong_ordering::equal);
}
#endif

}  // namespace std

#endif  // __EMSCRIPTEN__
