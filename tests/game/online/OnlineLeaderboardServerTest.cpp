// The world rankings against the real leaderboard server, started on a free loopback port.
#include <gtest/gtest.h>

#include "app/AutoplayBackend.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/online/OnlineFixture.h"
#include "support/BoardProcess.h"
#include "support/GameEnder.h"

namespace mw::test {
namespace {

class OnlineLeaderboardServerTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        server = std::make_unique<BoardProcess>(scratch.path, "");
        settings = server->NewBoards("http://127.0.0.1:0/lb/");
        ASSERT_GT(server->Start(), 0) << server->Log();
        // The boards were made for a port not yet known; the server's real one goes in.
        size_t at = settings.find("127.0.0.1:0/");
        ASSERT_NE(at, std::string::npos);
        settings.replace(at, 12, "127.0.0.1:" + std::to_string(server->port()) + "/");
        codes = ReadSettings(settings);
    }
    void TearDown() override {
        OnlineFixture::TearDown();
        server.reset();
    }
    void Use(const std::string& id) {
        std::string text = settings;
        text.replace(text.find("id = Pilot"), 10, "id = " + id);
        UseSettings(text);
    }
    // Adds straight to the server, as another player would.
    void AddOther(const std::string& name, int score, int tier, const std::string& text) {
        auto r = HttpRequest::Get(server->BaseUrl() + codes["private_code"] + "/add/" + name + "/" +
                                  std::to_string(score) + "/" + std::to_string(tier) + "/" + text);
        ASSERT_TRUE(WaitWall([&] { return r->isDone(); }, 10));
        ASSERT_EQ(r->error(), "");
    }
    bool Downloaded(bool speed) {
        return FramesUntil([&] {
            Object* loading = speed ? Board().loadingMessage_speed : Board().loadingMessage;
            return ActiveRows(speed) == 100 || (!loading->activeSelf() && ActiveRows(speed) > 0);
        });
    }
    void ExpectNoSecretLogged(const LogCapture& log) {
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find("http://"), std::string::npos) << line;
            for (const auto& [key, value] : codes) {
                if (key.find("code") == std::string::npos) continue;
                EXPECT_EQ(line.find(value), std::string::npos) << line;
            }
        }
    }

    ScratchDir scratch;
    std::unique_ptr<BoardProcess> server;
    std::string settings;
    std::map<std::string, std::string> codes;
};

TEST_F(OnlineLeaderboardServerTest, UploadsBothBestScoresAndShowsThemBackWithTheSpace) {
    LogCapture log;
    Use("Ace Pilot");
    ASSERT_TRUE(OpenRankings([](MainMenu& m) {
        m.progress.myID = "0123456789abcdef0123456789abcdef";
        m.progress.originalScores = {1500, 900, 100};
        m.progress.speedScores = {42, 0, 0};
        m.progress.tier = 3;
    }));
    ASSERT_TRUE(FramesUntil([&] { return log.Count("Upload Successful") == 2; })) << server->Log();

    Board().OpenOriginalLeaderBoard();
    ASSERT_TRUE(Downloaded(false));
    EXPECT_EQ(ActiveRows(false), 100);
    EXPECT_EQ(Row(false, 0).rankText->text, "1");
    EXPECT_EQ(Row(false, 0).usernameText->text, "Ace Pilot_desktop");
    EXPECT_EQ(Row(false, 0).scoreText->text, "1,500");
    EXPECT_EQ(Row(false, 0).tierImage->sprite, "tier_3");
    EXPECT_EQ(Row(false, 1).usernameText->text, "");
    EXPECT_FALSE(Row(false, 1).tierImage->object().activeSelf());
    EXPECT_FALSE(Board().loadingMessage->activeSelf());

    Board().OpenSpeedLeaderBoard();
    ASSERT_TRUE(Downloaded(true));
    EXPECT_EQ(Row(true, 0).scoreText->text, "42");
    EXPECT_EQ(Row(true, 99).rankText->text, "100");
    ExpectNoSecretLogged(log);
}

