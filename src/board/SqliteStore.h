// The embedded store: one SQLite database file in WAL mode, shared by the threads of one server.
#pragma once

#include "board/BoardStore.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace board {

class SqliteStore final : public BoardStore {
public:
    // Opens (and creates) the database file. Throws StoreError.
    explicit SqliteStore(const std::string& path, bool syncEveryCommit = true);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void Migrate() override;
    std::vector<BoardCodes> Boards() override;
    int64_t CreateBoard(const std::string& writeCode, const std::string& readCode,
                        int32_t scene = 0) override;
    void AddScores(std::span<const ScoreAdd> adds) override;
    std::vector<Entry> Ranking(int64_t board, int limit) override;
    int64_t CreateDailyBoard(const std::string& writeCode, const std::string& readCode,
                             const std::string& secret, int32_t scene) override;
    std::vector<Entry> DailyRanking(int64_t board, int32_t day, int limit) override;
    std::optional<std::string> Replay(int64_t board, const std::string& id) override;

private:
    void Exec(const char* sql);
    void AddColumnIfMissing(const char* table, const char* column, const char* type);
    sqlite3_stmt* Prepare(sqlite3_stmt*& slot, const char* sql);
    // The rows of a ranking statement already bound.
    std::vector<Entry> Entries(sqlite3_stmt* ranking);
    void AddDaily(sqlite3_stmt* add, const ScoreAdd& score);
    [[noreturn]] void Fail(const char* what);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    sqlite3_stmt* keepReplay_ = nullptr;
    sqlite3_stmt* dropReplay_ = nullptr;
    sqlite3_stmt* ranking_ = nullptr;
    sqlite3_stmt* dailyAdd_ = nullptr;
    sqlite3_stmt* dailyRanking_ = nullptr;
    sqlite3_stmt* replay_ = nullptr;
};

}  // namespace board
