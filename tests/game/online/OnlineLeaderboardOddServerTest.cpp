// The world rankings against servers that misbehave: errors, silence, floods and garbage, and
// requests whose pop-up goes away before they end.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>

#include "engine/Log.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/online/OnlineFixture.h"

namespace mw::test {
namespace {

using namespace std::chrono_literals;

// SlowRanking and NeverAnswers hold requests until Release(): the first holds only the ranking
// download and answers adds at once, the second holds both.
enum class Behaviour { Ranking, SlowRanking, Status400, Status500, NeverAnswers, TenMegabytes, Garbage };

// A loopback server that answers the base address (the reachability check) and does `behaviour`
// for adds and rankings.
class OddServer {
public:
    // The handler runs on the server's own threads while the test reads the counters and sets
    // `release_`, so these are atomic. The port is bound before the listening thread starts, so it
    // is known to the test, and the constructor returns only once the server is running.
    explicit OddServer(Behaviour behaviour) : behaviour_(behaviour) {
        server_.set_tcp_nodelay(true);
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
            bool pipe = req.path.find("/pipe/") != std::string::npos;
            bool add = req.path.find("/add/") != std::string::npos;
            (pipe ? pipes : add ? adds : checks)++;
            // The reachability check is answered well under every behaviour; otherwise the pop-up
            // would not open and the adds and rankings would never be reached.
            if (!pipe && !add) return res.set_content("ok", "text/plain");
            switch (behaviour_) {
            case Behaviour::Ranking:
                return res.set_content(pipe ? "id|1500|2|First+Pilot_desktop\n" : "OK", "text/plain");
            case Behaviour::SlowRanking:
                while (pipe && !release_) std::this_thread::sleep_for(2ms);
                return res.set_content(pipe ? "id|1500|2|First+Pilot_desktop\n" : "OK", "text/plain");
            case Behaviour::Status400:
                res.status = 400;
                return res.set_content(pipe ? "bad" : "text holds a control character", "text/plain");
            case Behaviour::Status500:
                res.status = 500;
                return res.set_content("boom", "text/plain");
            case Behaviour::NeverAnswers:
                while (!release_) std::this_thread::sleep_for(2ms);
                // Once released this is an ordinary 200 answer, so a held add then counts as a
                // successful upload.
                return res.set_content("late", "text/plain");
            case Behaviour::TenMegabytes:
                // 10u << 20 is 10,485,760 bytes, sent for adds as well as for rankings.
                return res.set_content(std::string(10u << 20, pipe ? 'x' : 'y'), "text/plain");
            case Behaviour::Garbage:
                // Three lines are usable: a, whose extra fields are ignored, and e and f, whose
                // tiers are out of range. The others have too few fields, a score or tier that is
                // no number, or a score too large for 32 bits.
                return res.set_content(
                    "a|100|2|Good+One|extra|fields\r\n\nshort|1|2\nb|x|1|NaN\nc|5|nine|x\n"
                    "d|99999999999|1|Big\n|||\ne|7|9|Tier+Nine\nf|8|-1|Negative\n\x01\x02|\n",
                    "text/plain");
            }
        });
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~OddServer() {
        // Must come before stop() and join(): a handler still sleeping in its loop would keep the
        // listening thread from ending.
        release_ = true;
        server_.stop();
        thread_.join();
    }
    // Passing false makes the server hold requests again, for a test that needs a second held
    // round.
    void Release(bool on = true) { release_ = on; }