TEST_F(OnlineLeaderboardServerTest, ShowsTheFirstHundredOf120AndAnEmptyBoardAsHundredEmptyRanks) {
    for (int i = 0; i < 120; ++i) AddOther("p" + std::to_string(i), 1000 + i, i % 7, "P+" + std::to_string(i));
    LogCapture log;
    Use("");  // no display name: nothing is uploaded, the boards can still be read
    ASSERT_TRUE(OpenRankings([](MainMenu& m) { m.progress.originalScores = {5000, 0, 0}; }));

    Board().OpenOriginalLeaderBoard();
    Board().OpenSpeedLeaderBoard();
    ASSERT_TRUE(Downloaded(false));
    ASSERT_TRUE(Downloaded(true));
    EXPECT_EQ(log.Count("Upload"), 0);
    EXPECT_EQ(ActiveRows(false), 100);
    EXPECT_EQ(Row(false, 0).scoreText->text, "1,119");
    EXPECT_EQ(Row(false, 0).usernameText->text, "P 119");
    EXPECT_EQ(Row(false, 99).rankText->text, "100");
    EXPECT_EQ(Row(false, 99).scoreText->text, "1,020");
    EXPECT_EQ(Row(false, 0).rankText->color, (Color{1.f, 0.92f, 0.016f, 1}));
    EXPECT_EQ(Row(false, 1).rankText->color, Color::White());
    EXPECT_EQ(Row(false, 2).rankText->color, (Color{0.9f, 0.7f, 0.3f, 1}));

    EXPECT_EQ(ActiveRows(true), 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Row(true, i).rankText->text, std::to_string(i + 1));
        EXPECT_EQ(Row(true, i).usernameText->text, "");
        EXPECT_EQ(Row(true, i).scoreText->text, "");
        EXPECT_FALSE(Row(true, i).tierImage->object().activeSelf());
    }
    ExpectNoSecretLogged(log);
}

// A mode never played has no score to put in the ranking.
TEST_F(OnlineLeaderboardServerTest, AModeNeverPlayedIsNotUploaded) {
    LogCapture log;
    Use("Ace");
    ASSERT_TRUE(OpenRankings([](MainMenu& m) {
        m.progress.myID = "0123456789abcdef0123456789abcdef";
        m.progress.originalScores = {1500, 0, 0};
    }));
    ASSERT_TRUE(FramesUntil([&] { return log.Count("Upload Successful") == 1; })) << server->Log();
    Frames(30);
    EXPECT_EQ(log.Count("Upload"), 1);
    Board().OpenSpeedLeaderBoard();
    ASSERT_TRUE(Downloaded(true));
    EXPECT_EQ(Row(true, 0).scoreText->text, "") << "no speed score of 0 in the ranking";
}

struct RefusedName {
    const char* name;
    std::string id;
    const char* key;
};

void PrintTo(const RefusedName& c, std::ostream* os) { *os << c.name; }

class NamesTheServerRefuses : public OnlineLeaderboardServerTest,
                              public ::testing::WithParamInterface<RefusedName> {};

