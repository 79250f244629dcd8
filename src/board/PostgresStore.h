// The shared store: a PostgreSQL database that several server processes use at once.
#pragma once

#include "board/BoardStore.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>

struct pg_conn;
struct pg_result;

namespace board {

// A replay waiting in the shared queue to be played, or being played under a lease.
struct QueuedReplay {
    int64_t id = 0;
    ScoreAdd add;       // what is listed when the replay holds (its score from the replay)
    int32_t scene = 0;  // the board's scene
    int32_t takes = 0;  // how often a process has taken it, this time included
};

// What a finished job answers its submitter.
struct JobOutcome {
    int64_t id = 0;
    int status = 0;
    std::string text;
};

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

    // The verification queue that every server process on the database shares. Times are the
    // database's, so the machines' clocks need not agree.

    // Queues a replay (`add.replay`) for `add.board`; nullopt, and nothing queued, when `limit`
    // jobs already wait untaken. Wakes the idle workers of every process.
    std::optional<int64_t> QueueReplay(const ScoreAdd& add, int32_t scene, int limit);
    // Takes the oldest waiting job, or one whose lease ran out, for `lease`; SKIP LOCKED, so
    // processes taking at once get different jobs.
    std::optional<QueuedReplay> TakeReplay(const std::string& taker, std::chrono::seconds lease);
    // Extends the leases `taker` holds on `jobs`.
    void RenewLeases(const std::string& taker, std::span<const int64_t> jobs, std::chrono::seconds lease);
    // In one transaction: lists `listing` (when given) and marks the job done with its answer;
    // false, and nothing changed, when the job is no longer `taker`'s (its lease ran out and
    // another process took it) or is done already.
    bool FinishReplay(int64_t job, const std::string& taker, const JobOutcome& outcome,
                      const ScoreAdd* listing);
    // Gives a job back untouched (this process is stopping), to be taken by another.
    void ReleaseReplay(int64_t job, const std::string& taker);
    // The answers of those of `jobs` that are done.
    std::vector<JobOutcome> Outcomes(std::span<const int64_t> jobs);
    // Drops done jobs: `jobs` (their answers were collected), and any done more than `age` ago
    // (their submitter went away).
    void Forget(std::span<const int64_t> jobs, std::chrono::seconds age);
    // Jobs not yet done.
    int64_t UnfinishedJobs();

    // Notices: Listen once, then Await returns when one arrived (true), `wake` became readable
    // or `timeout` passed.
    void Listen(const char* channel);
    bool Await(std::chrono::milliseconds timeout, int wake);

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

    // Runs `body` between BEGIN and COMMIT, rolling back when it throws.
    template <class Body>
    auto Transaction(Body&& body);

    pg_conn* conn_ = nullptr;
    bool prepared_ = false;
};

}  // namespace board
