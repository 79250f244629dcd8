// The page's files and the CORS answers of a board server.
#include "board/WebFront.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace board {

namespace {

// Endings are compared with their dot and case-sensitively, so "A.PNG" gets the default type.
constexpr std::pair<std::string_view, std::string_view> kContentTypes[] = {
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".data", "application/octet-stream"},
    {".webmanifest", "application/manifest+json"},
    {".json", "application/json"},
    {".css", "text/css; charset=utf-8"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ico", "image/x-icon"},
    {".otf", "font/otf"},
    {".ttf", "font/ttf"},
    {".woff2", "font/woff2"},
    {".wav", "audio/wav"},
    {".ini", "text/plain; charset=utf-8"},
    {".txt", "text/plain; charset=utf-8"},
    {".gz", "application/gzip"},
};

constexpr std::string_view kLongCache = "public, max-age=31536000, immutable";
// "no-cache" lets a browser keep its copy but makes it ask again before each use; the ETag then
// allows a short 304 answer.
constexpr std::string_view kCheckEachTime = "no-cache";

Answer NotFound() { return {404, "not found"}; }

// The real path of `path` when it lies inside `root` (itself canonical); empty otherwise.
std::string Inside(const std::string& root, const std::string& path) {
    char resolved[PATH_MAX];
    // realpath resolves symlinks and dot segments and fails for a path that does not exist, so a
    // missing file also ends as an empty result.
    if (!realpath(path.c_str(), resolved)) return {};
    std::string_view real(resolved);
    // The character after the root must be a slash: with root "/srv/web", "/srv/web2/a.js" shares
    // the prefix but is outside. Root "/" needs its own case because its slash is already part of
    // the prefix.
    if (real != root && root != "/" && !(real.starts_with(root) && real[root.size()] == '/')) return {};
    return std::string(real);
}

struct OpenFile {
    int fd = -1;
    struct stat info {};
};

// Opens a regular file; fd -1 for anything else.
OpenFile OpenRegular(const std::string& path) {
    OpenFile f;
    // O_NOFOLLOW refuses a symlink as the last component, even one put there after Inside resolved
    // the path.
    f.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (f.fd < 0) return f;
    // Checks the opened descriptor rather than the path, so the type, size and time belong to the
    // very file that will be sent.
    if (fstat(f.fd, &f.info) != 0 || !S_ISREG(f.info.st_mode)) {
        close(f.fd);
        f.fd = -1;
    }
    return f;
}

// Builds a quoted tag from size and modification time in nanoseconds, both in hex: 255 bytes
// changed at second 1 give "ff-3b9aca00". A change of either gives a new tag.
std::string Tag(const struct stat& info) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "\"%llx-%llx\"", static_cast<unsigned long long>(info.st_size),
                  static_cast<unsigned long long>(info.st_mtim.tv_sec) * 1000000000ull +
                      static_cast<unsigned long long>(info.st_mtim.tv_nsec));
    return buffer;
}

// The items of a comma-separated header.
std::vector<std::string_view> SplitList(std::string_view header) {
    std::vector<std::string_view> parts;
    while (!header.empty()) {
        size_t comma = header.find(',');
        parts.push_back(header.substr(0, comma));
        if (comma == std::string_view::npos) break;
        header.remove_prefix(comma + 1);
    }
    return parts;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Whether a comma-separated header holds `token` (ignoring case), and not with q=0.
bool ListAccepts(std::string_view header, std::string_view token) {
    for (std::string_view part : SplitList(header)) {
        std::string_view name = Trim(part.substr(0, part.find(';')));
        bool same = name.size() == token.size() &&
                    std::equal(name.begin(), name.end(), token.begin(), [](char a, char b) {
                        return std::tolower(static_cast<unsigned char>(a)) == b;
                    });
        if (!same) continue;
        size_t q = part.find("q=");
        if (q == std::string_view::npos) return true;
        // The copy gives strtod the terminating zero that a view lacks.
        return std::strtod(std::string(part.substr(q + 2)).c_str(), nullptr) > 0;
    }
    return false;
}

bool TagMatches(std::string_view header, const std::string& tag) {
    for (std::string_view part : SplitList(header)) {
        part = Trim(part);
        // The weak mark is dropped before comparing, as If-None-Match asks for a weak comparison.
        if (part.starts_with("W/")) part.remove_prefix(2);
        if (part == "*" || part == tag) return true;
    }
    return false;
}

}  // namespace

WebFront::WebFront(const Config& config)
    : onlineIni_(config.onlineIni), base_(config.base), origins_(config.corsOrigins) {
    if (!config.webRoot.empty()) {
        char resolved[PATH_MAX];
        // Inside needs a canonical root, so it is resolved once here. A folder that cannot be
        // resolved leaves root_ empty, and nothing is served from it.
        if (realpath(config.webRoot.c_str(), resolved)) root_ = resolved;
    }
}

bool WebFront::ServesFile(std::string_view target) const {
    // Whatever does not start with base_ counts as a file. An empty base_ is a prefix of every
    // target, so no target would then be a file.
    return (!root_.empty() || !onlineIni_.empty()) && !target.starts_with(base_);
}

std::string WebFront::ContentType(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
        for (const auto& [ending, type] : kContentTypes)
            if (name.substr(dot) == ending) return std::string(type);
    return "application/octet-stream";
}