// The game checks the name by the server's own rule before sending it: nothing goes up, the
// rankings stay readable, and the pop-up says why.
TEST_P(NamesTheServerRefuses, AreNotSentAndThePlayerIsToldWhy) {
    LogCapture log;
    Use(GetParam().id);
    ASSERT_TRUE(OpenRankings([](MainMenu& m) {
        m.progress.myID = "0123456789abcdef0123456789abcdef";
        m.progress.originalScores = {1500, 0, 0};
        m.progress.speedScores = {40, 0, 0};
    }));
    Frames(30);
    EXPECT_EQ(log.Count("Upload"), 0);
    EXPECT_EQ(log.Count("Error"), 0);
    EXPECT_TRUE(MainMenu::instance->scene.errorMessagePanel->activeSelf());
    EXPECT_EQ(MainMenu::instance->scene.errorMessageTextLocalizer->key, GetParam().key);
    MainMenu::instance->ErrorMessageOff();
    Board().OpenOriginalLeaderBoard();
    ASSERT_TRUE(Downloaded(false));
    EXPECT_EQ(Row(false, 0).scoreText->text, "");

    // What the game would have sent is what the server refuses.
    auto r = HttpRequest::Get(server->BaseUrl() + codes["private_code"] + "/add/x/1/0/" +
                              HttpRequest::EscapeURL(GetParam().id + "_desktop"));
    ASSERT_TRUE(WaitWall([&] { return r->isDone(); }, 10));
    EXPECT_EQ(r->status(), 400);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NamesTheServerRefuses,
    ::testing::Values(RefusedName{"C1Control", "Ace\xC2\x85Pilot", "upload_refused_control"},
                      RefusedName{"BrokenUtf8", "Ace\xFF", "upload_refused_utf8"},
                      RefusedName{"DirectionOverride", "\xE2\x80\xAEtoliP", "upload_refused_direction"},
                      RefusedName{"OnlyInvisible", "\xE2\x80\x8B\xE3\x85\xA4", "upload_refused_invisible"},
                      RefusedName{"Bar", "a|b", "upload_refused_bar"},
                      RefusedName{"TooLong", std::string(33, 'n'), "upload_refused_long"}),
    [](const ::testing::TestParamInfo<RefusedName>& info) { return std::string(info.param.name); });

// A menu session of the autoplay bot opens the pop-up and both boards after each game, so the
// best score of the game just played reaches the server.
TEST_F(OnlineLeaderboardServerTest, AMenuSessionUploadsAfterEachGame) {
    Use("Bot");
    LogCapture log;
    Log::SetQuiet(true);
    runtime.reset();
    Runtime::ResetAll();
    AutoplayBackend bot(backend);
    runtime = std::make_unique<Runtime>(bot);
    // The runtime drives the bot: it goes first, however the test ends.
    struct EndRuntime {
        std::unique_ptr<Runtime>& runtime;
        ~EndRuntime() { runtime.reset(); }
    } endRuntime{runtime};
    RegisterScenes();
    SceneManager::LoadNow(0);
    int menuVisits = 0, uploads = 0;
    int32_t uploadedBest = -1;
    // The first game of a new player may be the tutorial, which has no score of its own.
    // The bot plays the original mode only, so a visit after a scored game uploads that one score
    // (a mode never played is not uploaded).
    int scoredUploads = 0;
    // The bot holds an original-mode game for many minutes: the planet falls here 60 s into each.
    GameEnder endOriginalGames(60);
    while (Time::time < 900 && scoredUploads < 1) {
        int before = SceneManager::activeIndex();
        runtime->Frame();
        endOriginalGames();
        if (before != 0 && SceneManager::activeIndex() == 0) ++menuVisits;
        if (log.Count("Upload Successful") != uploads) {
            scoredUploads += log.Count("Upload Successful") - uploads;
            uploads = log.Count("Upload Successful");
            uploadedBest = MainMenu::instance->progress.originalScores[0];
            if (uploadedBest <= 0) scoredUploads = 0;
        }
    }
    Log::SetQuiet(false);
    ASSERT_GE(menuVisits, 1);
    ASSERT_GE(uploads, 1);
    EXPECT_EQ(log.Count("Error"), 0);
    auto pipe = HttpRequest::Get(server->BaseUrl() + codes["public_code"] + "/pipe/");
    ASSERT_TRUE(WaitWall([&] { return pipe->isDone(); }, 10));
    EXPECT_GT(uploadedBest, 0) << "a game's best score was uploaded on the visit after it";
    EXPECT_EQ(pipe->text().rfind(MainMenu::instance->progress.myID + "|" + std::to_string(uploadedBest) + "|", 0),
              0u)
        << pipe->text();
    EXPECT_NE(pipe->text().find("|Bot_desktop|"), std::string::npos);
}

}  // namespace
}  // namespace mw::test
