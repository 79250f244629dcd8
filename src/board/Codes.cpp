// The two secret codes of a board: making them, checking their form, comparing them.
#include "board/Codes.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace board {

namespace {

// These are the 64 characters NewWriteCode draws from, so the two sets must change together.
bool IsWriteChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_';
}

// Upper-case digits are refused because RandomHex writes only lower-case ones.
bool IsReadChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool IsHex(std::string_view code, size_t length) {
    if (code.size() != length) return false;
    for (char c : code)
        if (!IsReadChar(c)) return false;
    return true;
}

template <size_t N>
std::array<unsigned char, N> RandomBytes() {
    std::array<unsigned char, N> bytes{};
    size_t filled = 0;
    // getrandom may return fewer bytes than asked for, so the loop asks again for the rest,
    // starting after what is already filled.
    while (filled < N) {
        ssize_t got = getrandom(bytes.data() + filled, N - filled, 0);
        if (got < 0) {
            // A signal cut the call short before it gave any bytes; this is no failure, so it is
            // tried again.
            if (errno == EINTR) continue;
            throw std::runtime_error("no random source for new codes");
        }
        filled += static_cast<size_t>(got);
    }
    return bytes;
}

}  // namespace

bool IsWriteCode(std::string_view code) {
    if (code.size() != kWriteCodeLength) return false;
    for (char c : code)
        if (!IsWriteChar(c)) return false;
    return true;
}

bool IsReadCode(std::string_view code) { return IsHex(code, kReadCodeLength); }

// Every differing bit of each pair is gathered into one byte, which stays 0 only if all pairs
// match: 'a' against 'c' leaves 2, and no later pair can clear it.
bool SameCode(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    // Keeps the compiler from turning the loop back into an early-exit comparison.
    volatile unsigned char result = difference;
    return result == 0;
}

std::string NewWriteCode() {
    // 33 random bytes are 264 bits, exactly 44 characters of URL-safe base64.
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    auto bytes = RandomBytes<33>();
    std::string code;
    // Three bytes make four characters, so the byte count must be a multiple of 3 or the last step
    // would read past the array. Bytes 255, 0, 0 give the indexes 63, 48, 0, 0, which is "_wAA".
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned bits = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) code += kAlphabet[(bits >> shift) & 63];
    }
    return code;
}

namespace {

// N counts bytes and each gives two digits, high half first (63 becomes "3f"), so callers pass
// half the length they want.
template <size_t N>
std::string RandomHex() {
    static constexpr char kHex[] = "0123456789abcdef";
    auto bytes = RandomBytes<N>();
    std::string code;
    for (unsigned char b : bytes) {
        code += kHex[b >> 4];
        code += kHex[b & 15];
    }
    return code;
}

}  // namespace

std::string NewReadCode() { return RandomHex<kReadCodeLength / 2>(); }

std::string NewReplayId() { return RandomHex<kReplayIdLength / 2>(); }

std::string NewDailySecret() { return RandomHex<32>(); }

bool IsReplayId(std::string_view id) { return IsHex(id, kReplayIdLength); }

}  // namespace board
