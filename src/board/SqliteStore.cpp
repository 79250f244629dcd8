// The embedded store: one SQLite database file in WAL mode, shared by the threads of one server.
#include "board/SqliteStore.h"

#include <sqlite3.h>

namespace board {

namespace {

// Reset on every exit path so the statement never holds a read snapshot or a lock.
struct Reset {
    sqlite3_stmt* statement;
    ~Reset() {
        // The return value is dropped on purpose: sqlite3_reset repeats the error of the last
        // step, which the caller has already checked.
        sqlite3_reset(statement);
        // A reset keeps the bindings, so they are cleared too. Otherwise the cached statement
        // would go on holding pointers bound with SQLITE_STATIC to strings that belong to a
        // finished call.
        sqlite3_clear_bindings(statement);
    }
};

// Reads a column as text, with SQL NULL turned into an empty string.
std::string Column(sqlite3_stmt* statement, int index) {
    // The text is fetched before its length, because sqlite3_column_text may convert the value and
    // sqlite3_column_bytes then reports the size of the converted form. Passing the length keeps
    // text with embedded zero bytes whole.
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, index)))
                : std::string();
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path, bool syncEveryCommit) {
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must not use one
    // store at the same time; concurrent threads need a store each.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) Fail("open");
    // Writers from other connections wait for the lock instead of failing at once.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    // FULL syncs the log on every commit: an answered add survives a power cut. NORMAL leaves
    // the sync to checkpoints: an answered add still survives the server being killed, as the
    // log is written before the answer, but a power cut may lose the last commits.
    Exec(syncEveryCommit ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection, so it is made at each open. With it, an add for a
    // board id that isn't in boards fails its step, and AddScores then rolls back the batch.
    Exec("PRAGMA foreign_keys=ON");
}

// The statements go first, since sqlite3_close refuses to close a connection that still has
// unfinalized ones. Slots that Prepare never filled are null, which sqlite3_finalize ignores. A
// new cached statement needs its own line here.
SqliteStore::~SqliteStore() {
    sqlite3_finalize(add_);
    sqlite3_finalize(keepReplay_);
    sqlite3_finalize(dropReplay_);
    sqlite3_finalize(ranking_);
    sqlite3_finalize(dailyAdd_);
    sqlite3_finalize(dailyRanking_);
    sqlite3_finalize(replay_);
    sqlite3_close(db_);
}

// Throws without exception, and callers rely on it not returning. The text comes from the
// connection's latest error, so call it before another SQLite call can replace that. db_ is null
// when SQLite could not allocate the connection.
void SqliteStore::Fail(const char* what) {
    std::string message = std::string("sqlite ") + what + ": " +
                          (db_ ? sqlite3_errmsg(db_) : "out of memory");
    throw StoreError(message);
}

void SqliteStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before it is freed, because SQLite allocated the buffer and the
        // throw below would otherwise leak it.
        std::string message = std::string("sqlite: ") + (error ? error : "failed");
        sqlite3_free(error);
        throw StoreError(message);
    }
}

// Compiles a statement on first use and keeps it in `slot`, a member passed by reference, for the
// life of the connection. After a failure the slot stays null, so the next call tries again. The
// caller gets a shared statement and must reset it when done, which is what Reset is for.
sqlite3_stmt* SqliteStore::Prepare(sqlite3_stmt*& slot, const char* sql) {
    if (!slot && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) !=
                     SQLITE_OK)
        Fail("prepare");
    return slot;
}

