// The app's persistent data folder: where the progress and settings files live.
#include "engine/device/Storage.h"

#include "engine/Log.h"
#include "engine/LogText.h"
#include "engine/device/internal/BrowserPlatform.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <system_error>

namespace mw {

namespace fs = std::filesystem;

namespace {

// The folder as asked for, empty for the default. g_dataDir holds what DataDir made of it and is
// current only while g_resolved is true.
std::string g_requestedDir;
std::string g_dataDir;
bool g_resolved = false;
std::optional<size_t> g_failWriteAfter;
// Cleared and worked out again each time DataDir resolves a folder, while g_forcedBlock is kept
// apart and outlasts a change of folder.
std::string g_writesBlocked;  // why writes are refused, or empty
std::string g_forcedBlock;    // set by BlockWrites
uint64_t g_tempCounter = 0;

// The advisory lock on the data folder, held for the life of the process (or until the folder changes).
struct FolderLock {
    // The folder that fd locks. An fd of -1 means this process holds no lock.
    std::string dir;
    int fd = -1;
};
FolderLock g_lock;

constexpr std::string_view kLockName = ".lock";
// ListFolder hides names that contain this mark and the clean-up deletes such files, so no file
// meant to be kept may have it in its name.
constexpr std::string_view kTempMark = ".tmp-";

using Folder = Storage::Folder;
constexpr int kFolders = 3;

// Which names live outside the data folder; the rest are Data.
struct Place {
    std::string name;
    Folder folder;
};
std::vector<Place> g_places;
// Resolved with the data folder: [Data] is g_dataDir.
std::string g_folders[kFolders];

// HOME when it is an absolute path, else empty: the current folder is never a fallback.
std::string HomeDir() {
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? home : std::string();
}

std::string DefaultFolder(Folder folder) {
    static constexpr struct {
        const char* variable;
        const char* underHome;
    } kXdg[kFolders] = {{"XDG_DATA_HOME", ".local/share"}, {"XDG_CONFIG_HOME", ".config"},
                        {"XDG_STATE_HOME", ".local/state"}};
    const auto& xdg = kXdg[static_cast<int>(folder)];
    // A relative XDG path is invalid by its own rules and is ignored.
    const char* value = std::getenv(xdg.variable);
    if (value && value[0] == '/') return (fs::path(value) / "meteorward").string();
    const std::string home = HomeDir();
    if (home.empty()) return {};
    return (fs::path(home) / xdg.underHome / "meteorward").string();
}

Folder FolderOf(std::string_view firstPart) {
    for (const Place& place : g_places)
        if (firstPart.starts_with(place.name)) return place.folder;
    return Folder::Data;
}

// Splits a name into its parts, refusing anything that could leave the folder.
bool SafeParts(std::string_view name, std::vector<std::string_view>& parts) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    // Leading slashes are already gone, so "/" ends up empty here and is refused.
    if (name.empty()) return false;
    if (name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The test includes the end of the name so that a trailing slash is caught: for "a/" the
    // second round starts at 2, the size, and finds an empty part.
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
std::string Quoted(std::string_view name) { return "\"" + LogEscaped(name) + "\""; }

std::string ErrnoText() { return std::strerror(errno); }

// Writes all bytes, riding out short writes and signals.
bool WriteAll(int fd, const uint8_t* data, size_t size, std::string& why) {
    size_t limit = size;
    bool injected = false;
    if (g_failWriteAfter) {
        // With a hook set to 10 and 100 bytes to write, 10 reach the file and the call then fails.
        // A hook value at or above the size writes everything and still fails.
        limit = std::min(size, *g_failWriteAfter);
        injected = true;
        // Cleared before writing, so the hook spoils one write and the next one runs normally.
        g_failWriteAfter.reset();
    }
    size_t done = 0;
    while (done < limit) {
        ssize_t n = ::write(fd, data + done, limit - done);
        if (n < 0) {
            // A signal arrived before anything was written; the same range is tried again.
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

// The browser keeps the folder in IndexedDB: it hears of each change, to write it back.
void Changed() {
#ifdef __EMSCRIPTEN__
    mw_web_files_changed();
#endif
}

// True when the folder is locked by this process; false when another process holds it.
bool LockFolder(const std::string& dir) {
#ifdef __EMSCRIPTEN__
    // flock always succeeds here; the page holds the browser's cross-tab lock instead.
    if (mw_web_data_lock() == 0) return false;
#endif
    if (g_lock.fd >= 0 && g_lock.dir == dir) return true;
    if (g_lock.fd >= 0) ::close(g_lock.fd);  // closing releases the lock on the old folder
    g_lock = {};
    const std::string path = (fs::path(dir) / kLockName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return true;  // a folder where no lock file can be made is reported by the first write
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return errno != EWOULDBLOCK;
    }
    g_lock = {dir, fd};
    return true;
}

// File systems without hard links say so with one of these (the browser's says EMLINK).
bool NoHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == EXDEV || error == EMLINK || error == ENOSYS;
}

// A second copy of a file under a new name, flushed, for file systems without hard links.
bool CopyFile(const std::string& from, const std::string& to) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (out < 0) {
        ::close(in);
        return false;
    }
    uint8_t buffer[16384];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        std::string why;
        if (!WriteAll(out, buffer, static_cast<size_t>(n), why)) {
            ok = false;
            break;
        }
    }
    ok = ok && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    ::close(in);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// Tells this process's temporaries from another's. Not the process id alone: in the browser every
// page has the same one.
const std::string& ProcessToken() {
    static const std::string token = [] {
        std::random_device device;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d-%08x", static_cast<int>(::getpid()), device());
        return std::string(buffer);
    }();
    return token;
}

// lstat looks at a link itself, so a link to a missing file still counts as a taken name. Errors
// other than "no such entry" count as taken too.
bool NamesNothing(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// fsync on a file does not cover its entry in the folder, so the folder is opened and flushed on
// its own.
void SyncFolder(const fs::path& folder) {
    // Makes the rename itself durable; a failure here leaves a whole file either way.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Removes the temporaries of unfinished writes from one folder of the data folder.
void RemoveStrayTemporariesIn(const std::string& folder) {
    const std::string& dir = Storage::DataDir();
    // Without the lock, a temporary may belong to a write that another copy of the game has in
    // progress.
    if (dir.empty() || g_lock.fd < 0 || g_lock.dir != dir) return;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.find(kTempMark) == std::string::npos || !entry.is_regular_file(ec)) continue;
        fs::remove(entry.path(), ec);
        Log::Warn("Storage: removed " + Quoted(file) + ", left by a write that did not finish");
    }
}

bool SameBytes(const fs::path& a, const fs::path& b) {
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    if (!fa || !fb) return false;
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb), std::istreambuf_iterator<char>());
}

// Moves one file an earlier version kept in the data folder to its own folder. Each step leaves a
// whole file somewhere, so a move cut short is finished by the next start: a copy that already
// arrived is not made again and the old file is removed only once its copy is in place.
void MoveToItsFolder(const std::string& name) {
    const fs::path from = fs::path(g_dataDir) / name;
    const fs::path to = fs::path(g_folders[static_cast<int>(FolderOf(name))]) / name;
    const std::string shownTo = Quoted(to.parent_path().string());
    if (!NamesNothing(to.string())) {
        if (SameBytes(from, to)) {
            ::unlink(from.c_str());
            Log::Write("Storage: removed the old copy of " + Quoted(name) + ", already in " + shownTo);
        } else {
            Log::Warn("Storage: " + Quoted(name) + " is in " + shownTo + " and, with other contents, in " +
                      Quoted(g_dataDir) + "; the first is used, the second is left as it is");
        }
        return;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) {
        SyncFolder(to.parent_path());
        Log::Write("Storage: moved " + Quoted(name) + " to " + shownTo);
        return;
    }
    if (errno != EXDEV) {
        Log::Warn("Storage: cannot move " + Quoted(name) + " to " + shownTo + ": " + ErrnoText());
        return;
    }
    // Another file system: the whole copy is put in place first, then the old file goes.
    std::ifstream in(from, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.eof() && in.fail()) {
        Log::Warn("Storage: cannot move " + Quoted(name) + ": it cannot be read");
        return;
    }
    if (!Storage::WriteFile(name, std::span<const uint8_t>(bytes))) return;
    ::unlink(from.c_str());
    SyncFolder(from.parent_path());
    Log::Write("Storage: moved " + Quoted(name) + " to " + shownTo);
}

// The config and state folders: the data folder itself under --data-dir, else their own.
void ResolveOtherFolders() {
    g_folders[static_cast<int>(Folder::Data)] = g_dataDir;
    for (Folder folder : {Folder::Config, Folder::State}) {
        std::string& path = g_folders[static_cast<int>(folder)];
        path = g_dataDir;
        if (!g_requestedDir.empty()) continue;
        const std::string dir = DefaultFolder(folder);
        std::error_code ec;
        if (!dir.empty()) fs::create_directories(dir, ec);
        if (dir.empty() || !fs::is_directory(dir, ec)) {
            Log::Warn("Storage: cannot use folder " + Quoted(dir) + "; its files stay in " + Quoted(g_dataDir));
            continue;
        }
        path = fs::absolute(dir, ec).lexically_normal().string();
    }
    if (!g_writesBlocked.empty() || g_lock.fd < 0) return;
    std::vector<std::string> moving;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(g_dataDir, ec)) {
        std::error_code fileEc;
        const std::string file = entry.path().filename().string();
        if (file.find(kTempMark) != std::string::npos || !entry.is_regular_file(fileEc)) continue;
        const Folder folder = FolderOf(file);
        if (folder != Folder::Data && g_folders[static_cast<int>(folder)] != g_dataDir) moving.push_back(file);
    }
    std::sort(moving.begin(), moving.end());
    for (const std::string& file : moving) MoveToItsFolder(file);
}

}  // namespace

