// The two stores under test: SQLite in a scratch folder, PostgreSQL on the cluster ctest starts.
#pragma once

#include "board/Config.h"
#include "board/Server.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "support/BoardProcess.h"

namespace board::test {

enum class StoreKind { Sqlite, Postgresql };

inline void PrintTo(StoreKind kind, std::ostream* os) {
    *os << (kind == StoreKind::Sqlite ? "SQLite" : "PostgreSQL");
}

inline std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgresql";
}

// The PostgreSQL connection string, or empty when no cluster was started (a run by hand).
inline std::string PostgresConninfo() {
    const char* file = std::getenv("METEORWARD_TEST_PG_FILE");
    if (!file) return {};
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// A new empty database on the test cluster, for tests whose servers must share nothing with
// other tests running at once (the verification queue is the whole database's); its connection
// string, or empty when it cannot be made.
inline std::string FreshPostgresConninfo() {
    const std::string base = PostgresConninfo();
    static int made = 0;
    const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++made) + "_" +
                             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000);
    PGconn* conn = PQconnectdb(base.c_str());
    bool ok = false;
    // Databases made at the same moment from one template may collide: tried again.
    for (int attempt = 0; attempt < 20 && !ok && PQstatus(conn) == CONNECTION_OK; ++attempt) {
        PGresult* result = PQexec(conn, ("CREATE DATABASE " + name).c_str());
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    PQfinish(conn);
    return ok ? base + " dbname=" + name : std::string();
}

// Server settings for `kind`, with SQLite's file in `dir`; `ownDatabase`: on a database of its own.
inline std::string StoreSettings(StoreKind kind, const std::string& dir, bool ownDatabase = false) {
    if (kind == StoreKind::Sqlite) return "store = sqlite\nsqlite_path = " + dir + "/board.sqlite3\n";
    return "store = postgresql\npostgres = " + (ownDatabase ? FreshPostgresConninfo() : PostgresConninfo()) + "\n";
}

inline Config StoreConfig(StoreKind kind, const std::string& dir) {
    std::string error;
    std::optional<Config> config = ParseConfig(StoreSettings(kind, dir), error);
    EXPECT_TRUE(config) << error;
    return config.value_or(Config{});
}

#define SKIP_WITHOUT_POSTGRES(kind)                                                      \
    if ((kind) == ::board::test::StoreKind::Postgresql &&                                \
        ::board::test::PostgresConninfo().empty()) {                                     \
        GTEST_SKIP() << "no PostgreSQL cluster (ctest starts one)";                      \
    }                                                                                    \
    static_assert(true)

}  // namespace board::test