    int port = 0;
    std::atomic<int> checks{0}, adds{0}, pipes{0};

private:
    Behaviour behaviour_;
    std::atomic<bool> release_{false};
    httplib::Server server_;
    std::thread thread_;
};

class OnlineLeaderboardOddServerTest : public OnlineFixture {
protected:
    // Gives the player an ID and a score above 0 in both modes, so each opening of the pop-up
    // sends two adds. `timeout` is in seconds, as text for the settings.
    bool OpenWith(OddServer& server, const std::string& timeout = "5") {
        UseFakeServer(server.port, "Pilot", timeout);
        return OpenRankings([](MainMenu& m) {
            m.progress.myID = "0123456789abcdef0123456789abcdef";
            m.progress.originalScores[0] = 700;
            m.progress.speedScores[0] = 40;
        });
    }
};

struct OddCase {
    const char* name;
    Behaviour behaviour;
    const char* uploadError;    // what follows "Error uploading: "
    const char* downloadError;  // what follows "Error downloading: "
};

// Lets a failing case be printed by its name instead of as raw bytes.
void PrintTo(const OddCase& c, std::ostream* os) { *os << c.name; }

class OddAnswers : public OnlineLeaderboardOddServerTest,
                   public ::testing::WithParamInterface<OddCase> {};

// Every failure is logged as an error, never as a success; the board stays empty with its
// loading message, and the frame loop never waits for the network.
TEST_P(OddAnswers, AreErrorsAndTheBoardStaysEmpty) {
    OddServer server(GetParam().behaviour);
    // Starts before the pop-up opens, since the uploads begin with the opening and their errors
    // could be logged early.
    LogCapture log;
    // The silent server is given up on after 3 s; a frame that waited for it would take that long.
    ASSERT_TRUE(OpenWith(server, "3"));
    Board().OpenOriginalLeaderBoard();

    auto start = std::chrono::steady_clock::now();
    Frames(30);
    // Half of the 3 s timeout: 30 frames take far less unless one of them blocks on a request.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms) << "frames waited for the network";

    const std::string upload = std::string("Error uploading: ") + GetParam().uploadError;
    const std::string download = std::string("Error downloading: ") + GetParam().downloadError;
    // Two upload errors, one for each mode's score, and one for the single board opened. The 15 s
    // limit leaves room for the 3 s timeout.
    ASSERT_TRUE(FramesUntil([&] { return log.Count(upload) == 2 && log.Contains(download); }, 15))
        << (log.lines().empty() ? "" : log.lines().back());
    EXPECT_EQ(log.Count("Upload Successful"), 0);
    EXPECT_TRUE(Board().loadingMessage->activeSelf());
    EXPECT_EQ(ActiveRows(false), 0);
    // The write code is part of the settings used for the requests, so an error that quoted the
    // address of an add would give it away.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find(kWriteCode), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, OddAnswers,
    ::testing::Values(OddCase{"Status500", Behaviour::Status500, "HTTP 500", "HTTP 500"},
                      OddCase{"NeverAnswers", Behaviour::NeverAnswers, "timed out", "timed out"},
                      OddCase{"TenMegabytes", Behaviour::TenMegabytes, "response larger than",
                              "response larger than"}),
    [](const ::testing::TestParamInfo<OddCase>& info) { return std::string(info.param.name); });

TEST_F(OnlineLeaderboardOddServerTest, GarbageLinesAreSkippedAndOddTiersShowTierZero) {
    OddServer server(Behaviour::Garbage);
    ASSERT_TRUE(OpenWith(server));
    Board().OpenOriginalLeaderBoard();
    // All 100 rows become active although three lines are usable; the rest are empty ranks, which
    // is why the fourth name below is "".
    ASSERT_TRUE(FramesUntil([&] { return ActiveRows(false) == 100; }));
    const char* names[] = {"Good One", "Tier Nine", "Negative", ""};
    const char* tiers[] = {"tier_2", "tier_0", "tier_0"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Row(false, i).usernameText->text, names[i]) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Row(false, i).tierImage->sprite, tiers[i]) << i;
    // An odd tier costs the line only its tier picture: the score of 7 is still shown.
    EXPECT_EQ(Row(false, 1).scoreText->text, "7");
}

TEST_F(OnlineLeaderboardOddServerTest, ABoardDownloadsOnceAcrossCloseAndReopen) {
    OddServer server(Behaviour::Ranking);
    ASSERT_TRUE(OpenWith(server));
    Board().OpenOriginalLeaderBoard();
    ASSERT_TRUE(FramesUntil([&] { return ActiveRows(false) == 100; }));
    EXPECT_EQ(Row(false, 0).usernameText->text, "First Pilot_desktop");
    Board().CloseOriginalLeaderBoard();
    Board().OpenOriginalLeaderBoard();
    MainMenu::instance->CloseOnlineLeaderBoardMainPanel();
    ASSERT_TRUE(PressWorldRanking());
    Board().OpenOriginalLeaderBoard();
    // Two openings of the pop-up with two scores each make 4 adds. Waiting for them shows that the
    // second opening has reached the server before the downloads are counted.
    ASSERT_TRUE(FramesUntil([&] { return server.adds == 4; }));
    // Time for a second download, if one were started, to reach the server and be counted.
    Frames(30);
    EXPECT_EQ(server.pipes.load(), 1);
    EXPECT_EQ(ActiveRows(false), 100) << "the rows are built once";
    EXPECT_TRUE(Board().originalLeaderBoard->activeSelf());
    EXPECT_EQ(server.adds.load(), 4) << "both scores go up at every opening";
}