// Only notes the request. The next DataDir call makes the new folder and moves the lock, and until
// then the lock on the old folder is kept.
void Storage::SetDataDir(std::string dir) {
    g_requestedDir = std::move(dir);
    g_dataDir.clear();
    g_resolved = false;
}

const std::string& Storage::DataDir() {
    if (g_resolved) return g_dataDir;
    g_resolved = true;
    g_writesBlocked.clear();
    for (std::string& folder : g_folders) folder.clear();
    std::string dir = g_requestedDir.empty() ? DefaultFolder(Folder::Data) : g_requestedDir;
    if (dir.empty()) {
        g_writesBlocked = "no usable data folder (neither HOME nor XDG_DATA_HOME names one)";
        Log::Warn("Storage: " + g_writesBlocked);
        return g_dataDir;
    }
    // The warning names the error of the step that failed: making the folder (a permission,
    // say), or else finding a folder there.
    std::error_code made, ec;
    fs::create_directories(dir, made);
    if (!fs::is_directory(dir, ec)) {
        const std::error_code& why = made ? made : ec;
        Log::Warn("Storage: cannot use data folder " + Quoted(dir) +
                   (why ? ": " + why.message() : std::string(": not a folder")));
        g_writesBlocked = "no usable data folder at " + Quoted(dir);
        g_dataDir.clear();
        return g_dataDir;
    }
    g_dataDir = fs::absolute(dir, ec).lexically_normal().string();
    if (ec) g_dataDir = dir;
    if (!LockFolder(g_dataDir)) {
        g_writesBlocked = "another copy of the game is using " + Quoted(g_dataDir);
#ifdef __EMSCRIPTEN__
        g_writesBlocked = "another copy of the game (another tab) is using the saved data";
#endif
        Log::Warn("Storage: " + g_writesBlocked + "; this copy plays without saving");
    }
#ifdef __EMSCRIPTEN__
    if (mw_web_data_lock() == 2) {
        g_writesBlocked = "the browser keeps no files for this page (a private window, or storage turned off)";
        Log::Warn("Storage: " + g_writesBlocked + "; playing without saving");
    }
#endif
    ResolveOtherFolders();
    return g_dataDir;
}

