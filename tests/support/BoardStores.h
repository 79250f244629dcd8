// The two stores under test: SQLite in a scratch folder, PostgreSQL on the cluster ctest starts.
#pragma once

#include "board/Config.h"
#include "board/Server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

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

// Server settings for `kind`, with SQLite's file in `dir`.
inline std::string StoreSettings(StoreKind kind, const std::string& dir) {
    if (kind == StoreKind::Sqlite) return "store = sqlite\nsqlite_path = " + dir + "/board.sqlite3\n";
    return "store = postgresql\npostgres = " + PostgresConninfo() + "\n";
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
