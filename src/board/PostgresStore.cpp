// The shared store: a PostgreSQL database that several server processes use at once.
#include "board/PostgresStore.h"

#include <libpq-fe.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>

namespace board {

namespace {

// The statuses a caller may expect of a statement: kCommand for one that returns no rows, kRows
// for a SELECT or anything with RETURNING, even when it yields zero rows.
constexpr int kCommand = PGRES_COMMAND_OK;
constexpr int kRows = PGRES_TUPLES_OK;

// Any fixed numbers: serialise table creation between processes starting together, and the
// count and insert of a queued replay, so the queue's bound holds across processes.
constexpr const char* kMigrateLock = "SELECT pg_advisory_xact_lock(7341001)";
// Both locks last until the end of the transaction that takes them, so they must be taken between
// BEGIN and COMMIT.
constexpr const char* kQueueLock = "SELECT pg_advisory_xact_lock(7341002)";

// Frees a result on every way out of a scope, including an exception thrown while its rows are
// being copied.
struct Clear {
    PGresult* result;
    ~Clear() { PQclear(result); }
};

// Results come back as text unless binary is asked for. An SQL NULL reads as an empty string in
// libpq and so becomes 0 here.
int64_t ToInt64(const char* text) { return std::strtoll(text, nullptr, 10); }
int32_t ToInt32(const char* text) { return static_cast<int32_t>(std::strtol(text, nullptr, 10)); }

// The rows of a ranking query; clears the result.
std::vector<Entry> Entries(PGresult* result) {
    // Takes ownership of the result. The columns are read by position, so every query passed here
    // must select name, score, tier, text, set_at and replay in that order.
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
    // Migrate runs CREATE ... IF NOT EXISTS on tables that usually exist, and the server sends a
    // notice for each; this level keeps those quiet.
    Command("SET client_min_messages = warning");
}

PostgresStore::~PostgresStore() { PQfinish(conn_); }

// Takes ownership of the result, which may be null, and always throws StoreError. The message is
// copied out before the result is cleared, because the detail text belongs to it.
void PostgresStore::Fail(const char* what, PGresult* result) {
    std::string message = std::string("postgresql ") + what + ": ";
    // Only the primary message: the detail lines may quote the values of a row (a code).
    const char* detail = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // Without a primary message in the result, the connection's own error text is used; a null
    // connection means that libpq could not allocate one.
    if (!detail || !*detail) detail = conn_ ? PQerrorMessage(conn_) : "out of memory";
    message += detail;
    // libpq ends its messages with a newline, which would break up a log line.
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    PQclear(result);
    throw StoreError(message);
}

// Runs one statement with text parameters and text results. Any status but the expected one clears
// the result and throws, a null result included, since libpq reports that as a fatal error. On
// success the caller owns the result.
PGresult* PostgresStore::Run(const char* sql, int count, const char* const* values, int expected) {
    PGresult* result = PQexecParams(conn_, sql, count, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(result) != expected) Fail("query", result);
    return result;
}

// As Run, for a statement made by Prepare. Null lengths and formats mean that all parameters are
// text; a format of 1 marks a parameter, or the whole result, as binary.
PGresult* PostgresStore::RunPrepared(const char* name, int count, const char* const* values,
                                     int expected, const int* lengths, const int* formats,
                                     int resultFormat) {
    PGresult* result = PQexecPrepared(conn_, name, count, values, lengths, formats, resultFormat);
    if (PQresultStatus(result) != expected) Fail("query", result);
    return result;
}

void PostgresStore::Command(const char* sql) { PQclear(Run(sql, 0, nullptr, kCommand)); }

// Creates what is missing and leaves the rest alone, so each process can run it at every start. It
// is a single transaction, since PostgreSQL can roll back table changes too, and a failure leaves
// no half-made schema. boards comes first because the other tables refer to it.
void PostgresStore::Migrate() {
    Command("BEGIN");
    try {
        // IF NOT EXISTS alone is not enough: two processes creating the same table at once can
        // both find it missing, and one then fails. With the lock the second waits and finds the
        // tables made.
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
        // One sequence numbers both entries and daily_entries. Only the order of the numbers
        // counts, so the gaps left by rollbacks or by adds that change nothing do no harm.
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
        // Has the same order as the ranking query, so the top rows of a board can be read from the
        // index without sorting all its entries.
        Command("CREATE INDEX IF NOT EXISTS entries_rank ON entries (board, score DESC, seq)");
        // The replay of each name's best on a verified board, apart from the entries so that
        // reading a ranking never touches replays.
        Command("CREATE TABLE IF NOT EXISTS replays ("
                "  board BIGINT NOT NULL REFERENCES boards(id),"
                "  name TEXT NOT NULL,"
                "  id TEXT NOT NULL UNIQUE,"
                "  bytes BYTEA NOT NULL,"
                "  PRIMARY KEY (board, name))");
        // The day is part of the key, so a name keeps one best for each day of a board.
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
        // Replays waiting to be played (lease_until empty or past) or being played (lease_until
        // ahead, renewed by the process playing it), then done with their answer until their
        // submitter has read it.
        Command("CREATE TABLE IF NOT EXISTS jobs ("
                "  id BIGSERIAL PRIMARY KEY,"
                "  board BIGINT NOT NULL REFERENCES boards(id),"
                "  scene INTEGER NOT NULL,"
                "  name TEXT NOT NULL,"
                "  tier INTEGER NOT NULL,"
                "  text TEXT NOT NULL,"
                "  submitted_at BIGINT NOT NULL,"
                "  replay BYTEA,"
                "  taker TEXT,"
                "  lease_until TIMESTAMPTZ,"
                "  takes INTEGER NOT NULL DEFAULT 0,"
                "  status INTEGER,"
                "  answer TEXT,"
                "  done_at TIMESTAMPTZ)");
        // Covers only unfinished jobs, so the search for the next one by id does not slow down as
        // finished rows pile up.
        Command("CREATE INDEX IF NOT EXISTS jobs_waiting ON jobs (id) WHERE status IS NULL");
        Command("COMMIT");
    } catch (...) {
        // Calls PQexec directly because Command would throw if the rollback failed too, and that
        // error would hide the one being rethrown.
        PQclear(PQexec(conn_, "ROLLBACK"));
        throw;
    }
}

// Runs the body between BEGIN and COMMIT and rolls back if either the body or the commit throws.
// The body must return a value, which is why AddScores returns true. An early return from the body
// still commits. Calls must not be nested: the inner COMMIT would end the outer transaction.
template <class Body>
auto PostgresStore::Transaction(Body&& body) {
    Command("BEGIN");
    try {
        auto result = body();
        Command("COMMIT");
        return result;
    } catch (...) {
        PQclear(PQexec(conn_, "ROLLBACK"));
        throw;
    }
}

void PostgresStore::AddColumnIfMissing(const char* table, const char* column, const char* type) {
    // Added only when missing: altering a table locks it against every other process's adds.
    const char* values[] = {table, column};
    // Looks only in the current schema, where unqualified CREATE TABLE statements put their
    // tables; a table of the same name in another schema does not count.
    PGresult* found = Run("SELECT 1 FROM information_schema.columns"
                          " WHERE table_schema = current_schema() AND table_name = $1"
                          " AND column_name = $2",
                          2, values, kRows);
    const bool has = PQntuples(found) > 0;
    PQclear(found);
    // SQL takes no parameters in place of identifiers, so the names are joined into the text. They
    // must be constants from the code, as they are in Migrate.
    if (!has) Command((std::string("ALTER TABLE ") + table + " ADD COLUMN " + column + " " + type).c_str());
}

// Prepared statements belong to the connection, so this does its work once per store. The server
// checks the tables when it prepares, so Migrate must have made them before the first call.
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
    // With no parameter types given, the server infers them from the columns and casts each
    // parameter is used with.
    for (const auto& statement : statements) {
        PGresult* prepared = PQprepare(conn_, statement.name, statement.sql, statement.count, nullptr);
        if (PQresultStatus(prepared) != kCommand) Fail("prepare", prepared);
        PQclear(prepared);
    }
    prepared_ = true;
}

std::vector<BoardCodes> PostgresStore::Boards() {
    // Ordered by id, so boards are listed in the order their ids were assigned.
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
    // An ordinary board is stored by the same insert with an empty secret, which is also what the
    // column's default gives to older boards.
    return CreateDailyBoard(writeCode, readCode, {}, scene);
}

int64_t PostgresStore::CreateDailyBoard(const std::string& writeCode, const std::string& readCode,
                                        const std::string& secret, int32_t scene) {
    // Parameters are passed as pointers to text, so the strings they point into need names that
    // outlive the call.
    const std::string sceneText = std::to_string(scene);
    const char* values[] = {writeCode.c_str(), readCode.c_str(), sceneText.c_str(), secret.c_str()};
    PGresult* result = Run("INSERT INTO boards (write_code, read_code, scene, daily_secret) VALUES ($1, $2, $3, $4)"
                           " RETURNING id",
                           4, values, kRows);
    Clear clear{result};
    // The insert returns exactly one row when it succeeds. A code already in use breaks a UNIQUE
    // rule, and Run has then thrown before this point.
    return ToInt64(PQgetvalue(result, 0, 0));
}

// Puts the whole batch in one transaction: many adds share the cost of one commit, and if one
// fails none of them is stored.
void PostgresStore::AddScores(std::span<const ScoreAdd> adds) {
    Prepare();
    Transaction([&] {
        for (const ScoreAdd& a : adds) AddOne(a);
        return true;
    });
}

// Must run inside a transaction, as its callers arrange: an entry and its kept replay change in
// separate statements, and a reader must not see one without the other.
void PostgresStore::AddOne(const ScoreAdd& a) {
    std::string board = std::to_string(a.board), score = std::to_string(a.score),
                tier = std::to_string(a.tier), at = std::to_string(a.unixSeconds);
    // A score with a day goes to that day's ranking alone. The statement has no RETURNING, so it
    // gives kCommand whether or not the score beat the day's best.
    if (a.day != kNoDay) {
        const std::string day = std::to_string(a.day);
        const char* values[] = {board.c_str(), a.name.c_str(), score.c_str(), tier.c_str(),
                                a.text.c_str(), at.c_str(),   day.c_str()};
        PQclear(RunPrepared("daily_add", 7, values, kCommand));
        return;
    }
    // The id is listed only together with a replay, so an entry does not name one that was not
    // kept.
    const std::string id = a.replay ? a.replayId : std::string();
    const char* values[] = {board.c_str(), a.name.c_str(), score.c_str(), tier.c_str(),
                            a.text.c_str(), at.c_str(),   id.c_str()};
    PGresult* added = RunPrepared("add", 7, values, kRows);
    // The upsert returns a row only if it wrote one. With a best of 500, another 500 changes
    // nothing and keeps its earlier place among equals, while 501 replaces the entry and takes a
    // new seq.
    const bool changed = PQntuples(added) > 0;
    PQclear(added);
    if (!changed) return;  // not better than the name's best
    // The new best's replay replaces the one kept before.
    if (!a.replay) {
        // Reuses the first two values, board and name, which are the two parameters of
        // drop_replay.
        PQclear(RunPrepared("drop_replay", 2, values, kCommand));
        return;
    }
    // The replay goes as binary with an explicit length, since it may contain zero bytes that
    // would end a text parameter. Lengths are ignored for the text parameters, so theirs are 0.
    const char* replay[] = {board.c_str(), a.name.c_str(), id.c_str(), a.replay->data()};
    const int lengths[] = {0, 0, 0, static_cast<int>(a.replay->size())};
    const int formats[] = {0, 0, 0, 1};
    PQclear(RunPrepared("keep_replay", 4, replay, kCommand, lengths, formats));
}

std::optional<std::string> PostgresStore::Replay(int64_t board, const std::string& id) {
    Prepare();
    std::string boardText = std::to_string(board);
    const char* values[] = {id.c_str(), boardText.c_str()};
    // Asks for a binary result, which gives the bytes as stored with nothing to unescape. The
    // board is part of the condition, so an id that belongs to another board finds nothing.
    PGresult* result = RunPrepared("replay", 2, values, kRows, nullptr, nullptr, 1);
    Clear clear{result};
    if (PQntuples(result) == 0) return std::nullopt;
    // Built from the stored length, because the replay may contain zero bytes.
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

namespace {

// Writes the ids as a PostgreSQL array literal, so that one parameter carries any number of them.
// For 7 and 9 the list is "{", then "{7", then, being longer than the brace alone, takes a comma
// to become "{7,9}". No ids give "{}", which matches no row.
std::string IdList(std::span<const int64_t> ids) {
    std::string list = "{";
    for (int64_t id : ids) list += (list.size() > 1 ? "," : "") + std::to_string(id);
    return list + "}";
}

}  // namespace

// Adds a job and returns its id, or nothing when `limit` jobs are already waiting. add.replay must
// be set, as it is read without a check.
std::optional<int64_t> PostgresStore::QueueReplay(const ScoreAdd& add, int32_t scene, int limit) {
    const std::string board = std::to_string(add.board), sceneText = std::to_string(scene),
                      tier = std::to_string(add.tier), at = std::to_string(add.unixSeconds),
                      limitText = std::to_string(limit);
    return Transaction([&]() -> std::optional<int64_t> {
        // Without the lock, two processes could both count one free place and both insert. The
        // count is a statement of its own after the lock, so by default it sees what the previous
        // holder committed.
        PQclear(Run(kQueueLock, 0, nullptr, kRows));
        const char* count[] = {limitText.c_str()};
        // Counts jobs nobody is playing, including those whose lease has run out, but not those
        // under a live lease. With a limit of 3, three waiting jobs make the queue full however
        // many are being played.
        PGresult* waiting = Run("SELECT count(*) >= $1::bigint FROM jobs WHERE status IS NULL"
                                " AND (lease_until IS NULL OR lease_until < now())",
                                1, count, kRows);
        const bool full = std::strcmp(PQgetvalue(waiting, 0, 0), "t") == 0;
        PQclear(waiting);
        if (full) return std::nullopt;
        const char* values[] = {board.c_str(), sceneText.c_str(), add.name.c_str(), tier.c_str(),
                                add.text.c_str(), at.c_str(), add.replay->data()};
        const int lengths[] = {0, 0, 0, 0, 0, 0, static_cast<int>(add.replay->size())};
        const int formats[] = {0, 0, 0, 0, 0, 0, 1};
        // Calls libpq directly because the replay is a binary parameter and Run sends only text.
        PGresult* queued = PQexecParams(
            conn_,
            "INSERT INTO jobs (board, scene, name, tier, text, submitted_at, replay)"
            " VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id",
            7, nullptr, values, lengths, formats, 0);
        if (PQresultStatus(queued) != kRows) Fail("queue replay", queued);
        const int64_t id = ToInt64(PQgetvalue(queued, 0, 0));
        PQclear(queued);
        // PostgreSQL delivers a notification only when the transaction commits, so a process woken
        // by it can already see the new job.
        Command("NOTIFY board_jobs");
        return id;
    });
}

std::optional<QueuedReplay> PostgresStore::TakeReplay(const std::string& taker,
                                                      std::chrono::seconds lease) {
    // The job is chosen and leased in one statement, lowest id first. SKIP LOCKED makes a second
    // taker pass over a row being taken and go on to the next one. A job whose lease ran out is
    // offered again, and takes shows how many times it has been handed out.
    const std::string seconds = std::to_string(lease.count());
    const char* values[] = {taker.c_str(), seconds.c_str()};
    PGresult* result = Run(
        "UPDATE jobs SET taker = $1, lease_until = now() + make_interval(secs => $2::int),"
        "  takes = takes + 1"
        " WHERE id = (SELECT id FROM jobs WHERE status IS NULL"
        "   AND (lease_until IS NULL OR lease_until < now())"
        "   ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED)"
        " RETURNING id, board, scene, name, tier, text, submitted_at, takes, replay",
        2, values, kRows);
    Clear clear{result};
    if (PQntuples(result) == 0) return std::nullopt;
    // The table has no score for a job, so job.add.score is left as constructed.
    QueuedReplay job;
    job.id = ToInt64(PQgetvalue(result, 0, 0));
    job.add.board = ToInt64(PQgetvalue(result, 0, 1));
    job.scene = ToInt32(PQgetvalue(result, 0, 2));
    job.add.name = PQgetvalue(result, 0, 3);
    job.add.tier = ToInt32(PQgetvalue(result, 0, 4));
    job.add.text = PQgetvalue(result, 0, 5);
    job.add.unixSeconds = ToInt64(PQgetvalue(result, 0, 6));
    job.takes = ToInt32(PQgetvalue(result, 0, 7));
    // Run returns text, in which a BYTEA column arrives escaped. libpq decodes it into a buffer of
    // its own, which has to be copied and then released with PQfreemem.
    size_t length = 0;
    unsigned char* bytes =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result, 0, 8)), &length);
    // The lease has already been taken by now, so after this error the job comes free again when
    // the lease runs out.
    if (!bytes) throw StoreError("postgresql: out of memory reading a queued replay");
    job.add.replay = std::make_shared<const std::string>(reinterpret_cast<const char*>(bytes), length);
    PQfreemem(bytes);
    return job;
}

