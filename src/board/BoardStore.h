// Where the leaderboard server keeps its boards and their entries: one small interface with an
// embedded SQLite and a shared PostgreSQL implementation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace board {

// A board and the two codes that reach it. Codes are secrets: never log them.
struct BoardCodes {
    int64_t id = 0;
    std::string writeCode;
    std::string readCode;
    int32_t scene = 0;  // the game scene whose replays a verified board takes; 0: any
    // A daily board's secret, from which the seed of each of its days is made; empty for the
    // other boards. As secret as the codes.
    std::string dailySecret;
};

// The day of a score that goes to no daily board.
constexpr int32_t kNoDay = INT32_MIN;

// One accepted "add" request, already validated.
struct ScoreAdd {
    int64_t board = 0;
    std::string name;
    int32_t score = 0;
    int32_t tier = 0;
    std::string text;
    int64_t unixSeconds = 0;  // when the server accepted it
    // A verified board's score comes with the replay that made it, kept while it is the name's
    // best and served under `replayId`. None: the entry keeps no replay.
    std::shared_ptr<const std::string> replay;
    std::string replayId;
    int32_t day = kNoDay;  // a daily board's: the day (since 1970-01-01) it is listed on; no replay is kept
};

// One line of a ranking.
struct Entry {
    std::string name;
    int32_t score = 0;
    int32_t tier = 0;
    std::string text;
    int64_t unixSeconds = 0;  // when this best score was set
    std::string replayId;     // the kept replay of this score; empty: none
};

// Any failure of the database (unreachable, full disk, locked past the busy timeout). The message
// never holds a code.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One connection to the store; a connection is used by one thread at a time. Every operation
// either completes or throws StoreError, and AddScores returns only once its transaction is
// durable.
class BoardStore {
public:
    virtual ~BoardStore() = default;

    // Creates the tables when they are missing; safe to call from several processes.
    virtual void Migrate() = 0;
    virtual std::vector<BoardCodes> Boards() = 0;
    // Returns the new board's id.
    virtual int64_t CreateBoard(const std::string& writeCode, const std::string& readCode,
                                int32_t scene = 0) = 0;
    // A daily board: its rankings are kept per day, its seeds made from `secret`.
    virtual int64_t CreateDailyBoard(const std::string& writeCode, const std::string& readCode,
                                     const std::string& secret, int32_t scene) = 0;
    // One transaction. Per board (and day, on a daily board) and name only the best score is kept, with the tier, text, time
    // and replay sent with it; an equal or lower score changes nothing, so ties keep their first
    // place. A name keeps at most one replay per board: a better score replaces it, and a better
    // score without one drops it.
    virtual void AddScores(std::span<const ScoreAdd> adds) = 0;
    // Best first; equal scores in the order they were first reached.
    virtual std::vector<Entry> Ranking(int64_t board, int limit) = 0;
    // A daily board's ranking of one day, in the same order.
    virtual std::vector<Entry> DailyRanking(int64_t board, int32_t day, int limit) = 0;
    // The bytes of the replay kept under `id` on `board`; nullopt when there is none.
    virtual std::optional<std::string> Replay(int64_t board, const std::string& id) = 0;
};

// Opens a fresh connection each call (each server thread holds its own).
using StoreFactory = std::function<std::unique_ptr<BoardStore>()>;

}  // namespace board
