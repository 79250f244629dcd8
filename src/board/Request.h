// Reads one request target of the leaderboard protocol and checks every argument.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <variant>

namespace board {

constexpr size_t kMaxTargetBytes = 512;
constexpr size_t kMaxNameBytes = 64;

// An open file sent as an answer's body in place of its text; closed with the last holder.
struct FileBody {
    int fd = -1;
    uint64_t size = 0;
    FileBody(int fd, uint64_t size) : fd(fd), size(size) {}
    ~FileBody();
    FileBody(const FileBody&) = delete;
    FileBody& operator=(const FileBody&) = delete;
};

// What the server sends back: a status and a short plain text (or a file).
struct Answer {
    int status = 200;
    std::string text;
    std::string contentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;  // further answer headers
    std::shared_ptr<const FileBody> file;                      // set: the body, not `text`
};

// {base}{writeCode}/add/{name}/{score}/{tier}/{text}, or a verified board's submission
// {base}{writeCode}/replay/{name}/{tier}/{text} with the replay as the body (score 0 until the
// replay has been played).
struct AddRequest {
    std::string code;
    std::string name;
    int32_t score = 0;
    int32_t tier = 0;
    std::string text;
    bool replay = false;
};

// {base}{readCode}/pipe/, or a daily board's past day: {base}{readCode}/pipe/YYYY-MM-DD
struct PipeRequest {
    std::string code;
    std::optional<int32_t> day;  // days since 1970-01-01
};

// A daily board's seed of today: {base}{readCode}/seed/
struct SeedRequest {
    std::string code;
};

// {base}{readCode}/replay/{id}: the kept replay of a listed verified score.
struct ReplayRequest {
    std::string code;
    std::string id;
};

// {base} alone: the clients' reachability check and a load balancer's health probe.
struct HealthRequest {};

// A request that is refused carries its answer.
using Request = std::variant<AddRequest, PipeRequest, HealthRequest, ReplayRequest, SeedRequest, Answer>;

// `target` is the raw request target, still escaped; `base` starts and ends with "/". Arguments
// are unescaped one path segment at a time (so "%2F" stays inside its segment); "+" is kept as it
// is, as the clients read it back as a space.
Request ParseRequest(std::string_view target, std::string_view base);

// One path segment with its %XX escapes undone; nullopt for a bad escape.
std::optional<std::string> UnescapeSegment(std::string_view segment);
// A path cut at every "/" ("a//b/" is "a", "", "b", "").
std::vector<std::string_view> SplitPath(std::string_view path);

}  // namespace board