// The board's rows sit under it, so while it is hidden none is active in the hierarchy: the rows
// must still be taken one after another.
TEST_F(OnlineLeaderboardOddServerTest, ABoardClosedDuringItsDownloadFillsAllItsRows) {
    OddServer server(Behaviour::SlowRanking);
    ASSERT_TRUE(OpenWith(server));
    Board().OpenOriginalLeaderBoard();
    // The board is closed only when the server already holds the download, so the close surely
    // falls in the middle of it. WaitWall runs no frames meanwhile.
    ASSERT_TRUE(WaitWall([&] { return server.pipes == 1; }, 5));
    Board().CloseOriginalLeaderBoard();
    server.Release();
    // The rows are filled while the board is hidden, so the end of the download is asked for
    // directly instead of counting visible rows.
    ASSERT_TRUE(FramesUntil([&] { return Board().downloadEnded(0); }));
    Frames(2);
    Board().OpenOriginalLeaderBoard();
    Frames(2);
    EXPECT_EQ(ActiveRows(false), 100);
    EXPECT_EQ(Row(false, 0).usernameText->text, "First Pilot_desktop");
    // Ranks 1 to 100 in order show that no row was taken twice; a row used again would leave
    // another with the wrong rank.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Row(false, i).rankText->text, std::to_string(i + 1)) << i;
    EXPECT_EQ(server.pipes.load(), 1);
}

// A refusal is the service saying no to what was sent, not a network failure: the player is told.
TEST_F(OnlineLeaderboardOddServerTest, ARefusedUploadTellsThePlayer) {
    OddServer server(Behaviour::Status400);
    LogCapture log;
    ASSERT_TRUE(OpenWith(server));
    // Both scores are refused, so the error is logged twice before the message to the player is
    // checked.
    ASSERT_TRUE(FramesUntil([&] { return log.Count("Error uploading: HTTP 400") == 2; }));
    Frames(2);
    EXPECT_TRUE(MainMenu::instance->scene.errorMessagePanel->activeSelf());
    EXPECT_EQ(MainMenu::instance->scene.errorMessageTextLocalizer->key, "upload_refused");
    EXPECT_TRUE(log.Contains("World ranking: the leaderboard refused the score"));
}

TEST_F(OnlineLeaderboardOddServerTest, ARequestWhosePopUpOrSceneIsGoneIsDropped) {
    OddServer server(Behaviour::NeverAnswers);
    LogCapture log;
    ASSERT_TRUE(OpenWith(server));
    Board().OpenOriginalLeaderBoard();
    // Closing before the request arrives would not test a download in flight, so the test waits
    // for the server to have it.
    ASSERT_TRUE(WaitWall([&] { return server.pipes == 1; }, 5));
    MainMenu::instance->CloseOnlineLeaderBoardMainPanel();
    Frames(5);
    server.Release();
    // The workers finish without any frame being run; their answers are handled only by the frames
    // of the next wait.
    ASSERT_TRUE(WaitWall([] { return HttpRequest::RunningWorkers() == 0; }, 10));
    // The uploads belong to the menu scene and still end; the download belonged to the pop-up.
    ASSERT_TRUE(FramesUntil([&] { return log.Count("Upload Successful") == 2; }));
    EXPECT_EQ(log.Count("Error"), 0);
    EXPECT_EQ(ActiveRows(false), 0) << "nothing was delivered into the closed pop-up";

    // The dropped download never ended, so the next opening downloads again.
    server.Release(false);
    ASSERT_TRUE(PressWorldRanking());
    Board().OpenOriginalLeaderBoard();
    ASSERT_TRUE(FramesUntil([&] { return server.pipes == 2; }));
    // Leaving the scene with requests in flight drops them too.
    log.Clear();
    // Loads the menu scene afresh, which ends the scene that owned the new uploads. The log was
    // cleared first, so the two earlier successes are not counted.
    SceneManager::LoadNow(0);
    Frames(3);
    // The search text is case-sensitive in effect: "Upload" finds the successes, and failures,
    // which read "Error uploading", are looked for separately.
    EXPECT_EQ(log.Count("Upload"), 0);
    EXPECT_EQ(log.Count("Error"), 0);
}

TEST_F(OnlineLeaderboardOddServerTest, NoSettingsOrNoAnswerShowsNetworkError) {
    LogCapture log;
    // No settings have been given at this point, so the pop-up must stay shut and the network
    // message show instead.
    EXPECT_FALSE(OpenRankings());
    EXPECT_TRUE(MainMenu::instance->scene.errorMessagePanel->activeSelf());
    EXPECT_EQ(MainMenu::instance->scene.errorMessageTextLocalizer->key, "network_error");

    int closed;
    {
        OddServer gone(Behaviour::Ranking);
        // The server is destroyed at the end of this block, which leaves a port that was just free
        // and that nobody listens on.
        closed = gone.port;
    }
    UseFakeServer(closed);
    // The menu is already open, so only the button is pressed; that also dismisses the first error
    // message, and the wait cannot end on the old one.
    EXPECT_FALSE(PressWorldRanking());
    EXPECT_EQ(MainMenu::instance->scene.errorMessageTextLocalizer->key, "network_error");
    EXPECT_TRUE(log.Contains("World ranking: no answer from the leaderboard service"));
    // The scores are sent only after the reachability check succeeds, so a dead service brings no
    // upload lines.
    EXPECT_EQ(log.Count("Upload"), 0);
}

}  // namespace
}  // namespace mw::test