void PostgresStore::RenewLeases(const std::string& taker, std::span<const int64_t> jobs,
                                std::chrono::seconds lease) {
    // With nothing to renew, the round trip is saved.
    if (jobs.empty()) return;
    const std::string ids = IdList(jobs), seconds = std::to_string(lease.count());
    const char* values[] = {taker.c_str(), ids.c_str(), seconds.c_str()};
    // Extends only unfinished jobs still held under this taker's name. One that another process
    // has taken over is left alone without any report; the former holder learns of it when
    // FinishReplay returns false.
    PQclear(Run("UPDATE jobs SET lease_until = now() + make_interval(secs => $3::int)"
                " WHERE taker = $1 AND status IS NULL AND id = ANY($2::bigint[])",
                3, values, kCommand));
}

// Records the outcome and, if given, the listing in one transaction, so a score is listed only if
// its job is marked done. Returns false and changes nothing when the job is no longer this taker's
// or is already finished, so a replay played twice is listed once.
bool PostgresStore::FinishReplay(int64_t job, const std::string& taker, const JobOutcome& outcome,
                                 const ScoreAdd* listing) {
    Prepare();
    const std::string id = std::to_string(job), status = std::to_string(outcome.status);
    return Transaction([&] {
        const char* mine[] = {id.c_str(), taker.c_str()};
        // FOR UPDATE holds the row until the commit, so no other process can take the job over
        // between this check and the update below.
        PGresult* held = Run("SELECT 1 FROM jobs WHERE id = $1 AND taker = $2 AND status IS NULL"
                             " FOR UPDATE",
                             2, mine, kRows);
        const bool ours = PQntuples(held) > 0;
        PQclear(held);
        if (!ours) return false;
        if (listing) AddOne(*listing);
        const char* done[] = {id.c_str(), status.c_str(), outcome.text.c_str()};
        // The replay is dropped as soon as it has been played, but the row stays with its answer
        // for Outcomes to find until Forget removes it.
        PQclear(Run("UPDATE jobs SET status = $2, answer = $3, replay = NULL, lease_until = NULL,"
                    "  done_at = now() WHERE id = $1",
                    3, done, kCommand));
        // NOTIFY takes no parameters, so the function form carries the job's id as payload; being
        // a SELECT it returns rows. Only the first of the two values in `mine` is used. The notice
        // goes out at commit, when the answer can be read.
        PQclear(Run("SELECT pg_notify('board_done', $1)", 1, mine, kRows));
        return true;
    });
}

