// Two server processes on one PostgreSQL database share its verified boards and the replays
// waiting to be played: submissions to either are played by whichever is free, and when one is
// killed in the middle of a check the other plays that replay once its lease runs out. Every
// replay a client was told was listed is listed, once, with the score its replay makes, and no
// job is left in the database.
#include "support/BoardStores.h"
#include "support/RecordedGame.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>

#include <atomic>
#include <fstream>
#include <map>
#include <thread>

namespace board::test {
namespace {

using mw::test::ReadSettings;
using mw::test::ScratchDir;

int64_t CountJobs(const std::string& conninfo) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    PGresult* result = PQexec(conn, "SELECT count(*) FROM jobs");
    int64_t count = PQresultStatus(result) == PGRES_TUPLES_OK ? std::stoll(PQgetvalue(result, 0, 0)) : -1;
    PQclear(result);
    PQfinish(conn);
    return count;
}

TEST(SharedQueueTest, TwoProcessesShareTheReplaysAndOneKilledMidCheckLosesNone) {
    if (PostgresConninfo().empty()) GTEST_SKIP() << "no PostgreSQL cluster (ctest starts one)";
    ScratchDir games;
    const Recorded game = Record(games.path.string(), 1, 7);
    ASSERT_GT(game.score, 0) << "the game did not record and replay a game";
    const std::string conninfo = FreshPostgresConninfo();
    ASSERT_FALSE(conninfo.empty());
    const std::string settings = "store = postgresql\npostgres = " + conninfo +
                                 "\nverified = yes\nverify_workers = 2\nverify_queue = 64\nverify_lease = 2\n";
    ScratchDir dirA, dirB;
    BoardProcess a(dirA.path, settings), b(dirB.path, settings);
    auto codes = ReadSettings(a.NewBoards());
    ASSERT_GT(a.Start(), 0) << a.Log();
    ASSERT_GT(b.Start(), 0) << b.Log();
    const int portA = a.port(), portB = b.port();

    // Four clients on each process, six replays each, every one under a name of its own.
    constexpr int kClients = 8, kEach = 6;
    std::map<std::string, int> status;  // name -> answer status, 0: no answer
    std::map<std::string, std::string> said;
    std::mutex mutex;
    std::atomic<int> answered{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            const bool toA = c % 2 == 0;
            httplib::Client client("127.0.0.1", toA ? portA : portB);
            client.set_read_timeout(90);
            for (int i = 0; i < kEach; ++i) {
                const std::string name = std::string(toA ? "a" : "b") + std::to_string(c) + "-" + std::to_string(i);
                auto result = client.Post(("/lb/" + codes["private_code"] + "/replay/" + name + "/3/Pilot_desktop").c_str(),
                                          game.bytes, "application/octet-stream");
                std::lock_guard lock(mutex);
                status[name] = result ? result->status : 0;
                said[name] = result ? result->body : "";
                ++answered;
            }
        });
    // Killed while one of its checkers plays a replay, once the work is well under way.
    bool killedMidCheck = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp && answered < kClients * kEach) {
        if (answered >= 6 && ChecksAReplay(a.pid())) {
            a.Kill(SIGKILL);
            killedMidCheck = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& t : clients) t.join();
    ASSERT_TRUE(killedMidCheck) << "the first process was never seen checking a replay";

    // Every job ends: played, answered or swept, whatever its submitter's fate.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (CountJobs(conninfo) != 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(CountJobs(conninfo), 0) << "jobs were left behind\n" << b.Log();

    httplib::Client reader("127.0.0.1", portB);
    auto ranking = reader.Get(("/lb/" + codes["public_code"] + "/pipe/").c_str());
    ASSERT_TRUE(ranking);
    std::map<std::string, int> listed;  // name -> how often
    std::istringstream lines(ranking->body);
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(0, line.find('|'));
        ++listed[name];
        EXPECT_EQ(line.find(name + "|" + std::to_string(game.score) + "|3|Pilot_desktop|"), 0u) << line;
        EXPECT_EQ(status.count(name), 1u) << "listed but never sent: " << line;
    }
    int unanswered = 0;
    for (const auto& [name, code] : status) {
        EXPECT_LE(listed[name], 1) << name;
        if (code == 200) {
            EXPECT_EQ(said[name], "OK " + std::to_string(game.score)) << name;
            EXPECT_EQ(listed[name], 1) << name << " was answered OK but is not listed";
        } else {
            // Only the killed process's clients go without an answer; the survivor answers all.
            EXPECT_EQ(code, 0) << name << ": " << said[name];
            EXPECT_EQ(name[0], 'a') << name << " went unanswered";
            ++unanswered;
        }
    }
    EXPECT_GE(unanswered, 1);
    // The replay the killed process was playing was played again by the survivor.
    EXPECT_NE(b.Log().find("taken again"), std::string::npos) << b.Log();
}

}  // namespace
}  // namespace board::test