// Can run on a new or an existing file, as each step is skipped when its result is already there.
// BEGIN IMMEDIATE takes the write lock first, so two processes creating the tables go one after
// the other. entries_rank matches the order Ranking asks for, and entries_seq lets AddScores find
// the highest seq without a scan. A column added to a CREATE TABLE here also needs an
// AddColumnIfMissing below, since IF NOT EXISTS leaves an older table as it is.
void SqliteStore::Migrate() {
    Exec("BEGIN IMMEDIATE;"
         "CREATE TABLE IF NOT EXISTS boards ("
         "  id INTEGER PRIMARY KEY,"
         "  write_code TEXT NOT NULL UNIQUE,"
         "  read_code TEXT NOT NULL UNIQUE,"
         "  scene INTEGER NOT NULL DEFAULT 0,"
         "  daily_secret TEXT NOT NULL DEFAULT '');"
         "CREATE TABLE IF NOT EXISTS entries ("
         "  board INTEGER NOT NULL REFERENCES boards(id),"
         "  name TEXT NOT NULL,"
         "  score INTEGER NOT NULL,"
         "  tier INTEGER NOT NULL,"
         "  text TEXT NOT NULL,"
         "  set_at INTEGER NOT NULL,"
         "  seq INTEGER NOT NULL,"
         "  replay TEXT NOT NULL DEFAULT '',"
         "  PRIMARY KEY (board, name)) WITHOUT ROWID;"
         "CREATE INDEX IF NOT EXISTS entries_rank ON entries (board, score DESC, seq);"
         "CREATE INDEX IF NOT EXISTS entries_seq ON entries (seq);"
         // The replay of each name's best on a verified board, apart from the entries so that
         // reading a ranking never pages through replays.
         "CREATE TABLE IF NOT EXISTS replays ("
         "  board INTEGER NOT NULL REFERENCES boards(id),"
         "  name TEXT NOT NULL,"
         "  id TEXT NOT NULL UNIQUE,"
         "  bytes BLOB NOT NULL,"
         "  PRIMARY KEY (board, name));"
         "CREATE TABLE IF NOT EXISTS daily_entries ("
         "  board INTEGER NOT NULL REFERENCES boards(id),"
         "  day INTEGER NOT NULL,"
         "  name TEXT NOT NULL,"
         "  score INTEGER NOT NULL,"
         "  tier INTEGER NOT NULL,"
         "  text TEXT NOT NULL,"
         "  set_at INTEGER NOT NULL,"
         "  seq INTEGER NOT NULL,"
         "  PRIMARY KEY (board, day, name)) WITHOUT ROWID;"
         "CREATE INDEX IF NOT EXISTS daily_entries_rank ON daily_entries (board, day, score DESC, seq);"
         "COMMIT;");
    // Boards made before verified boards take replays of any scene; entries made before kept
    // replays have none.
    AddColumnIfMissing("boards", "scene", "INTEGER NOT NULL DEFAULT 0");
    AddColumnIfMissing("entries", "replay", "TEXT NOT NULL DEFAULT ''");
    // Boards made before daily boards are none.
    AddColumnIfMissing("boards", "daily_secret", "TEXT NOT NULL DEFAULT ''");
}

// The names are pasted into the SQL unquoted, so pass literals. A NOT NULL `type` must bring a
// non-null default, or SQLite refuses to add the column; existing rows then read as that default.
void SqliteStore::AddColumnIfMissing(const char* table, const char* column, const char* type) {
    sqlite3_stmt* probe = nullptr;
    const std::string select = std::string("SELECT ") + column + " FROM " + table + " LIMIT 0";
    // Compiling is the whole test: an unknown column makes the prepare fail, and the statement is
    // not stepped. That is why a failure here is an answer and doesn't go to Fail.
    bool has = sqlite3_prepare_v2(db_, select.c_str(), -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (!has) Exec((std::string("ALTER TABLE ") + table + " ADD COLUMN " + column + " " + type).c_str());
}

std::vector<BoardCodes> SqliteStore::Boards() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT id, write_code, read_code, scene, daily_secret FROM boards ORDER BY id", -1,
                           &statement, nullptr) != SQLITE_OK)
        Fail("prepare");
    std::vector<BoardCodes> boards;
    int step;
    // Stops on the first result that isn't a row, be it the end or an error; the check after the
    // loop tells them apart, so a partial list is not returned.
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        boards.push_back({sqlite3_column_int64(statement, 0), Column(statement, 1),
                          Column(statement, 2), sqlite3_column_int(statement, 3), Column(statement, 4)});
    // Finalized before the check, so that the statement isn't leaked when Fail throws.
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) Fail("read boards");
    return boards;
}

int64_t SqliteStore::CreateBoard(const std::string& writeCode, const std::string& readCode,
                                 int32_t scene) {
    // Both kinds of board share one insert; a plain board is stored with an empty secret.
    return CreateDailyBoard(writeCode, readCode, {}, scene);
}

