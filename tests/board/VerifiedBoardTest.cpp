// A verified board: scores come only from replays the server plays itself, with the game's own
// simulation in a sandboxed process; forged adds, edited replays and replays of another build or
// mode are refused with their reason, and a flood of replays is turned away instead of queued.
#include "support/BoardStores.h"
#include "support/RecordedGame.h"
#include "support/ReplayReseal.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <atomic>
#include <fstream>
#include <thread>

namespace board::test {
namespace {

using mw::test::BoardProcess;
using mw::test::ReadSettings;
using mw::test::Reseal;
using mw::test::ScratchDir;

// Runs a server whose boards take replays instead of claimed scores, on each store kind. The games
// are recorded once for the suite; each test then gets its own directory, boards and server
// process, posts replay bytes with a private code and reads the ranking with the public one. The
// score in an answer and in the ranking must equal the one found when the game was recorded, since
// the client sends none. One worker and a queue of one keep the server easy to fill, which the
// flood test relies on.
class VerifiedBoardTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // Recording plays whole games, so it is done once and shared by the tests. A failed recording
    // is not caught here but in SetUp, which demands scores above 0. The second argument picks the
    // mode: 1 for the original game, 2 for the speed one.
    static void SetUpTestSuite() {
        games = new ScratchDir;
        original = Record(games->path.string(), 1, 7);
        speed = Record(games->path.string(), 2, 5);
    }
    static void TearDownTestSuite() { delete games; }

    void SetUp() override {
        SKIP_WITHOUT_POSTGRES(GetParam());
        ASSERT_GT(original.score, 0) << "the game did not record and replay an original-mode game";
        ASSERT_GT(speed.score, 0);
        server = std::make_unique<BoardProcess>(
            dir.path, StoreSettings(GetParam(), dir.path, true) + "verified = yes\nverify_workers = 1\nverify_queue = 1\n");
        codes = ReadSettings(server->NewBoards());
        ASSERT_EQ(codes.count("private_code_speed"), 1u);
        EXPECT_EQ(codes["verified"], "yes") << "the game's settings do not say the board takes replays";
        ASSERT_GT(server->Start(), 0) << server->Log();
    }
    // The path carries name, tier and text but no score. The answer comes after the replay has
    // been played, hence the long read timeout. The result is empty when no answer came, so
    // callers test it before they look inside.
    httplib::Result Post(const std::string& code, const std::string& name, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(30);
        return client.Post(("/lb/" + code + "/replay/" + name + "/3/Pilot_desktop").c_str(), body,
                           "application/octet-stream");
    }
    httplib::Result Get(const std::string& path) {
        httplib::Client client("127.0.0.1", server->port());
        return client.Get(("/lb/" + path).c_str());
    }

    // A pointer, so that the directory is made when the suite starts and removed when it ends, not
    // during static initialization and exit.
    static ScratchDir* games;
    // Shared by all tests of the suite: a test that needs altered bytes works on a copy.
    static Recorded original, speed;
    ScratchDir dir;
    std::unique_ptr<BoardProcess> server;
    std::map<std::string, std::string> codes;
};

ScratchDir* VerifiedBoardTest::games = nullptr;
Recorded VerifiedBoardTest::original, VerifiedBoardTest::speed;

TEST_P(VerifiedBoardTest, ListsTheScoreItsReplayMakesAndRefusesAClaimedOne) {
    // A well-formed add with the highest score and tier the parser takes, so the refusal comes
    // from the kind of board and not from the arguments.
    auto forged = Get(codes["private_code"] + "/add/cheat/2147483647/6/x");
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 403);
    EXPECT_EQ(forged->body, "this board takes replays");

    auto added = Post(codes["private_code"], "ace", original.bytes);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 200) << added->body;
    EXPECT_EQ(added->body, "OK " + std::to_string(original.score));
    auto fast = Post(codes["private_code_speed"], "ace", speed.bytes);
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->body, "OK " + std::to_string(speed.score));

    auto ranking = Get(codes["public_code"] + "/pipe/");
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->body.rfind("ace|" + std::to_string(original.score) + "|3|Pilot_desktop|", 0), 0u)
        << ranking->body;
    // One line: the forged name is absent, and the speed board's "ace" is kept on its own board.
    EXPECT_EQ(std::count(ranking->body.begin(), ranking->body.end(), '\n'), 1);
}

