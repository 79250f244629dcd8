// The daily board: every client and every server process on one store gives the same seed for a
// UTC day, the seed changes with the day, only games of an open day's seed are listed (on that
// day), each day's ranking starts empty and past days stay readable.
#include "support/BoardStores.h"
#include "support/RecordedGame.h"

#include "board/Codes.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>

#include <algorithm>
#include <filesystem>

namespace board::test {
namespace {

using mw::test::BoardProcess;
using mw::test::ReadSettings;
using mw::test::ScratchDir;

// A database of its own on the test cluster, dropped after the test: a verified server's checkers
// take the replays queued by any process on their database, other tests' servers' too.
struct OwnDatabase {
    std::string name = "daily_" + NewReadCode();
    bool made = Run("CREATE DATABASE " + name);
    ~OwnDatabase() {
        if (made) Run("DROP DATABASE " + name + " WITH (FORCE)");
    }
    std::string Settings() const { return "store = postgresql\npostgres = " + PostgresConninfo() + " dbname=" + name + "\n"; }
    static bool Run(const std::string& sql) {
        PGconn* conn = PQconnectdb(PostgresConninfo().c_str());
        PGresult* result = PQexec(conn, sql.c_str());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        PQfinish(conn);
        return ok;
    }
};

struct Said {
    int status = 0;
    std::string body;
};

class DailyBoardTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_POSTGRES(GetParam());
        if (GetParam() == StoreKind::Postgresql) {
            database = std::make_unique<OwnDatabase>();
            ASSERT_TRUE(database->made);
        }
        store = database ? database->Settings() : StoreSettings(GetParam(), dir.path.string());
        BoardProcess maker(dir.path, store);
        codes = ReadSettings(maker.NewBoards());
        ASSERT_EQ(codes.count("public_code_daily"), 1u);
        ASSERT_EQ(codes.count("private_code_daily"), 1u);
    }

    // A server of the store (a process of its own, with no `verified` setting unless `extra` says
    // so) whose clock stands at `utc` when it starts.
    BoardProcess& ServerAt(const std::string& utc, const std::string& extra = {}) {
        const std::filesystem::path folder = dir.path / ("server" + std::to_string(servers.size()));
        std::filesystem::create_directories(folder);
        auto& server = servers.emplace_back(std::make_unique<BoardProcess>(folder, store + extra + "clock = " + utc + "\n"));
        EXPECT_GT(server->Start(), 0) << server->Log();
        return *server;
    }
    static Said Get(BoardProcess& server, const std::string& path) {
        httplib::Client client("127.0.0.1", server.port());
        auto result = client.Get(("/lb/" + path).c_str());
        return result ? Said{result->status, result->body} : Said{};
    }
    Said Post(BoardProcess& server, const std::string& name, const std::string& replay) {
        httplib::Client client("127.0.0.1", server.port());
        client.set_read_timeout(30);
        auto result = client.Post(("/lb/" + codes["private_code_daily"] + "/replay/" + name + "/3/Pilot_desktop").c_str(),
                                  replay, "application/octet-stream");
        return result ? Said{result->status, result->body} : Said{};
    }
    Said Seed(BoardProcess& server) { return Get(server, codes["public_code_daily"] + "/seed/"); }
    Said Day(BoardProcess& server, const std::string& day = {}) {
        return Get(server, codes["public_code_daily"] + "/pipe/" + day);
    }
    // The seed of a "YYYY-MM-DD|SEED" answer.
    static uint64_t SeedOf(const Said& said) { return std::stoull(said.body.substr(said.body.find('|') + 1)); }
    // A game of the original mode on `seed`.
    Recorded Game(uint64_t seed, int scene = 1) {
        Recorded game = Record(dir.path.string(), scene, seed, 30);
        EXPECT_GE(game.score, 0) << "the game did not record and replay a game on seed " << seed;
        return game;
    }

    ScratchDir dir;
    std::unique_ptr<OwnDatabase> database;
    std::string store;
    std::map<std::string, std::string> codes;
    std::vector<std::unique_ptr<BoardProcess>> servers;
};