const std::string& Storage::WritesBlocked() {
    DataDir();
#ifdef __EMSCRIPTEN__
    if (g_forcedBlock.empty() && g_writesBlocked.empty()) {
        static std::string problem;
        const char* now = mw_web_storage_problem();
        problem = now ? now : "";
        if (!problem.empty()) return problem;
    }
#endif
    return g_forcedBlock.empty() ? g_writesBlocked : g_forcedBlock;
}

// Leaves g_writesBlocked alone, so an empty reason lifts only the forced block and not one caused
// by the folder or its lock.
void Storage::BlockWrites(std::string why) { g_forcedBlock = std::move(why); }

std::optional<std::string> Storage::PathOf(std::string_view name) {
    std::vector<std::string_view> parts;
    if (!SafeParts(name, parts)) {
        Log::Warn("Storage: refused unsafe file name " + Quoted(name));
        return std::nullopt;
    }
    if (DataDir().empty()) return std::nullopt;
    fs::path path(g_folders[static_cast<int>(FolderOf(parts.front()))]);
    for (std::string_view p : parts) path /= p;
    return path.string();
}

void Storage::PlaceIn(Folder folder, std::string_view name) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    for (Place& place : g_places)
        if (place.name == name) {
            place.folder = folder;
            return;
        }
    g_places.push_back({std::string(name), folder});
}