TEST_P(VerifiedBoardTest, RefusesEachBadReplayWithItsReasonAndListsNothing) {
    std::string flipped = original.bytes;
    // Flips one bit and, unlike the two edits below, does not reseal the file.
    flipped[flipped.size() / 2] ^= 0x20;
    // The build's version follows the magic, the format and its length byte.
    std::string otherBuild = original.bytes;
    ASSERT_EQ(otherBuild.substr(0, 8), "MWREPLAY");
    // Index 10 is 8 bytes of magic, one of format and one of length. The digit is swapped for one
    // it surely is not, so the version differs whatever the build.
    otherBuild[10] = otherBuild[10] == '1' ? '2' : '1';
    Reseal(otherBuild);
    // The last checksum of the game's state sits just before the check sum of the file.
    std::string editedState = original.bytes;
    // Resealed, this file gets past the reader, and the fault comes to light when the game is
    // played and its state compared. That is why the expected reason names a divergence at a frame
    // and not the reader.
    editedState[editedState.size() - 8] ^= 0x01;
    Reseal(editedState);
    // An empty body is a malformed request (400), while bytes that are no valid replay are refused
    // as content (422). The size case is one byte over 4 MiB: 4194304 + 1. The stranger's case
    // sends a good replay, so its code alone causes the 403.
    const struct Case {
        const char* name;
        std::string code;
        std::string body;
        int status;
        const char* says;
    } cases[] = {
        {"a byte changed", codes["private_code"], flipped, 422, "replay refused: the replay reader refused it"},
        {"another build's", codes["private_code"], otherBuild, 422, "replay refused: the replay reader refused it"},
        {"a checksum of its play edited", codes["private_code"], editedState, 422,
         "replay refused: the replay diverges from its checksums at frame"},
        {"the other mode's", codes["private_code"], speed.bytes, 422, "this board takes scene 1"},
        {"no replay at all", codes["private_code"], "", 400, "the replay is missing"},
        {"not a replay", codes["private_code"], "hello", 422, "replay refused: the replay reader refused it"},
        {"over the size bound", codes["private_code"], std::string((4u << 20) + 1, 'x'), 413, "too large"},
        {"a stranger's code", std::string(44, 'Q'), original.bytes, 403, "unknown code"},
    };
    for (const Case& c : cases) {
        auto result = Post(c.code, "edited", c.body);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, c.status) << c.name << ": " << result->body;
        // Searched for and not compared whole, since a message may go on, as the divergence one
        // does with its frame.
        EXPECT_NE(result->body.find(c.says), std::string::npos) << c.name << ": " << result->body;
    }
    auto ranking = Get(codes["public_code"] + "/pipe/");
    ASSERT_TRUE(ranking);
    // The cases post under one name, "edited", so a single replay listed by mistake would show up
    // here.
    EXPECT_EQ(ranking->body, "");
}

TEST_P(VerifiedBoardTest, AFloodOfReplaysIsTurnedAwayWhileReadsGoOn) {
    std::atomic<int> accepted{0}, turnedAway{0}, other{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < 8; ++i)
        clients.emplace_back([&, i] {
            auto result = Post(codes["private_code"], "p" + std::to_string(i), original.bytes);
            // No answer counts as status 0 and lands in other, so a dropped connection fails the
            // test as much as an unexpected status does.
            int status = result ? result->status : 0;
            (status == 200 ? accepted : status == 429 ? turnedAway : other)++;
        });
    // Asked while the eight posts are under way: a busy checker must not hold up other requests.
    auto health = Get("");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(other.load(), 0);
    EXPECT_GE(accepted.load(), 1);
    // With one replay being played and one waiting, eight posts at once overfill the server. How
    // many get in depends on timing, so both counts have just a lower bound.
    EXPECT_GE(turnedAway.load(), 1);
    auto ranking = Get(codes["public_code"] + "/pipe/");
    ASSERT_TRUE(ranking);
    // The names p0 to p7 differ, so each accepted replay makes a line of its own and a refused one
    // makes none.
    EXPECT_EQ(std::count(ranking->body.begin(), ranking->body.end(), '\n'), accepted.load());
}