TEST_P(DailyBoardTest, EveryClientAndProcessOfADayGetsItsSeedAndTheSeedChangesWithTheDay) {
    std::filesystem::create_directories(dir.path / "maker");
    const std::string otherBoard = ReadSettings(BoardProcess(dir.path / "maker", store).NewBoards())["public_code_daily"];
    BoardProcess& morning = ServerAt("2027-01-03T00:00:00Z");
    BoardProcess& evening = ServerAt("2027-01-03T23:59:00Z");
    const Said first = Seed(morning), again = Seed(morning), other = Seed(evening);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.body.rfind("2027-01-03|", 0), 0u) << first.body;
    EXPECT_EQ(first.body.find_first_not_of("0123456789", 11), std::string::npos) << first.body;
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(other.body, first.body) << "another server process on the same store";

    BoardProcess& tomorrow = ServerAt("2027-01-04T00:00:00Z");
    const Said next = Seed(tomorrow);
    EXPECT_EQ(next.body.rfind("2027-01-04|", 0), 0u) << next.body;
    EXPECT_NE(SeedOf(next), SeedOf(first));

    // Another daily board has seeds of its own; the other boards have none.
    const Said otherBoards = Get(morning, otherBoard + "/seed/");
    EXPECT_EQ(otherBoards.body.rfind("2027-01-03|", 0), 0u) << otherBoards.body;
    EXPECT_NE(SeedOf(otherBoards), SeedOf(first));
    EXPECT_EQ(Get(morning, codes["public_code"] + "/seed/").status, 404);
    EXPECT_EQ(Get(morning, codes["public_code"] + "/pipe/2027-01-03").status, 404);
}

TEST_P(DailyBoardTest, ListsAGameOfTheDaysSeedOnItsDayAndRefusesAnyOther) {
    BoardProcess& noon = ServerAt("2027-01-03T12:00:00Z");
    const uint64_t seed = SeedOf(Seed(noon));
    const Recorded ofTheDay = Game(seed), ofAnotherSeed = Game(seed + 1), speedMode = Game(seed, 2);

    const Said listed = Post(noon, "ace", ofTheDay.bytes);
    EXPECT_EQ(listed.status, 200) << listed.body;
    EXPECT_EQ(listed.body, "OK " + std::to_string(ofTheDay.score));
    const struct Refused {
        const char* name;
        Said said;
        int status;
        const char* says;
    } refused[] = {
        {"another seed's game", Post(noon, "cheat", ofAnotherSeed.bytes), 422,
         "replay refused: the replay is not of the day's seed"},
        {"a speed-mode game on the day's seed", Post(noon, "cheat", speedMode.bytes), 422, "this board takes scene 1"},
        {"a plain add", Get(noon, codes["private_code_daily"] + "/add/cheat/99999/6/Pilot_desktop"), 403,
         "this board takes replays"},
    };
    for (const Refused& r : refused) {
        EXPECT_EQ(r.said.status, r.status) << r.name << ": " << r.said.body;
        EXPECT_NE(r.said.body.find(r.says), std::string::npos) << r.name << ": " << r.said.body;
    }

    const std::string line = "ace|" + std::to_string(ofTheDay.score) + "|3|Pilot_desktop|2027-01-03T12:";
    const Said today = Day(noon);
    EXPECT_EQ(today.body.rfind(line, 0), 0u) << today.body;
    EXPECT_EQ(std::count(today.body.begin(), today.body.end(), '\n'), 1) << today.body;
    EXPECT_EQ(Day(noon, "2027-01-03").body, today.body);
    EXPECT_EQ(Day(noon, "2027-01-02").body, "");

    // The next day starts empty, yesterday stays readable, and yesterday's seed is closed, on a
    // verified server too (whose other boards' replays on PostgreSQL wait in the database).
    BoardProcess& nextNoon = ServerAt("2027-01-04T12:00:00Z", "verified = yes\n");
    EXPECT_EQ(Day(nextNoon).body, "");
    EXPECT_EQ(Day(nextNoon, "2027-01-03").body, today.body);
    const Said late = Post(nextNoon, "late", ofTheDay.bytes);
    EXPECT_EQ(late.status, 422) << late.body;
    EXPECT_EQ(Day(nextNoon, "2027-01-03").body, today.body);
}

TEST_P(DailyBoardTest, AGameBegunBeforeMidnightIsListedOnItsOwnDayForHalfAnHour) {
    const uint64_t seed = SeedOf(Seed(ServerAt("2027-01-03T23:50:00Z")));
    const Recorded game = Game(seed);

    BoardProcess& justAfter = ServerAt("2027-01-04T00:10:00Z");
    const Said listed = Post(justAfter, "owl", game.bytes);
    EXPECT_EQ(listed.status, 200) << listed.body;
    EXPECT_EQ(Day(justAfter).body, "") << "listed on the new day";
    EXPECT_EQ(Day(justAfter, "2027-01-03").body.rfind("owl|" + std::to_string(game.score) + "|", 0), 0u);

    BoardProcess& tooLate = ServerAt("2027-01-04T00:31:00Z");
    const Said refused = Post(tooLate, "lark", game.bytes);
    EXPECT_EQ(refused.status, 422) << refused.body;
    EXPECT_EQ(refused.body, "replay refused: the replay is not of the day's seed");
    EXPECT_EQ(Day(tooLate, "2027-01-03").body.find("lark"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stores, DailyBoardTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgresql),
                         StoreName);

}  // namespace
}  // namespace board::test
