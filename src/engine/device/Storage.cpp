// The app's persistent data folder: where the progress and settings files live.
#include "engine/device/Storage.h"

#include "engine/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace mw {

namespace fs = std::filesystem;

namespace {

std::string g_requestedDir;
std::string g_dataDir;
bool g_resolved = false;
std::optional<size_t> g_failWriteAfter;

std::string DefaultDataDir() {
    // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "meteorward").string();
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return (fs::path(home) / ".local/share/meteorward").string();
    return (fs::current_path() / "meteorward-data").string();
}

// Splits a name into its parts, refusing anything that could leave the folder.
bool SafeParts(std::string_view name, std::vector<std::string_view>& parts) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    if (name.empty()) return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        parts.push_back(part);
        start = end + 1;
    }
    return true;
}

// Control bytes are shown as \xNN so a hostile name cannot break the log line.
std::string Quoted(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string ErrnoText() { return std::strerror(errno); }

// Writes all bytes, riding out short writes and signals.
bool WriteAll(int fd, const uint8_t* data, size_t size, std::string& why) {
    size_t limit = size;
    bool injected = false;
    if (g_failWriteAfter) {
        limit = std::min(size, *g_failWriteAfter);
        injected = true;
        g_failWriteAfter.reset();
    }
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, data + done, limit - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = ErrnoText();
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (injected) {
        why = "injected write failure";
        return false;
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    // Makes the rename itself durable; a failure here leaves a whole file either way.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void Storage::SetDataDir(std::string dir) {
    g_requestedDir = std::move(dir);
    g_dataDir.clear();
    g_resolved = false;
}

const std::string& Storage::DataDir() {
    if (g_resolved) return g_dataDir;
    g_resolved = true;
    std::string dir = g_requestedDir.empty() ? DefaultDataDir() : g_requestedDir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        Log::Warn("Storage: cannot use data folder " + Quoted(dir) +
                   (ec ? ": " + ec.message() : std::string()));
        g_dataDir.clear();
        return g_dataDir;
    }
    g_dataDir = fs::absolute(dir, ec).lexically_normal().string();
    if (ec) g_dataDir = dir;
    return g_dataDir;
}

std::optional<std::string> Storage::PathOf(std::string_view name) {
    std::vector<std::string_view> parts;
    if (!SafeParts(name, parts)) {
        Log::Warn("Storage: refused unsafe file name " + Quoted(name));
        return std::nullopt;
    }
    const std::string& dir = DataDir();
    if (dir.empty()) return std::nullopt;
    fs::path path(dir);
    for (std::string_view p : parts) path /= p;
    return path.string();
}

bool Storage::Exists(std::string_view name) {
    std::optional<std::string> path = PathOf(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool Storage::ReadFile(std::string_view name, std::vector<uint8_t>& out, size_t maxBytes) {
    out.clear();
    std::optional<std::string> path = PathOf(name);
    if (!path) return false;
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Warn("Storage: cannot read " + Quoted(name) + ": " + ErrnoText());
        return false;
    }
    uint8_t buffer[16384];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Warn("Storage: cannot read " + Quoted(name) + ": " + ErrnoText());
            ok = false;
            break;
        }
        if (n == 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            Log::Warn("Storage: " + Quoted(name) + " is larger than " + std::to_string(maxBytes) +
                       " bytes");
            ok = false;
            break;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

bool Storage::WriteFile(std::string_view name, std::span<const uint8_t> bytes) {
    std::optional<std::string> path = PathOf(name);
    if (!path) return false;
    const std::string temp = *path + ".tmp";
    std::string why;

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        Log::Warn("Storage: cannot write " + Quoted(name) + ": " + ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), why);
    if (ok && ::fsync(fd) != 0) {
        why = ErrnoText();
        ok = false;
    }
    // close can report a delayed write error (network and quota file systems).
    if (::close(fd) != 0 && ok) {
        why = ErrnoText();
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path->c_str()) != 0) {
        why = ErrnoText();
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Warn("Storage: cannot write " + Quoted(name) + ": " + why +
                   " (the old file is unchanged)");
        return false;
    }
    SyncFolder(fs::path(*path).parent_path());
    return true;
}

bool Storage::WriteFile(std::string_view name, std::string_view bytes) {
    return WriteFile(name, std::span<const uint8_t>(
                               reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool Storage::Rename(std::string_view from, std::string_view to) {
    std::optional<std::string> source = PathOf(from);
    std::optional<std::string> target = PathOf(to);
    if (!source || !target) return false;
    if (::rename(source->c_str(), target->c_str()) != 0) {
        Log::Warn("Storage: cannot rename " + Quoted(from) + " to " + Quoted(to) + ": " +
                   ErrnoText());
        return false;
    }
    return true;
}

void Storage::FailNextWriteAfter(size_t bytes) { g_failWriteAfter = bytes; }

}  // namespace mw
