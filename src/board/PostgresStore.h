// The shared store: a PostgreSQL database that several server processes use at once.
#pragma once

#include "board/BoardStore.h"

#include <string>

struct pg_conn;
struct pg_result;

namespace board {

class PostgresStore final : public BoardStore {
public:
    // `conninfo` is a libpq connection string ("host=/run/postgresql dbname=board"). Throws
    // StoreError.
    explicit PostgresStore(const std::string& conninfo);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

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
    // Runs a statement and checks it ended as `expected`; the caller clears the result.
    pg_result* Run(const char* sql, int count, const char* const* values, int expected);
    // `lengths` and `formats` as libpq takes them (a binary parameter needs its length);
    // `resultFormat` 1 answers in binary.
    pg_result* RunPrepared(const char* name, int count, const char* const* values, int expected,
                           const int* lengths = nullptr, const int* formats = nullptr,
                           int resultFormat = 0);
    void Command(const char* sql);
    void AddColumnIfMissing(const char* table, const char* column, const char* type);
    // One add inside the caller's transaction, its replay kept or dropped with it.
    void AddOne(const ScoreAdd& add);
    void Prepare();
    [[noreturn]] void Fail(const char* what, pg_result* result);

    pg_conn* conn_ = nullptr;
    bool prepared_ = false;
};

}  // namespace board