std::string Storage::FolderPath(Folder folder) {
    if (DataDir().empty()) return {};
    return g_folders[static_cast<int>(folder)];
}

bool Storage::Exists(std::string_view name) {
    std::optional<std::string> path = PathOf(name);
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

bool Storage::ReadHead(std::string_view name, std::vector<uint8_t>& out, size_t maxBytes, uint64_t& fileSize) {
    out.clear();
    fileSize = 0;
    std::optional<std::string> path = PathOf(name);
    if (!path) return false;
    // Non-blocking, so a pipe put in the folder is refused rather than waited on.
    int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Warn("Storage: cannot read " + Quoted(name) + ": " + (fd < 0 ? ErrnoText() : std::string("not a file")));
        if (fd >= 0) ::close(fd);
        return false;
    }
    fileSize = static_cast<uint64_t>(st.st_size);
    out.resize(static_cast<size_t>(std::min<uint64_t>(fileSize, maxBytes)));
    size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got < out.size()) {
        Log::Warn("Storage: cannot read " + Quoted(name) + ": it ends before its size");
        out.clear();
        return false;
    }
    return true;
}

// Works while writes are blocked, so a second copy of the game can still load. The file is read in
// pieces up to its end, without relying on a size asked for beforehand.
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
        // Tested before the piece is added, so `out` never grows past the limit. With a limit of
        // 20000, a first piece of 16384 fits and a second of 4000 would make 20384 and is refused;
        // exactly 20000 is accepted.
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