int64_t SqliteStore::CreateDailyBoard(const std::string& writeCode, const std::string& readCode,
                                      const std::string& secret, int32_t scene) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO boards (write_code, read_code, scene, daily_secret) VALUES (?, ?, ?, ?)",
                           -1, &statement, nullptr) != SQLITE_OK)
        Fail("prepare");
    sqlite3_bind_text(statement, 1, writeCode.data(), static_cast<int>(writeCode.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, readCode.data(), static_cast<int>(readCode.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 3, scene);
    sqlite3_bind_text(statement, 4, secret.data(), static_cast<int>(secret.size()), SQLITE_TRANSIENT);
    // Both code columns are UNIQUE, so a code already used in the same column fails here and ends
    // in a StoreError.
    int step = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (step != SQLITE_DONE) Fail("create board");
    // boards.id is an INTEGER PRIMARY KEY and so the rowid itself. The value is kept per
    // connection, so inserts made through other connections don't disturb it.
    return sqlite3_last_insert_rowid(db_);
}

// Writes the batch in one transaction: either every add is applied or, on an exception, none. An
// add that doesn't beat the name's best is no error and changes nothing. Say A reaches 100 with
// seq 1 and B 100 with seq 2: A sending 100 again keeps seq 1 and stays ahead, while A reaching
// 120 takes seq 3.
void SqliteStore::AddScores(std::span<const ScoreAdd> adds) {
    // seq orders equal scores by when they were reached; only a better score takes a new one.
    sqlite3_stmt* add = Prepare(
        add_,
        "INSERT INTO entries (board, name, score, tier, text, set_at, seq, replay)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, (SELECT COALESCE(MAX(seq), 0) + 1 FROM entries), ?7)"
        " ON CONFLICT (board, name) DO UPDATE SET score = excluded.score, tier = excluded.tier,"
        "  text = excluded.text, set_at = excluded.set_at, seq = excluded.seq,"
        "  replay = excluded.replay"
        " WHERE excluded.score > entries.score");
    // Only a clash on board and name is turned into an update. The same id on another row still
    // breaks the UNIQUE rule and fails the batch.
    sqlite3_stmt* keep = Prepare(keepReplay_,
                                 "INSERT INTO replays (board, name, id, bytes) VALUES (?1, ?2, ?3, ?4)"
                                 " ON CONFLICT (board, name) DO UPDATE SET id = excluded.id,"
                                 "  bytes = excluded.bytes");
    // Numbers its parameters like the statement above, so the loop can bind board and name to
    // either one.
    sqlite3_stmt* drop = Prepare(dropReplay_, "DELETE FROM replays WHERE board = ?1 AND name = ?2");
    // Same rule as for entries, but the best is kept per day, and seq is counted within
    // daily_entries. Day is ?7 here, where the other insert has the replay id.
    sqlite3_stmt* dailyAdd = Prepare(
        dailyAdd_,
        "INSERT INTO daily_entries (board, name, score, tier, text, set_at, day, seq)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, (SELECT COALESCE(MAX(seq), 0) + 1 FROM daily_entries))"
        " ON CONFLICT (board, day, name) DO UPDATE SET score = excluded.score, tier = excluded.tier,"
        "  text = excluded.text, set_at = excluded.set_at, seq = excluded.seq"
        " WHERE excluded.score > daily_entries.score");
    // The write lock is taken before the first MAX(seq) is read, so no other connection can hand
    // out the same number. It stands outside the try because a failed BEGIN leaves nothing to roll
    // back.
    Exec("BEGIN IMMEDIATE");
    try {
        for (const ScoreAdd& a : adds) {
            // The day alone picks the table; a replay attached to a daily add is not stored.
            if (a.day != kNoDay) {
                AddDaily(dailyAdd, a);
                continue;
            }
            Reset reset{add};
            sqlite3_bind_int64(add, 1, a.board);
            sqlite3_bind_text(add, 2, a.name.data(), static_cast<int>(a.name.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int(add, 3, a.score);
            sqlite3_bind_int(add, 4, a.tier);
            sqlite3_bind_text(add, 5, a.text.data(), static_cast<int>(a.text.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(add, 6, a.unixSeconds);
            // Without a replay the id is stored empty, whatever replayId holds. The reference
            // keeps the temporary string alive for the rest of the iteration, as both statements
            // bind its memory without a copy.
            const std::string& id = a.replay ? a.replayId : std::string();
            sqlite3_bind_text(add, 7, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
            if (sqlite3_step(add) != SQLITE_DONE) Fail("add");
            // Read straight after the add, since the next write replaces the count. With a best of
            // 100, a 90 or another 100 gives 0, and the kept replay stays; 101 gives 1 and goes
            // on. Leaving early still resets the statement.
            if (sqlite3_changes(db_) == 0) continue;  // not better than the name's best
            // The new best's replay replaces the one kept before.
            sqlite3_stmt* replay = a.replay ? keep : drop;
            Reset resetReplay{replay};
            sqlite3_bind_int64(replay, 1, a.board);
            sqlite3_bind_text(replay, 2, a.name.data(), static_cast<int>(a.name.size()), SQLITE_STATIC);
            // The delete has just two parameters, so id and bytes are bound for the insert alone.
            // A better score without a replay removes the old one, which would otherwise belong to
            // a score no longer listed.
            if (a.replay) {
                sqlite3_bind_text(replay, 3, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
                sqlite3_bind_blob64(replay, 4, a.replay->data(), a.replay->size(), SQLITE_STATIC);
            }
            if (sqlite3_step(replay) != SQLITE_DONE) Fail("keep replay");
        }
        Exec("COMMIT");
    } catch (...) {
        // Calls SQLite directly because Exec could throw and hide the first error. A failed
        // rollback is ignored, as SQLite may have ended the transaction itself. The Reset objects
        // have already run by now, during unwinding.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Runs inside the transaction AddScores opened, and a throw here rolls back the whole batch. It
// needn't ask whether the row changed, because no replay follows.
void SqliteStore::AddDaily(sqlite3_stmt* add, const ScoreAdd& a) {
    Reset reset{add};
    sqlite3_bind_int64(add, 1, a.board);
    sqlite3_bind_text(add, 2, a.name.data(), static_cast<int>(a.name.size()), SQLITE_STATIC);
    sqlite3_bind_int(add, 3, a.score);
    sqlite3_bind_int(add, 4, a.tier);
    sqlite3_bind_text(add, 5, a.text.data(), static_cast<int>(a.text.size()), SQLITE_STATIC);
    sqlite3_bind_int64(add, 6, a.unixSeconds);
    sqlite3_bind_int(add, 7, a.day);
    if (sqlite3_step(add) != SQLITE_DONE) Fail("add");
}

// Expects a statement already bound, whose columns are name, score, tier, text, set_at and replay
// in that order. The caller keeps the Reset, so the statement is released even when this throws.
std::vector<Entry> SqliteStore::Entries(sqlite3_stmt* ranking) {
    std::vector<Entry> entries;
    int step;
    while ((step = sqlite3_step(ranking)) == SQLITE_ROW)
        entries.push_back({Column(ranking, 0), sqlite3_column_int(ranking, 1),
                           sqlite3_column_int(ranking, 2), Column(ranking, 3),
                           sqlite3_column_int64(ranking, 4), Column(ranking, 5)});
    if (step != SQLITE_DONE) Fail("ranking");
    return entries;
}

// Best score first, ties by who got there earlier: 120 with seq 9 comes before 100 with seq 3,
// then 100 with seq 5. SQLite takes a negative limit as no limit.
std::vector<Entry> SqliteStore::Ranking(int64_t board, int limit) {
    sqlite3_stmt* ranking = Prepare(ranking_,
                                    "SELECT name, score, tier, text, set_at, replay FROM entries"
                                    " WHERE board = ?1 ORDER BY score DESC, seq LIMIT ?2");
    Reset reset{ranking};
    sqlite3_bind_int64(ranking, 1, board);
    sqlite3_bind_int(ranking, 2, limit);
    return Entries(ranking);
}

std::vector<Entry> SqliteStore::DailyRanking(int64_t board, int32_t day, int limit) {
    // A daily board keeps no replays: its rows' sixth field is empty.
    sqlite3_stmt* ranking = Prepare(dailyRanking_,
                                    "SELECT name, score, tier, text, set_at, '' FROM daily_entries"
                                    " WHERE board = ?1 AND day = ?2 ORDER BY score DESC, seq LIMIT ?3");
    // Declared before the first bind, so the bindings are cleared however the call ends.
    Reset reset{ranking};
    sqlite3_bind_int64(ranking, 1, board);
    sqlite3_bind_int(ranking, 2, day);
    sqlite3_bind_int(ranking, 3, limit);
    return Entries(ranking);
}

// The board is part of the lookup, so an id kept for another board gives nullopt just as an
// unknown one does.
std::optional<std::string> SqliteStore::Replay(int64_t board, const std::string& id) {
    sqlite3_stmt* replay = Prepare(replay_, "SELECT bytes FROM replays WHERE id = ?1 AND board = ?2");
    Reset reset{replay};
    sqlite3_bind_text(replay, 1, id.data(), static_cast<int>(id.size()), SQLITE_STATIC);
    sqlite3_bind_int64(replay, 2, board);
    int step = sqlite3_step(replay);
    if (step == SQLITE_DONE) return std::nullopt;
    if (step != SQLITE_ROW) Fail("replay");
    auto* bytes = static_cast<const char*>(sqlite3_column_blob(replay, 0));
    // SQLite returns a null pointer for an empty blob, hence the stand-by "" with length 0. The
    // bytes are copied into the result before Reset runs, after which SQLite's pointer is no
    // longer valid.
    return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(replay, 0)));
}

}  // namespace board