// Gives back a job that was not played to its end. Lowering takes undoes the increment made by
// TakeReplay, so this attempt does not count.
void PostgresStore::ReleaseReplay(int64_t job, const std::string& taker) {
    const std::string id = std::to_string(job);
    const char* values[] = {id.c_str(), taker.c_str()};
    PQclear(Run("UPDATE jobs SET taker = NULL, lease_until = NULL, takes = takes - 1"
                " WHERE id = $1 AND taker = $2 AND status IS NULL",
                2, values, kCommand));
    // Sent after the update has committed by itself, so a woken process finds the job free. It is
    // sent even if no row matched, which costs the listeners only a needless look.
    Command("NOTIFY board_jobs");
}

// Returns the finished jobs among those asked for, in no set order, so callers must match them by
// id. A job left out is either unfinished or already removed.
std::vector<JobOutcome> PostgresStore::Outcomes(std::span<const int64_t> jobs) {
    std::vector<JobOutcome> outcomes;
    if (jobs.empty()) return outcomes;
    const std::string ids = IdList(jobs);
    const char* values[] = {ids.c_str()};
    PGresult* result = Run("SELECT id, status, answer FROM jobs"
                           " WHERE id = ANY($1::bigint[]) AND status IS NOT NULL",
                           1, values, kRows);
    Clear clear{result};
    for (int row = 0; row < PQntuples(result); ++row)
        outcomes.push_back({ToInt64(PQgetvalue(result, row, 0)), ToInt32(PQgetvalue(result, row, 1)),
                            PQgetvalue(result, row, 2)});
    return outcomes;
}

