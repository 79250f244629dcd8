// The deployment settings of the online services: the leaderboard's address, its four codes, the
// display name, and the ads identifiers. Read once from a small text file; never part of the code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"
#include "shared/PlayerName.h"

namespace mw {

struct OnlineSettings {
    static constexpr const char* kFileName = "online.ini";

    std::string webURL;             // "http[s]://host[:port]/.../lb/"
    std::string privateCode;        // 44 of A-Z a-z 0-9 - _
    std::string publicCode;         // 24 lower-case hex digits
    std::string webURL_speed;       // same as webURL unless given
    std::string privateCode_speed;
    std::string publicCode_speed;
    // The daily challenge's board; both codes empty when there is none.
    std::string webURL_daily;       // same as webURL unless given
    std::string privateCode_daily;
    std::string publicCode_daily;
    bool HasDailyBoard() const { return !publicCode_daily.empty(); }
    std::string id;                 // display name; empty: nothing is uploaded
    names::Fault idFault = names::Fault::None;  // why `id` cannot go up (names::CheckName)
    std::string playStoreID;        // ads game identifiers, 7 decimal digits, may be absent
    std::string appStoreID;
    bool isTestAd = true;
    double timeoutSeconds = 10;     // wall-clock bound of each leaderboard request
    std::string caFile;             // https: a PEM file of the CAs to trust; empty: the system's
    // The boards take replays, not plain adds: the game sends the replay of each new best.
    bool verified = false;

    // One ranking board, by its number in the table of modes (rankingBoard).
    struct Board {
        std::string url;        // the base address, ending in /lb/
        std::string writeCode;
        std::string readCode;
        bool verified = false;  // takes replays only
    };
    // The board of that number, or nothing for a number these settings hold no board for.
    std::optional<Board> BoardOf(int32_t board) const;

    // The settings in use, or nothing when the file is missing or malformed (the world rankings
    // then answer "network_error").
    static std::optional<OnlineSettings>& Current();

    // Reads "key = value" lines. On a problem returns nothing and sets `why` to a sentence that
    // names the setting but never holds a code.
    static std::optional<OnlineSettings> Parse(std::string_view text, std::string& why);
    // Reads `path` when given, else the data folder's online.ini, into `current`, and logs one line
    // on what it found. A relative ca_file is taken from the folder the settings file is in.
    static void LoadCurrent(const std::string& path);
};

// Every request to a board: the settings' time bound and, for a private board over https, its CA
// file.
HttpRequest::Options BoardRequestOptions(size_t maxBodyBytes = HttpRequest::kDefaultMaxBodyBytes);
HttpRequest::Options BoardRequestOptions(double timeoutSeconds, size_t maxBodyBytes);

}  // namespace mw
