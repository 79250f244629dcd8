// The game's diagnostic log: one line per message, to standard error and (in the window build) to
// a bounded file, capturable by tests.
//
// Contract: main thread only; writing never fails and never throws, whatever the file does. A
// LogCapture sees every line written while it lives, also while the log is quiet.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Log {
public:
    enum class Level { Info, Warning, Error };

    // Writes one line (a trailing newline is added; embedded newlines are kept as they are).
    static void Write(std::string_view line, Level level = Level::Info);
    // Something went wrong and the game carries on with a fallback.
    static void Warn(std::string_view line) { Write(line, Level::Warning); }
    // Something the player will notice is not working (no window, no sound device).
    static void Error(std::string_view line) { Write(line, Level::Error); }

    // Tests read what was logged: while a capture is set, lines are appended to it as well.
    static void SetCapture(std::vector<std::string>* lines);
    // Silences standard error (benchmarks, noisy tests); captures and the file still receive lines.
    static void SetQuiet(bool quiet);
    // Lines below this level are kept off standard error (they still reach the file and captures).
    static void SetTerminalLevel(Level level);

    // Also appends every line to the file at `path`, after the local time and the level
    // ("2027-01-03T20:15:07.042+0100 warning ..."). When it would grow past `maxBytes` it is moved
    // to `path` + ".1" (replacing the one before) and started again, so at most about twice
    // `maxBytes` are kept. False (logged) when the file cannot be opened.
    static bool OpenFile(const std::string& path, size_t maxBytes = kDefaultFileBytes);
    static void CloseFile();
    static constexpr size_t kDefaultFileBytes = 1u << 20;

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