TEST_P(VerifiedBoardTest, ServesTheKeptReplayOfEachListedScoreToItsReadCodeOnly) {
    auto added = Post(codes["private_code"], "ace", original.bytes);
    ASSERT_TRUE(added);
    ASSERT_EQ(added->status, 200) << added->body;
    auto ranking = Get(codes["public_code"] + "/pipe/");
    ASSERT_TRUE(ranking);
    // name|score|tier|text|time|replay
    const std::string line = ranking->body.substr(0, ranking->body.find('\n'));
    // Five bars separate six fields, and the id is what follows the last one. The count holds
    // because the parser refuses a bar in names and texts.
    ASSERT_EQ(std::count(line.begin(), line.end(), '|'), 5) << line;
    const std::string id = line.substr(line.rfind('|') + 1);
    ASSERT_EQ(id.size(), 32u) << line;
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;

    auto served = Get(codes["public_code"] + "/replay/" + id);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->get_header_value("Content-Type"), "application/octet-stream");
    // Compared inside EXPECT_TRUE so that a failure prints the message and not two binary files.
    EXPECT_TRUE(served->body == original.bytes) << "the served replay is not the one submitted";

    // The other board's code gets the same 404 as an unknown id, so the status does not tell that
    // the replay exists elsewhere. A code no board has is refused with 403 even though the id is
    // real.
    const struct Case {
        const char* name;
        std::string path;
        int status;
    } cases[] = {
        {"the other board's read code", codes["public_code_speed"] + "/replay/" + id, 404},
        {"an unknown id", codes["public_code"] + "/replay/" + std::string(32, '0'), 404},
        {"an id of another form", codes["public_code"] + "/replay/" + id.substr(1), 404},
        {"a stranger's read code", std::string(24, 'a') + "/replay/" + id, 403},
    };
    for (const Case& c : cases) {
        auto result = Get(c.path);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, c.status) << c.name << ": " << result->body;
        EXPECT_EQ(result->body.find("MWREPLAY"), std::string::npos) << c.name;
    }
}

// A replay whose check the stop ended says nothing of the replay: a server fault, never a refusal.
// On PostgreSQL it stays queued, and the next process on the database lists it.
TEST_P(VerifiedBoardTest, AStopInTheMiddleOfACheckAnswers503AndNeverARefusal) {
    // A long game, so the stop surely lands while it is checked (about 3 s here; the sanitizer
    // build plays several times slower, and a long game there would pass the checker's limits).
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kSeconds = 400;
#else
    constexpr int kSeconds = 2000;
#endif
    const Recorded longGame = Record(dir.path.string(), 1, 7, kSeconds);
    ASSERT_GT(longGame.score, 0);
    // Written by the client thread and read after the join, so neither variable needs a lock.
    // Status stays 0 if no answer comes.
    int status = 0;
    std::string said;
    std::thread client([&] {
        if (auto result = Post(codes["private_code"], "ace", longGame.bytes)) {
            status = result->status;
            said = result->body;
        }
    });
    bool seen = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The assignment sits in the condition, so seen keeps the last poll's result whichever way the
    // loop ends: a check was observed, or 20 seconds went by.
    while (!(seen = ChecksAReplay(server->pid())) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (seen) EXPECT_TRUE(server->EndsWithin(SIGTERM, std::chrono::seconds(5)));
    // Joined before the assertion on seen: a fatal assertion returns from the test, and destroying
    // a thread that is still joinable would end the whole program.
    client.join();
    ASSERT_TRUE(seen) << "the server never played the replay";
    EXPECT_EQ(status, 503) << said;
    // The rest needs a queue that outlives the process, so the SQLite run ends with the 503.
    if (GetParam() != StoreKind::Postgresql) return;
    ASSERT_GT(server->Start(), 0) << server->Log();
    std::string listed;
    // Waits up to 600 * 50 ms = 30 s for the restarted server to play the queued replay. Nobody
    // posts it again, so a listed entry can come from the queue alone.
    for (int i = 0; i < 600 && listed.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        auto ranking = Get(codes["public_code"] + "/pipe/");
        if (ranking) listed = ranking->body;
    }
    EXPECT_EQ(listed.rfind("ace|" + std::to_string(longGame.score) + "|", 0), 0u) << listed;
}

INSTANTIATE_TEST_SUITE_P(Stores, VerifiedBoardTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgresql), StoreName);

}  // namespace
}  // namespace board::test
