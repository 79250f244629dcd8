// Reads one request target of the leaderboard protocol and checks every argument.
#include "board/Request.h"

#include "board/Codes.h"
#include "board/Daily.h"
#include "shared/PlayerName.h"

#include <unistd.h>

#include <optional>
#include <vector>

namespace board {

namespace names = mw::names;

// A negative fd means there is no file, so nothing is closed. Copying is deleted in the header, so
// two objects cannot close the same descriptor; answers share one FileBody through a shared_ptr
// instead.
FileBody::~FileBody() {
    if (fd >= 0) close(fd);
}

namespace {

// Returns an Answer, which is one of the alternatives of Request, so ParseRequest can return it
// directly at whichever check fails.
Answer Refuse(int status, std::string text) { return Answer{status, std::move(text)}; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Makes a single pass, so decoded output is not decoded again: "%2541" becomes "%41", not "A".
// Escapes work on bytes, and a UTF-8 character may therefore take several of them.
std::optional<std::string> Unescape(std::string_view segment) {
    std::string out;
    out.reserve(segment.size());
    for (size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != '%') {
            out += segment[i];
            continue;
        }
        // Both hex digits must lie inside the segment: "%41" has size 3 and passes at i = 0, while
        // "%4" is refused before anything past its end is read.
        if (i + 2 >= segment.size()) return std::nullopt;
        int high = HexValue(segment[i + 1]), low = HexValue(segment[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Decimal digits only, no sign, at most `max`.
std::optional<int32_t> Decimal(std::string_view text, int64_t max) {
    // Ten digits are enough for INT32_MAX and keep the sum far inside int64_t, so 2147483648 is
    // added up without overflow and then refused by the comparison with `max`. Leading zeros count
    // towards the ten. `max` itself must fit int32_t for the final cast to hold.
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > max) return std::nullopt;
    return static_cast<int32_t>(value);
}

// The parts are views into `path`, so they are valid for as long as its characters are. There is
// at least one part, even for an empty path.
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // On the last part `slash` is npos, and the huge length that results is clipped by substr
        // to the rest of the path.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

}  // namespace

std::optional<std::string> UnescapeSegment(std::string_view segment) { return Unescape(segment); }
std::vector<std::string_view> SplitPath(std::string_view path) { return Split(path); }

Request ParseRequest(std::string_view target, std::string_view base) {
    if (target.size() > kMaxTargetBytes) return Refuse(414, "URL too long");
    // The query is cut off before any escape is decoded, so a name holding "%3F" keeps its
    // question mark.
    std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (path.substr(0, base.size()) != base) return Refuse(404, "not found");
    path.remove_prefix(base.size());
    if (path.empty()) return HealthRequest{};

    std::vector<std::string_view> parts = Split(path);
    if (parts.size() < 2) return Refuse(404, "unknown request");

    std::string_view code = parts[0], verb = parts[1];
    // One trailing "/" is allowed after the last argument.
    if (verb == "pipe" || verb == "seed") {
        // "CODE/pipe/" splits into three parts with an empty last one. Dropping it leaves two,
        // which means no day was given.
        if (parts.size() >= 3 && parts.back().empty()) parts.pop_back();
        const size_t arguments = verb == "pipe" ? 3 : 2;
        if (parts.size() > arguments) return Refuse(404, "unknown request");
        if (!IsReadCode(code)) return Refuse(403, "unknown code");
        if (verb == "seed") return SeedRequest{std::string(code)};
        PipeRequest pipe{std::string(code), std::nullopt};
        // The assignment stores the day and tests it in one step; a day that does not parse leaves
        // the optional empty and is refused.
        if (parts.size() == 3 && !(pipe.day = daily::ParseDay(parts[2])))
            return Refuse(400, "a day is written YYYY-MM-DD");
        return pipe;
    }
    // A kept replay is fetched with the board's read code; a submission (below) takes the write
    // code and three arguments.
    if (verb == "replay" && !IsWriteCode(code) && (parts.size() == 3 || (parts.size() == 4 && parts[3].empty()))) {
        if (!IsReadCode(code)) return Refuse(403, "unknown code");
        if (!IsReplayId(parts[2])) return Refuse(404, "no such replay");
        return ReplayRequest{std::string(code), std::string(parts[2])};
    }
    // A replay submission carries what an add does but its score, which the replay gives.
    const bool replay = verb == "replay";
    if (replay) parts.insert(parts.begin() + 3, "0");
    if (verb != "add" && !replay) return Refuse(404, "unknown request");
    // Seven parts with an empty last one are six plus a closing slash. With exactly six, an empty
    // last part stays, because there it is the text argument itself.
    if (parts.size() == 7 && parts[6].empty()) parts.pop_back();
    if (parts.size() != 6)
        return Refuse(400, replay ? "replay needs name, tier and text" : "add needs name, score, tier and text");
    if (!IsWriteCode(code)) return Refuse(403, "unknown code");

    AddRequest add;
    add.code = std::string(code);
    add.replay = replay;
    std::optional<std::string> name = Unescape(parts[2]);
    if (!name) return Refuse(400, "bad escape in name");
    if (name->empty()) return Refuse(400, "empty name");
    // The limit counts decoded bytes, not characters or escaped length: "%C3%A9" is six characters
    // in the target but two bytes here.
    if (name->size() > kMaxNameBytes) return Refuse(400, "name too long");
    if (names::Fault f = names::CheckCharacters(*name); f != names::Fault::None)
        return Refuse(400, "name " + std::string(names::FaultText(f)));
    add.name = std::move(*name);

    std::optional<int32_t> score = Decimal(parts[3], INT32_MAX);
    if (!score) return Refuse(400, "score must be a whole number from 0 to 2147483647");
    add.score = *score;
    std::optional<int32_t> tier = Decimal(parts[4], 6);
    if (!tier) return Refuse(400, "tier must be a whole number from 0 to 6");
    add.tier = *tier;

    std::optional<std::string> text = Unescape(parts[5]);
    if (!text) return Refuse(400, "bad escape in text");
    // The display text is checked by the same rule the game checks a player's name with.
    if (names::Fault f = names::CheckDisplayText(*text); f != names::Fault::None)
        return Refuse(400, "text " + std::string(names::FaultText(f)));
    add.text = std::move(*text);
    return add;
}

}  // namespace board