void PostgresStore::Forget(std::span<const int64_t> jobs, std::chrono::seconds age) {
    const std::string ids = IdList(jobs), seconds = std::to_string(age.count());
    const char* values[] = {ids.c_str(), seconds.c_str()};
    // Removes finished jobs that are either named or older than `age`, which also clears answers
    // nobody came back for. An empty list still does the clearing by age. Unfinished jobs stay,
    // however old they are.
    PQclear(Run("DELETE FROM jobs WHERE status IS NOT NULL AND (id = ANY($1::bigint[])"
                " OR done_at < now() - make_interval(secs => $2::int))",
                2, values, kCommand));
}

int64_t PostgresStore::UnfinishedJobs() {
    // Counts waiting jobs and those being played alike, unlike the count in QueueReplay.
    PGresult* result = Run("SELECT count(*) FROM jobs WHERE status IS NULL", 0, nullptr, kRows);
    Clear clear{result};
    return ToInt64(PQgetvalue(result, 0, 0));
}

void PostgresStore::Listen(const char* channel) {
    // A channel is an identifier and cannot be a parameter, so the name must be a constant from
    // the code. The notices sent here use board_jobs and board_done.
    Command((std::string("LISTEN ") + channel).c_str());
}

// Waits until a notification arrives, `wake` becomes readable or the time runs out, and returns
// true only for a notification. It says neither which channel nor how many, so the caller has to
// look in the tables.
bool PostgresStore::Await(std::chrono::milliseconds timeout, int wake) {
    auto drained = [this] {
        bool any = false;
        while (PGnotify* notice = PQnotifies(conn_)) {
            any = true;
            // Each notice is allocated by libpq and must be released. Taking them all turns a
            // burst of notifications into one wake-up.
            PQfreemem(notice);
        }
        return any;
    };
    // Notices may have been read from the socket along with the result of an earlier query.
    // Polling first would then wait for data that has already arrived.
    if (drained()) return true;
    pollfd fds[2] = {{PQsocket(conn_), POLLIN, 0}, {wake, POLLIN, 0}};
    // A negative `wake` leaves only the database socket to poll. A poll cut short by a signal
    // returns false just as a timeout does, so callers should be ready to call again.
    if (poll(fds, wake >= 0 ? 2 : 1, static_cast<int>(timeout.count())) <= 0) return false;
    // A closed or failed socket is read as well, since reading is how libpq finds the error; that
    // ends in a StoreError instead of a loop of instant wake-ups.
    if ((fds[0].revents & (POLLIN | POLLERR | POLLHUP)) && !PQconsumeInput(conn_)) Fail("listen", nullptr);
    // False if only `wake` was ready or if the data held no notification. The wake descriptor is
    // not read here, so its owner must empty it or the next call returns at once.
    return drained();
}

}  // namespace board
