// The shared store: a PostgreSQL database that several server processes use at once.
#include "board/PostgresStore.h"

#include <libpq-fe.h>

#include <cstdlib>

namespace board {

namespace {

constexpr int kCommand = PGRES_COMMAND_OK;
constexpr int kRows = PGRES_TUPLES_OK;

// Any fixed number: serialises table creation between processes starting together.
constexpr const char* kMigrateLock = "SELECT pg_advisory_xact_lock(7341001)";

struct Clear {
    PGresult* result;
    ~Clear() { PQclear(result); }
};

int64_t ToInt64(const char* text) { return std::strtoll(text, nullptr, 10); }
int32_t ToInt32(const char* text) { return static_cast<int32_t>(std::strtol(text, nullptr, 10)); }

// The rows of a ranking query; clears the result.
std::vector<Entry> Entries(PGresult* result) {
    Clear clear{result};
    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(PQntuples(result)));
    for (int row = 0; row < PQntuples(result); ++row)
        entries.push_back({PQgetvalue(result, row, 0), ToInt32(PQgetvalue(result, row, 1)),
                           ToInt32(PQgetvalue(result, row, 2)), PQgetvalue(result, row, 3),
                           ToInt64(PQgetvalue(result, row, 4)), PQgetvalue(result, row, 5)});
    return entries;
}

}  // namespace

PostgresStore::PostgresStore(const std::string& conninfo) {
    conn_ = PQconnectdb(conninfo.c_str());
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) Fail("connect", nullptr);
    Command("SET client_encoding = 'UTF8'");
    Command("SET client_min_messages = warning");
}

PostgresStore::~PostgresStore() { PQfinish(conn_); }

void PostgresStore::Fail(const char* what, PGresult* result) {
    std::string message = std::string("postgresql ") + what + ": ";
    // Only the primary message: the detail lines may quote the values of a row (a code).
    const char* detail = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!detail || !*detail) detail = conn_ ? PQerrorMessage(conn_) : "out of memory";
    message += detail;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    PQclear(result);
    throw StoreError(message);
}

PGresult* PostgresStore::Run(const char* sql, int count, const char* const* values, int expected) {
    PGresult* result = PQexecParams(conn_, sql, count, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(result) != expected) Fail("query", result);
    return result;
}

PGresult* PostgresStore::RunPrepared(const char* name, int count, const char* const* values,
                                     int expected, const int* lengths, const int* formats,
                                     int resultFormat) {
    PGresult* result = PQexecPrepared(conn_, name, count, values, lengths, formats, resultFormat);
    if (PQresultStatus(result) != expected) Fail("query", result);
    return result;
}

void PostgresStore::Command(const char* sql) { PQclear(Run(sql, 0, nullptr, kCommand)); }

void PostgresStore::Migrate() {
    Command("BEGIN");
    try {
        PQclear(Run(kMigrateLock, 0, nullptr, kRows));
        Command("CREATE TABLE IF NOT EXISTS boards ("
                "  id BIGSERIAL PRIMARY KEY,"
                "  write_code TEXT NOT NULL UNIQUE,"
                "  read_code TEXT NOT NULL UNIQUE,"
                "  scene INTEGER NOT NULL DEFAULT 0,"
                "  daily_secret TEXT NOT NULL DEFAULT '')");
        // Boards made before verified boards take replays of any scene; boards made before daily
        // boards are none.
        AddColumnIfMissing("boards", "scene", "INTEGER NOT NULL DEFAULT 0");
        AddColumnIfMissing("boards", "daily_secret", "TEXT NOT NULL DEFAULT ''");
        Command("CREATE SEQUENCE IF NOT EXISTS entries_seq");
        Command("CREATE TABLE IF NOT EXISTS entries ("
                "  board BIGINT NOT NULL REFERENCES boards(id),"
                "  name TEXT NOT NULL,"
                "  score INTEGER NOT NULL,"
                "  tier INTEGER NOT NULL,"
                "  text TEXT NOT NULL,"
                "  set_at BIGINT NOT NULL,"
                "  seq BIGINT NOT NULL,"
                "  replay TEXT NOT NULL DEFAULT '',"
                "  PRIMARY KEY (board, name))");
        // Entries made before kept replays have none.
        AddColumnIfMissing("entries", "replay", "TEXT NOT NULL DEFAULT ''");
        Command("CREATE INDEX IF NOT EXISTS entries_rank ON entries (board, score DESC, seq)");
        // The replay of each name's best on a verified board, apart from the entries so that
        // reading a ranking never touches replays.
        Command("CREATE TABLE IF NOT EXISTS replays ("
                "  board BIGINT NOT NULL REFERENCES boards(id),"
                "  name TEXT NOT NULL,"
                "  id TEXT NOT NULL UNIQUE,"
                "  bytes BYTEA NOT NULL,"
                "  PRIMARY KEY (board, name))");
        Command("CREATE TABLE IF NOT EXISTS daily_entries ("
                "  board BIGINT NOT NULL REFERENCES boards(id),"
                "  day INTEGER NOT NULL,"
                "  name TEXT NOT NULL,"
                "  score INTEGER NOT NULL,"
                "  tier INTEGER NOT NULL,"
                "  text TEXT NOT NULL,"
                "  set_at BIGINT NOT NULL,"
                "  seq BIGINT NOT NULL,"
                "  PRIMARY KEY (board, day, name))");
        Command("CREATE INDEX IF NOT EXISTS daily_entries_rank ON daily_entries (board, day, score DESC, seq)");
        Command("COMMIT");
    } catch (...) {
        PQclear(PQexec(conn_, "ROLLBACK"));
        throw;
    }
}