bool Storage::WriteFile(std::string_view name, std::span<const uint8_t> bytes, std::string_view backup) {
    const std::string& blocked = WritesBlocked();
    if (!blocked.empty()) {
        Log::Warn("Storage: " + Quoted(name) + " not written: " + blocked);
        return false;
    }
    std::optional<std::string> path = PathOf(name);
    if (!path) {
        Log::Warn("Storage: " + Quoted(name) + " not written: no usable data folder");
        return false;
    }
    std::optional<std::string> backupPath;
    if (!backup.empty() && !(backupPath = PathOf(backup))) return false;
    // A name of its own per process and write, so two writers never share a temporary.
    const std::string temp = *path + std::string(kTempMark) + ProcessToken() + "-" + std::to_string(++g_tempCounter);
    std::string why;

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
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
    if (ok && backupPath && !NamesNothing(*path)) {
        // The backup becomes a second name of the file being replaced; the old backup goes first.
        const std::string backupTemp = temp + ".bak";
        if (::link(path->c_str(), backupTemp.c_str()) == 0 ||
            (NoHardLinks(errno) && CopyFile(*path, backupTemp))) {
            if (::rename(backupTemp.c_str(), backupPath->c_str()) != 0) ::unlink(backupTemp.c_str());
        } else {
            Log::Warn("Storage: no backup of " + Quoted(name) + " kept: " + ErrnoText());
        }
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
    Changed();
    return true;
}

bool Storage::WriteFile(std::string_view name, std::string_view bytes) {
    // The text is viewed as bytes, not copied, and the empty last argument means no backup.
    return WriteFile(name, std::span<const uint8_t>(
                               reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), {});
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
    Changed();
    return true;
}

std::optional<std::string> Storage::RenameToFreeName(std::string_view from, std::string_view to) {
    std::optional<std::string> source = PathOf(from);
    if (!source || !WritesBlocked().empty()) return std::nullopt;
    std::string lastError = "no free name";
    for (int n = 0; n < 100; ++n) {
        const std::string name = std::string(to) + (n ? "." + std::to_string(n) : std::string());
        std::optional<std::string> target = PathOf(name);
        if (!target) return std::nullopt;
        if (!NamesNothing(*target)) continue;
        // link fails on a name that exists, so a name taken meanwhile is never replaced.
        if (::link(source->c_str(), target->c_str()) == 0) {
            ::unlink(source->c_str());
            SyncFolder(fs::path(*source).parent_path());
            Changed();
            return name;
        }
        if (errno == EEXIST) continue;
        lastError = ErrnoText();
        // File systems without hard links: a plain rename to a name that was just seen free.
        if (NoHardLinks(errno)) {
            if (::rename(source->c_str(), target->c_str()) == 0) {
                Changed();
                return name;
            }
            lastError = ErrnoText();
        }
        break;
    }
    Log::Warn("Storage: cannot keep " + Quoted(from) + " under another name: " + lastError);
    return std::nullopt;
}

void Storage::RemoveStrayTemporaries() {
    const std::string& dir = DataDir();
    if (dir.empty()) return;
    for (int i = 0; i < kFolders; ++i)
        if (std::find(g_folders, g_folders + i, g_folders[i]) == g_folders + i) RemoveStrayTemporariesIn(g_folders[i]);
}

void Storage::RemoveStrayTemporaries(std::string_view folder) {
    // An unsafe name yields no path and nothing is removed; the helper makes the check for the
    // lock.
    if (std::optional<std::string> path = PathOf(folder)) RemoveStrayTemporariesIn(*path);
}

bool Storage::MakeFolder(std::string_view name) {
    std::optional<std::string> path = PathOf(name);
    if (!path) return false;
    std::error_code ec;
    // A folder that is already there counts even while writes are blocked; only making one needs
    // permission.
    if (fs::is_directory(*path, ec)) return true;
    if (!WritesBlocked().empty()) return false;
    fs::create_directories(*path, ec);
    // The folder's presence decides, not the result of the call before, so one made meanwhile by
    // another process also counts as success.
    if (fs::is_directory(*path, ec)) return true;
    Log::Warn("Storage: cannot make folder " + Quoted(name) + (ec ? ": " + ec.message() : std::string()));
    return false;
}

std::vector<std::string> Storage::ListFolder(std::string_view name) {
    bool more = false;
    return ListFolder(name, std::numeric_limits<size_t>::max(), more);
}

std::vector<std::string> Storage::ListFolder(std::string_view name, size_t maxEntries, bool& more) {
    std::vector<std::string> names;
    more = false;
    std::optional<std::string> path = PathOf(name);
    std::error_code ec;
    if (!path || !fs::is_directory(*path, ec)) return names;
    size_t looked = 0;
    for (const auto& entry : fs::directory_iterator(*path, ec)) {
        if (looked++ == maxEntries) {
            more = true;
            break;
        }
        std::error_code fileEc;
        const std::string file = entry.path().filename().string();
        if (file.find(kTempMark) != std::string::npos || !entry.is_regular_file(fileEc)) continue;
        names.push_back(file);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Storage::Remove(std::string_view name) {
    const std::string& blocked = WritesBlocked();
    if (!blocked.empty()) {
        Log::Warn("Storage: " + Quoted(name) + " not removed: " + blocked);
        return false;
    }
    std::optional<std::string> path = PathOf(name);
    if (!path) return false;
    if (::unlink(path->c_str()) != 0) {
        Log::Warn("Storage: cannot remove " + Quoted(name) + ": " + ErrnoText());
        return false;
    }
    SyncFolder(fs::path(*path).parent_path());
    Changed();
    return true;
}

// Stays pending until a write reaches WriteAll; one refused earlier, by a block or a bad name,
// does not use it up.
void Storage::FailNextWriteAfter(size_t bytes) { g_failWriteAfter = bytes; }

}  // namespace mw
