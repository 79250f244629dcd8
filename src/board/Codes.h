// The two secret codes of a board: making them, checking their form, comparing them.
#pragma once

#include <string>
#include <string_view>

namespace board {

constexpr size_t kWriteCodeLength = 44;  // letters, digits, "-" and "_"
constexpr size_t kReadCodeLength = 24;   // lower-case hexadecimal digits
constexpr size_t kReplayIdLength = 32;   // lower-case hexadecimal digits (128 random bits)

bool IsWriteCode(std::string_view code);
bool IsReadCode(std::string_view code);

// Compares without an early exit, so the time taken says nothing about how much of a guess was
// right. Only the length may be learnt, and every valid code has the same length.
bool SameCode(std::string_view a, std::string_view b);

// Fresh codes from the system's random source (throws std::runtime_error if it fails).
std::string NewWriteCode();
std::string NewReadCode();
// A daily board's secret: 64 lower-case hexadecimal digits (256 bits).
std::string NewDailySecret();
// The name a kept replay is served under: random, so it tells nothing of whose game it is.
std::string NewReplayId();
bool IsReplayId(std::string_view id);

}  // namespace board