bool WebFront::Versioned(std::string_view name) {
    size_t last = name.rfind('.');
    // A leading dot is refused here because last - 1 would wrap around in the next search.
    if (last == std::string_view::npos || last == 0) return false;
    size_t before = name.rfind('.', last - 1);
    if (before == std::string_view::npos) return false;
    // In "game.0123456789abcdef.js" the dots are at 4 and 21, leaving 16 characters between them,
    // just enough. Upper-case digits do not count.
    std::string_view hash = name.substr(before + 1, last - before - 1);
    return hash.size() >= 16 && std::all_of(hash.begin(), hash.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Turns the target into a checked relative path, opens the file or its compressed copy, then
// answers 200 with a body or 304 without. Each return after a successful open must either close
// the descriptor or hand it to the answer.
Answer WebFront::File(const HttpCall& call) const {
    if (call.method != "GET" && call.method != "HEAD")
        return {405, "only GET", "text/plain; charset=utf-8", {{"Allow", "GET, HEAD"}}};
    if (call.target.size() > kMaxTargetBytes) return {414, "URL too long"};
    std::string_view path = call.target.substr(0, call.target.find_first_of("?#"));
    if (!path.starts_with('/')) return NotFound();
    std::vector<std::string_view> parts = SplitPath(path.substr(1));

    std::string relative;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Unescaping comes after the split, so an escaped slash stays inside its segment, where
        // the test below can refuse it.
        std::optional<std::string> part = UnescapeSegment(parts[i]);
        if (!part) return NotFound();
        const bool last = i + 1 == parts.size();
        // "play/" becomes "play/index.html"; "play" without the slash names the folder itself,
        // which OpenRegular turns down.
        if (part->empty() && last) {
            relative += "index.html";
            break;
        }
        // No empty segment, no dot segment or hidden file, and nothing that names another
        // folder from inside a segment.
        if (part->empty() || part->front() == '.' ||
            part->find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
            return NotFound();
        relative += *part;
        if (!last) relative += '/';
    }

    std::string file;
    // The configured file wins over an online.ini in the web folder, and it may lie outside that
    // folder because Inside is not applied to it.
    if (relative == "online.ini" && !onlineIni_.empty()) file = onlineIni_;
    else if (!root_.empty()) file = Inside(root_, root_ + "/" + relative);
    if (file.empty()) return NotFound();
    OpenFile open = OpenRegular(file);
    if (open.fd < 0) return NotFound();

    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole string is the name. The
    // type and cache rule follow this requested name, not the ".gz" copy or a symlink's target.
    const std::string name = relative.substr(relative.rfind('/') + 1);
    Answer answer{200, {}, ContentType(name)};
    answer.headers.emplace_back("Cache-Control", Versioned(name) ? kLongCache : kCheckEachTime);
    answer.headers.emplace_back("X-Content-Type-Options", "nosniff");

    // A compressed copy beside the file is sent to a client that takes it.
    std::string packed = root_.empty() ? std::string() : Inside(root_, file + ".gz");
    if (!packed.empty()) {
        // Sent with the plain file too: a shared cache must know that another client could get the
        // compressed one.
        answer.headers.emplace_back("Vary", "Accept-Encoding");
        if (ListAccepts(call.acceptEncoding, "gzip")) {
            OpenFile gz = OpenRegular(packed);
            if (gz.fd >= 0) {
                // The plain file is closed only once the copy is open, so a copy that cannot be
                // opened leaves the plain answer intact.
                close(open.fd);
                open = gz;
                answer.headers.emplace_back("Content-Encoding", "gzip");
            }
        }
    }
    // Taken after the possible swap, so the tag describes the bytes really sent, compressed or
    // not.
    const std::string tag = Tag(open.info);
    answer.headers.emplace_back("ETag", tag);
    if (!call.ifNoneMatch.empty() && TagMatches(call.ifNoneMatch, tag)) {
        close(open.fd);
        answer.status = 304;
        return answer;
    }
    answer.file = std::make_shared<FileBody>(open.fd, static_cast<uint64_t>(open.info.st_size));
    return answer;
}

bool WebFront::Allowed(std::string_view origin) const {
    // The match is exact, so scheme, host and port must be spelled as in the settings.
    return !origin.empty() && std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

Respond WebFront::WithCors(const HttpCall& call, Respond respond) const {
    if (origins_.empty()) return respond;
    // Copied into a string of its own, because the returned function may run after the call is
    // gone.
    std::string allowed = Allowed(call.origin) ? std::string(call.origin) : std::string();
    return [allowed = std::move(allowed), respond = std::move(respond)](Answer answer) {
        answer.headers.emplace_back("Vary", "Origin");
        if (!allowed.empty()) {
            answer.headers.emplace_back("Access-Control-Allow-Origin", allowed);
            // A page's script cannot read Retry-After from another origin unless it is named here.
            answer.headers.emplace_back("Access-Control-Expose-Headers", "Retry-After");
        }
        respond(std::move(answer));
    };
}

// An OPTIONS request without a requested method is no preflight. The answer lacks
// Access-Control-Allow-Origin, so it has to be sent through WithCors, which adds it.
std::optional<Answer> WebFront::Preflight(const HttpCall& call) const {
    if (call.method != "OPTIONS" || call.corsMethod.empty() || !Allowed(call.origin)) return std::nullopt;
    Answer answer{204, {}};
    answer.headers = {{"Access-Control-Allow-Methods", "GET, HEAD, POST"},
                      {"Access-Control-Allow-Headers", "Content-Type"},
                      {"Access-Control-Max-Age", "600"}};
    return answer;
}

}  // namespace board
