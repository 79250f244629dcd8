// The server executable on loopback, on each store: answers, persistence, concurrent adds, logs.
#include "support/BoardStores.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

namespace board::test {
namespace {

using mw::test::BoardProcess;
using mw::test::ReadSettings;
using mw::test::ScratchDir;

// Runs the server executable as a child process and talks to it over HTTP, once for each store
// kind. The fixture makes the boards, keeps their codes from the printed settings and then starts
// the server; the tests add scores and read the ranking back as text through one GET helper. Some
// tests kill the process and start it again on the same directory and settings, so what they read
// afterwards must come from the store. A Reply with status 0 stands for no HTTP answer at all.
struct Reply {
    int status = 0;
    std::string body;
};

class ServerTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_POSTGRES(GetParam());
        server = std::make_unique<BoardProcess>(dir.path, StoreSettings(GetParam(), dir.path));
        // The boards are made before Start, so the server finds both in its store when it comes
        // up.
        codes = ReadSettings(server->NewBoards());
        ASSERT_EQ(codes.count("private_code_speed"), 1u);
        EXPECT_EQ(codes.count("verified"), 0u) << "a plain board's game would submit replays it refuses";
        ASSERT_GT(server->Start(), 0) << server->Log();
    }
    // The port is read anew for each call, because tests restart the server. A failed request
    // gives status 0, so a dead server fails the comparison with 200 instead of crashing the test.
    Reply Get(const std::string& path) {
        httplib::Client client("127.0.0.1", server->port());
        client.set_connection_timeout(5);
        client.set_read_timeout(5);
        auto result = client.Get(("/lb/" + path).c_str());
        return result ? Reply{result->status, result->body} : Reply{};
    }
    Reply AddScore(const std::string& name, int score, const std::string& code = {}) {
        return Get((code.empty() ? codes["private_code"] : code) + "/add/" + name + "/" +
                   std::to_string(score) + "/2/Pilot+X_desktop");
    }
    std::string Pipe() { return Get(codes["public_code"] + "/pipe/").body; }

    // Declared before server and so destroyed after it: the process is let go before the directory
    // it was given.
    ScratchDir dir;
    std::unique_ptr<BoardProcess> server;
    std::map<std::string, std::string> codes;
};

TEST_P(ServerTest, ServesTwoBoardsAndRefusesStrangersWithoutLoggingCodes) {
    EXPECT_EQ(Get("").status, 200);
    EXPECT_EQ(AddScore("alpha", 1500).status, 200);
    EXPECT_EQ(AddScore("beta", 900, codes["private_code_speed"]).status, 200);
    EXPECT_EQ(AddScore("alpha", 700).status, 200);

    std::string pipe = Pipe();
    EXPECT_EQ(pipe.rfind("alpha|1500|2|Pilot+X_desktop|", 0), 0u) << pipe;
    // One line: alpha's 700 neither replaced nor joined its 1500, and beta went to the other
    // board.
    EXPECT_EQ(std::count(pipe.begin(), pipe.end(), '\n'), 1);
    EXPECT_EQ(Get(codes["public_code_speed"] + "/pipe/").body.rfind("beta|900|2|", 0), 0u);

    // It has the 44 characters of a write code, so the lookup refuses it and not the form check,
    // as the log line sought below confirms.
    std::string stranger(44, 'Q');
    EXPECT_EQ(AddScore("alpha", 5, stranger).status, 403);
    EXPECT_EQ(Get(std::string(24, 'a') + "/pipe/").status, 403);
    EXPECT_EQ(Get(codes["private_code"] + "/add/alpha/1/7/x").status, 400);
    // Unescaped, "%0A" would put a line feed in the name and break its entry in two in the
    // line-based ranking.
    EXPECT_EQ(Get(codes["private_code"] + "/add/al%0Apha/1/0/x").status, 400);

    // A board made while the server runs is found on its first request.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    auto later = ReadSettings(server->NewBoards());
    EXPECT_EQ(AddScore("gamma", 3, later["private_code"]).status, 200);

    server->Kill(SIGTERM);
    std::string log = server->Log();
    EXPECT_NE(log.find("refused 403: unknown code"), std::string::npos) << log;
    for (const auto& [key, value] : codes) {
        // Other settings are passed over: their values are no secret and could rightly turn up in
        // the log.
        if (key.find("code") == std::string::npos) continue;
        EXPECT_EQ(log.find(value), std::string::npos) << key;
    }
    EXPECT_EQ(log.find(stranger), std::string::npos);
}

TEST_P(ServerTest, AnsweredAddsSurviveAKillAndARestart) {
    for (int i = 0; i < 20; ++i) ASSERT_EQ(AddScore("p" + std::to_string(i), i).status, 200);
    // SIGKILL leaves the process no chance to write anything out, so an add has to be stored
    // before it is answered with 200.
    server->Kill(SIGKILL);
    ASSERT_GT(server->Start(), 0) << server->Log();
    std::string pipe = Pipe();
    EXPECT_EQ(std::count(pipe.begin(), pipe.end(), '\n'), 20) << pipe;
    EXPECT_EQ(pipe.rfind("p19|19|", 0), 0u);

    EXPECT_EQ(AddScore("p0", 100).status, 200);
    server->Kill(SIGTERM);
    ASSERT_GT(server->Start(), 0) << server->Log();
    EXPECT_EQ(Pipe().rfind("p0|100|", 0), 0u);
}

TEST_P(ServerTest, ConcurrentAddsFromEightThreadsAreAllKept) {
    constexpr int kThreads = 8, kEach = 40;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", server->port());
            client.set_connection_timeout(5);
            client.set_read_timeout(10);
            client.set_keep_alive(true);
            for (int i = 0; i < kEach; ++i) {
                // Every thread also races on one shared name; its best score must win.
                for (std::string name : {"t" + std::to_string(t) + "n" + std::to_string(i),
                                         std::string("shared")}) {
                    std::string path = "/lb/" + codes["private_code"] + "/add/" + name + "/" +
                                       std::to_string(t * 1000 + i) + "/0/x";
                    auto result = client.Get(path.c_str());
                    if (!result || result->status != 200) ++failures;
                }
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    std::string pipe = Pipe();
    // The 8 * 40 names of the threads' own and the shared one make 321 lines. The shared name's
    // best comes from thread 7 in its round 39: 7 * 1000 + 39 = 7039.
    EXPECT_EQ(std::count(pipe.begin(), pipe.end(), '\n'), kThreads * kEach + 1);
    EXPECT_NE(pipe.find("shared|7039|"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgresql), StoreName);

}  // namespace
}  // namespace board::test
