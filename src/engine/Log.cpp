/*
 * Sends each line to the capture vector, the open file and standard error; only the last heeds the
 * quiet flag and the level threshold. The destinations live in plain globals with no locking. The
 * file's size is counted in memory as lines are written, and both opening and writing rotate a
 * file that has reached its limit.
 */
#include "engine/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace mw {

namespace {
std::vector<std::string>* g_capture = nullptr;
bool g_quiet = false;
Log::Level g_terminal = Log::Level::Info;

struct LogFile {
    std::FILE* f = nullptr;
    std::string path;
    size_t maxBytes = Log::kDefaultFileBytes;
    size_t size = 0;
};
LogFile g_file;

// Each tag is eight characters wide, which lines up the text and which ToFile's byte count relies
// on.
const char* Tag(Log::Level level) {
    switch (level) {
        case Log::Level::Warning: return "warning ";
        case Log::Level::Error: return "error   ";
        default: return "        ";
    }
}

// Moves a full file aside and starts a new one.
void Rotate() {
    // Needs an open file. Mode "w" starts from empty even if the rename failed; if reopening
    // fails, f stays null and ToFile drops lines until the next OpenFile.
    std::fclose(g_file.f);
    g_file.f = nullptr;
    std::error_code ec;
    std::filesystem::rename(g_file.path, g_file.path + ".1", ec);
    g_file.f = std::fopen(g_file.path.c_str(), "w");
    g_file.size = 0;
}

// Local wall-clock time with its offset from UTC, to the millisecond: "2027-01-03T20:15:07.042+0100 ".
std::string Timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32], zone[8];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    std::strftime(zone, sizeof zone, "%z", &local);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03d%s ", date, static_cast<int>(millis), zone);
    return out;
}

void ToFile(std::string_view line, Log::Level level) {
    if (!g_file.f) return;
    const std::string stamp = Timestamp();
    // The 9 is the eight-character tag plus the newline.
    size_t bytes = stamp.size() + line.size() + 9;
    // An empty file is never rotated, so a line longer than the whole limit is still written,
    // alone in its file.
    if (g_file.size > 0 && g_file.size + bytes > g_file.maxBytes) Rotate();
    if (!g_file.f) return;
    std::fputs(stamp.c_str(), g_file.f);
    std::fputs(Tag(level), g_file.f);
    std::fwrite(line.data(), 1, line.size(), g_file.f);
    std::fputc('\n', g_file.f);
    // Flushed per line, so what led up to a crash is in the file.
    std::fflush(g_file.f);
    g_file.size += bytes;
}
}  // namespace

void Log::Write(std::string_view line, Level level) {
    if (g_capture) g_capture->emplace_back(line);
    ToFile(line, level);
    if (!g_quiet && level >= g_terminal) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void Log::SetCapture(std::vector<std::string>* lines) { g_capture = lines; }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }
void Log::SetTerminalLevel(Level level) { g_terminal = level; }

bool Log::OpenFile(const std::string& path, size_t maxBytes) {
    CloseFile();
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        // CloseFile has already run, so this warning reaches only captures and standard error.
        Warn("log file cannot be opened: " + path);
        return false;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    g_file.f = f;
    g_file.path = path;
    g_file.maxBytes = maxBytes < 256 ? 256 : maxBytes;
    // Appending keeps what earlier runs wrote, so counting starts from the size on disk, or from 0
    // if that cannot be read.
    g_file.size = ec ? 0 : static_cast<size_t>(size);
    if (g_file.size >= g_file.maxBytes) Rotate();
    return true;
}

void Log::CloseFile() {
    if (g_file.f) std::fclose(g_file.f);
    g_file = LogFile{};
}

bool Log::Contains(const std::vector<std::string>& lines, std::string_view text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

// Captures nest: each remembers the one before and puts it back, so they must be destroyed in
// reverse order of creation.
LogCapture::LogCapture() : previous_(g_capture) { Log::SetCapture(&lines_); }
LogCapture::~LogCapture() { Log::SetCapture(previous_); }

// Counts matching lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace mw
