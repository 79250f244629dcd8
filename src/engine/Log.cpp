#include "engine/Log.h"

#include <cstdio>

namespace mw {

namespace {
std::vector<std::string>* g_capture = nullptr;
bool g_quiet = false;
}  // namespace

void Log::Write(std::string_view line) {
    if (g_capture) g_capture->emplace_back(line);
    if (!g_quiet) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
}

void Log::SetCapture(std::vector<std::string>* lines) { g_capture = lines; }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

bool Log::Contains(const std::vector<std::string>& lines, std::string_view text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

LogCapture::LogCapture() : previous_(g_capture) { Log::SetCapture(&lines_); }
LogCapture::~LogCapture() { Log::SetCapture(previous_); }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace mw