void PostgresStore::AddColumnIfMissing(const char* table, const char* column, const char* type) {
    // Added only when missing: altering a table locks it against every other process's adds.
    const char* values[] = {table, column};
    PGresult* found = Run("SELECT 1 FROM information_schema.columns"
                          " WHERE table_schema = current_schema() AND table_name = $1"
                          " AND column_name = $2",
                          2, values, kRows);
    const bool has = PQntuples(found) > 0;
    PQclear(found);
    if (!has) Command((std::string("ALTER TABLE ") + table + " ADD COLUMN " + column + " " + type).c_str());
}

void PostgresStore::Prepare() {
    if (prepared_) return;
    // seq orders equal scores by when they were reached; only a better score takes a new one.
    // An add returns a row when it changed the entry (a new name or a better score).
    const struct {
        const char* name;
        const char* sql;
        int count;
    } statements[] = {
        {"add",
         "INSERT INTO entries (board, name, score, tier, text, set_at, seq, replay)"
         " VALUES ($1, $2, $3, $4, $5, $6, nextval('entries_seq'), $7)"
         " ON CONFLICT (board, name) DO UPDATE SET score = excluded.score,"
         "  tier = excluded.tier, text = excluded.text, set_at = excluded.set_at,"
         "  seq = excluded.seq, replay = excluded.replay"
         " WHERE excluded.score > entries.score RETURNING 1",
         7},
        {"keep_replay",
         "INSERT INTO replays (board, name, id, bytes) VALUES ($1, $2, $3, $4)"
         " ON CONFLICT (board, name) DO UPDATE SET id = excluded.id, bytes = excluded.bytes",
         4},
        {"drop_replay", "DELETE FROM replays WHERE board = $1 AND name = $2", 2},
        {"ranking",
         "SELECT name, score, tier, text, set_at, replay FROM entries"
         " WHERE board = $1 ORDER BY score DESC, seq LIMIT $2",
         2},
        {"replay", "SELECT bytes FROM replays WHERE id = $1 AND board = $2", 2},
        {"daily_add",
         "INSERT INTO daily_entries (board, name, score, tier, text, set_at, day, seq)"
         " VALUES ($1, $2, $3, $4, $5, $6, $7, nextval('entries_seq'))"
         " ON CONFLICT (board, day, name) DO UPDATE SET score = excluded.score,"
         "  tier = excluded.tier, text = excluded.text, set_at = excluded.set_at, seq = excluded.seq"
         " WHERE excluded.score > daily_entries.score",
         7},
        // A daily board keeps no replays: its rows' sixth field is empty.
        {"daily_ranking",
         "SELECT name, score, tier, text, set_at, '' FROM daily_entries"
         " WHERE board = $1 AND day = $2 ORDER BY score DESC, seq LIMIT $3",
         3},
    };
    for (const auto& statement : statements) {
        PGresult* prepared = PQprepare(conn_, statement.name, statement.sql, statement.count, nullptr);
        if (PQresultStatus(prepared) != kCommand) Fail("prepare", prepared);
        PQclear(prepared);
    }
    prepared_ = true;
}

std::vector<BoardCodes> PostgresStore::Boards() {
    PGresult* result = Run("SELECT id, write_code, read_code, scene, daily_secret FROM boards ORDER BY id", 0,
                           nullptr, kRows);
    Clear clear{result};
    std::vector<BoardCodes> boards;
    for (int row = 0; row < PQntuples(result); ++row)
        boards.push_back({ToInt64(PQgetvalue(result, row, 0)), PQgetvalue(result, row, 1),
                          PQgetvalue(result, row, 2),
                          static_cast<int32_t>(ToInt64(PQgetvalue(result, row, 3))),
                          PQgetvalue(result, row, 4)});
    return boards;
}

int64_t PostgresStore::CreateBoard(const std::string& writeCode, const std::string& readCode,
                                   int32_t scene) {
    return CreateDailyBoard(writeCode, readCode, {}, scene);
}

int64_t PostgresStore::CreateDailyBoard(const std::string& writeCode, const std::string& readCode,
                                        const std::string& secret, int32_t scene) {
    const std::string sceneText = std::to_string(scene);
    const char* values[] = {writeCode.c_str(), readCode.c_str(), sceneText.c_str(), secret.c_str()};
    PGresult* result = Run("INSERT INTO boards (write_code, read_code, scene, daily_secret) VALUES ($1, $2, $3, $4)"
                           " RETURNING id",
                           4, values, kRows);
    Clear clear{result};
    return ToInt64(PQgetvalue(result, 0, 0));
}

void PostgresStore::AddScores(std::span<const ScoreAdd> adds) {
    Prepare();
    Command("BEGIN");
    try {
        for (const ScoreAdd& a : adds) AddOne(a);
        Command("COMMIT");
    } catch (...) {
        PQclear(PQexec(conn_, "ROLLBACK"));
        throw;
    }
}

void PostgresStore::AddOne(const ScoreAdd& a) {
    std::string board = std::to_string(a.board), score = std::to_string(a.score),
                tier = std::to_string(a.tier), at = std::to_string(a.unixSeconds);
    if (a.day != kNoDay) {
        const std::string day = std::to_string(a.day);
        const char* values[] = {board.c_str(), a.name.c_str(), score.c_str(), tier.c_str(),
                                a.text.c_str(), at.c_str(),   day.c_str()};
        PQclear(RunPrepared("daily_add", 7, values, kCommand));
        return;
    }
    const std::string id = a.replay ? a.replayId : std::string();
    const char* values[] = {board.c_str(), a.name.c_str(), score.c_str(), tier.c_str(),
                            a.text.c_str(), at.c_str(),   id.c_str()};
    PGresult* added = RunPrepared("add", 7, values, kRows);
    const bool changed = PQntuples(added) > 0;
    PQclear(added);
    if (!changed) return;  // not better than the name's best
    // The new best's replay replaces the one kept before.
    if (!a.replay) {
        PQclear(RunPrepared("drop_replay", 2, values, kCommand));
        return;
    }
    const char* replay[] = {board.c_str(), a.name.c_str(), id.c_str(), a.replay->data()};
    const int lengths[] = {0, 0, 0, static_cast<int>(a.replay->size())};
    const int formats[] = {0, 0, 0, 1};
    PQclear(RunPrepared("keep_replay", 4, replay, kCommand, lengths, formats));
}

std::optional<std::string> PostgresStore::Replay(int64_t board, const std::string& id) {
    Prepare();
    std::string boardText = std::to_string(board);
    const char* values[] = {id.c_str(), boardText.c_str()};
    PGresult* result = RunPrepared("replay", 2, values, kRows, nullptr, nullptr, 1);
    Clear clear{result};
    if (PQntuples(result) == 0) return std::nullopt;
    return std::string(PQgetvalue(result, 0, 0), static_cast<size_t>(PQgetlength(result, 0, 0)));
}

std::vector<Entry> PostgresStore::Ranking(int64_t board, int limit) {
    Prepare();
    std::string boardText = std::to_string(board), limitText = std::to_string(limit);
    const char* values[] = {boardText.c_str(), limitText.c_str()};
    return Entries(RunPrepared("ranking", 2, values, kRows));
}

std::vector<Entry> PostgresStore::DailyRanking(int64_t board, int32_t day, int limit) {
    Prepare();
    std::string boardText = std::to_string(board), dayText = std::to_string(day), limitText = std::to_string(limit);
    const char* values[] = {boardText.c_str(), dayText.c_str(), limitText.c_str()};
    return Entries(RunPrepared("daily_ranking", 3, values, kRows));
}

}  // namespace board
