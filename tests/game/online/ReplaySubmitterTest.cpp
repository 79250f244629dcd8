// The replay of a new best goes to a board that takes replays: kept first, sent off the main
// thread, sent again at the next menu visit when it did not get through, and a refusal shown
// once with its reason.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/SceneManager.h"
#include "engine/device/Storage.h"
#include "engine/net/HttpRequest.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/modes/GameModes.h"
#include "game/online/DailyChallenge.h"
#include "game/online/OnlineFixture.h"
#include "game/online/ReplaySubmitter.h"

namespace mw::test {
namespace {

// A replay's bytes need not be a game here: the board plays them, not the submitter. These hold
// the bytes a line-based reader would trip on.
const std::vector<uint8_t> kReplay = {'M', 'W', '\n', 'r', 'e', 'p', 'l', 'a', 'y', ' ', '=', ' ', '9', '\n', 0, 0xff};

// One request as the responder saw it, copied so that it can be checked after the call is gone.
struct Sent {
    std::string method, url, body;
};

// Runs the submitter against a board that takes replays. The responder records each request in
// sent and replies with the current answer, so a test steers the board by changing answer between
// submissions and counts uploads by the size of sent.
class ReplaySubmitterTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        // "verified = yes" is what makes this a board that takes replays; without it a submission
        // is turned down.
        UseSettings("url = http://rankings.invalid/lb/\nprivate_code = " + kWriteCode + "\npublic_code = " + kReadCode +
                    "\nprivate_code_speed = " + kWriteCode + "\npublic_code_speed = " + kReadCode +
                    "\nid = Ace Pilot\nverified = yes\n");
        HttpRequest::SetResponder([this](const HttpRequest::Call& call) {
            sent.push_back({call.method, call.url, call.body});
            return answer;
        });
        MainMenu& m = OpenMenu();
        // The id and the tier turn up again as parts of the upload address, so fixed values make
        // that address predictable.
        m.progress.myID = "0123456789abcdef0123456789abcdef";
        m.progress.tier = 3;
        m.CloseTutorialMessage();
    }
    // The responder writes into this fixture's members, so it must be gone before they are.
    void TearDown() override {
        HttpRequest::SetResponder(nullptr);
        OnlineFixture::TearDown();
    }
    // Hands a finished game straight to the submitter, with no game played. The result tells
    // whether the replay was accepted for sending, not whether the board has taken it.
    static bool Submit(int32_t score, GameMode mode = GameMode::Original) {
        return ReplaySubmitter::AfterGame(ModeOf(mode), score, kReplay);
    }
    // Loads the stored state afresh on each call, so the checks see what was kept on disk and not
    // a copy in memory.
    static BoardSubmissions State(int32_t board = 0) { return BoardSubmissions::Load(board, kReadCode); }
    // The menu of the next visit, a few frames on.
    void NextMenuVisit() {
        OpenMenu();
        Frames(3);
    }
    // The key of the pop-up now open, or an empty string when the panel is closed.
    std::string Shown() {
        MainMenu& m = *MainMenu::instance;
        return m.scene.errorMessagePanel->activeSelf() ? m.scene.errorMessageTextLocalizer->key : std::string();
    }

    // The fields are the error text, the body and the HTTP status; the number after OK is the
    // score the board lists.
    HttpRequest::Reply answer{"", "OK 1500", 200};
    std::vector<Sent> sent;
};

// The game claims 1500 but the board answers 1490, and from then on 1490 is the mark to beat: an
// equal score is refused and 1491 goes through. Three uploads are made by then, counting the one
// for the speed board.
TEST_F(ReplaySubmitterTest, ANewBestPostsItsReplayAndOnlyABetterGameGoesAfterIt) {
    answer = {"", "OK 1490", 200};
    ASSERT_TRUE(Submit(1500));
    Frames(2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // The space in "Ace Pilot" travels as a plus sign, and "_desktop" is added to the name.
    EXPECT_EQ(sent[0].url, "http://rankings.invalid/lb/" + kWriteCode +
                               "/replay/0123456789abcdef0123456789abcdef/3/Ace+Pilot_desktop");
    EXPECT_EQ(sent[0].body, std::string(kReplay.begin(), kReplay.end()));
    EXPECT_FALSE(State().pending);
    EXPECT_EQ(State().listed, 1490) << "the board's score is the one the replay made";

    EXPECT_FALSE(Submit(1490)) << "no better than what the board listed";
    EXPECT_TRUE(Submit(1491));
    EXPECT_TRUE(Submit(900, GameMode::Speed)) << "each board has its own best";
    EXPECT_FALSE(Submit(5000, GameMode::Tutorial)) << "a mode without a board";
    Frames(2);
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(ReplaySubmitter::InFlight(), 0);

    // A better game while the one before is on its way goes once that one is answered.
    answer = {"", "OK 1600", 200};
    ASSERT_TRUE(Submit(1600));
    // Accepted but held back: 1600 is the fourth upload, and 1700 becomes the fifth only after the
    // fourth has been answered.
    ASSERT_TRUE(Submit(1700));
    EXPECT_EQ(sent.size(), 4u) << "one on its way at a time";
    Frames(4);
    EXPECT_EQ(sent.size(), 5u);
    EXPECT_FALSE(State().pending);
}

TEST_F(ReplaySubmitterTest, ADailyGameGoesToTheDailyBoardWhoseBestIsTheDays) {
    // Codes of the required lengths, 44 and 24, that differ from the main board's, so an address
    // shows which board a request went to.
    const std::string dailyWrite(44, 'D'), dailyRead(24, 'd');
    UseSettings("url = http://rankings.invalid/lb/\nprivate_code = " + kWriteCode + "\npublic_code = " + kReadCode +
                "\nprivate_code_speed = " + kWriteCode + "\npublic_code_speed = " + kReadCode +
                "\nprivate_code_daily = " + dailyWrite + "\npublic_code_daily = " + dailyRead +
                "\nid = Ace Pilot\nverified = yes\n");
    // Counts only uploads under the daily write code, so a game that also goes to another board
    // does not disturb the numbers.
    auto toDaily = [&] {
        return std::count_if(sent.begin(), sent.end(),
                             [&](const Sent& s) { return s.url.starts_with("http://rankings.invalid/lb/" + dailyWrite); });
    };
    const struct {
        const char* name;
        std::string day;
        int32_t score;
        bool toDailyBoard;
    } games[] = {
        {"the day's first", "2027-01-03", 1500, true},
        {"lower, the same day", "2027-01-03", 1200, false},
        {"lower, the next day", "2027-01-04", 1000, true},
        {"lower again, that day", "2027-01-04", 900, false},
    };
    for (const auto& g : games) {
        SCOPED_TRACE(g.name);
        // Setting the active seed is what marks the next game as a daily challenge.
        daily::Active() = DailySeed{g.day, 42};
        answer = {"", "OK " + std::to_string(g.score), 200};
        const auto before = toDaily();
        Submit(g.score);
        Frames(2);
        EXPECT_EQ(toDaily() - before, g.toDailyBoard ? 1 : 0);
        // The day is stored along with the read code, which ties the listed best to that day. That
        // is why 1000 on the 4th is sent although 1500 was listed on the 3rd, while 900 on the 4th
        // is not.
        EXPECT_EQ(BoardSubmissions::Load(daily::kBoard, dailyRead).readCode, dailyRead + "|" + g.day);
    }
    // Without an active seed the same mode is an ordinary game. Its 5000 beats each daily score
    // above, so only the missing seed can keep it off the daily board.
    daily::Active().reset();
    answer = {"", "OK 5000", 200};
    const auto before = toDaily();
    Submit(5000);
    Frames(2);
    EXPECT_EQ(toDaily(), before) << "a game that is not the daily challenge";
    EXPECT_EQ(State().listed, 5000);
}

// No connection, 503 and 429 are passing troubles: the submission stays pending and goes out at
// the next menu visit. 422 and 403 are final: the submission is dropped and a pop-up gives the
// reason, with separate texts for another build and for a failed check.
TEST_F(ReplaySubmitterTest, AFailureWaitsForTheNextMenuVisitAndARefusalIsShownOnceAndNotSentAgain) {
    const struct {
        const char* what;
        HttpRequest::Reply reply;
        bool waits;          // sent again at the next menu visit
        const char* shown;   // the refusal's pop-up at the menu, once
    } cases[] = {
        {"offline", {"could not connect to rankings.invalid:80", "", 0}, true, ""},
        {"server fault", {"HTTP 503", "the replay could not be checked", 503}, true, ""},
        {"queue full", {"HTTP 429", "too many replays waiting; try again later", 429}, true, ""},
        {"another build", {"HTTP 422", "replay refused: the replay reader refused it: it was recorded by build 0.9.0-abc; this is build 1.0.0-def", 422},
         false, "submit_refused_version"},
        {"edited", {"HTTP 422", "replay refused: the replay diverges from its checksums at frame 120", 422}, false,
         "submit_refused_check"},
        {"stranger's code", {"HTTP 403", "unknown code", 403}, false, "submit_refused"},
    };
    int32_t score = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer = c.reply;
        sent.clear();
        ASSERT_TRUE(Submit(++score));
        Frames(2);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(State().pending.has_value(), c.waits);
        EXPECT_EQ(Shown(), c.shown) << "a refusal comes up at the menu";
        // Closed by hand, so that a pop-up found after the next visit would be a second showing
        // and not this one.
        MainMenu::instance->ErrorMessageOff();

        // The board now accepts, so one more upload means the replay was waiting, and none means
        // it had been given up.
        answer = {"", "OK " + std::to_string(score), 200};
        NextMenuVisit();
        EXPECT_EQ(sent.size(), c.waits ? 2u : 1u);
        EXPECT_EQ(Shown(), "") << "shown once";
        EXPECT_FALSE(State().pending);
        // A refused game must not count as listed, or the player would have to beat a score the
        // board does not have.
        EXPECT_EQ(State().listed, c.waits ? score : 0);
        // Each case starts without stored state. Otherwise "another build" would still find the
        // 103 listed by "queue full" where it expects 0.
        std::filesystem::remove(*Storage::PathOf(BoardSubmissions::FileName(0)));
    }
}

// Loads a game scene first, so the refusal arrives away from the menu. It is stored with the
// board's state, shown at the next menu visit and then cleared, which keeps it from coming up
// again.
TEST_F(ReplaySubmitterTest, ARefusalDuringAGameWaitsForTheMenu) {
    answer = {"HTTP 422", "replay refused: the replay diverges from its checksums at frame 9", 422};
    SceneManager::LoadNow(ModeOf(GameMode::Original).scene);
    Frames(2);
    ASSERT_TRUE(Submit(1500));
    Frames(3);
    EXPECT_EQ(State().refused, "replay refused: the replay diverges from its checksums at frame 9");
    NextMenuVisit();
    EXPECT_EQ(Shown(), "submit_refused_check");
    EXPECT_EQ(State().refused, "");
}

TEST_F(ReplaySubmitterTest, APlainBoardGetsNoReplay) {
    // The same settings as in SetUp, less the "verified" line.
    UseSettings("url = http://rankings.invalid/lb/\nprivate_code = " + kWriteCode + "\npublic_code = " + kReadCode +
                "\nprivate_code_speed = " + kWriteCode + "\npublic_code_speed = " + kReadCode + "\nid = Ace Pilot\n");
    EXPECT_FALSE(Submit(1500));
    Frames(2);
    EXPECT_TRUE(sent.empty());
}

// The stored file breaks off in the middle of its header. The submitter still accepts the game,
// starting from a fresh state, and the unreadable file is kept under its name with ".bad" added.
TEST_F(ReplaySubmitterTest, ADamagedFileIsSetAsideNotDeleted) {
    ASSERT_TRUE(Storage::MakeFolder(BoardSubmissions::kFolder));
    ASSERT_TRUE(Storage::WriteFile(BoardSubmissions::FileName(0), std::string_view("meteorward submissions 1\nboard")));
    EXPECT_TRUE(Submit(1500));
    EXPECT_TRUE(Storage::Exists(BoardSubmissions::FileName(0) + ".bad"));
}

// Encodes a full state and decodes it again. The replay holds line feeds, an equals sign and a
// zero byte, so it survives only if it is read by its length and not line by line.
TEST(BoardSubmissionsFile, KeepsAWaitingReplayByteForByteAndRefusesDamagedFiles) {
    BoardSubmissions s;
    s.readCode = kReadCode;
    s.listed = 77;
    // The header has one line per setting, so only the text before the line feed is kept.
    s.refused = "replay refused: at frame 3\nsecond line";
    s.pending = ReplaySubmission{0, 1500, "abc", 2, "Ace #1_desktop", kReplay};
    const std::vector<uint8_t> bytes = s.Encode();
    std::string why;
    std::optional<BoardSubmissions> back = BoardSubmissions::Decode(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->listed, 77);
    EXPECT_EQ(back->refused, "replay refused: at frame 3") << "one line of the board's words";
    ASSERT_TRUE(back->pending);
    EXPECT_EQ(back->pending->text, "Ace #1_desktop");
    EXPECT_EQ(back->pending->replay, kReplay);

    // The first damaged files are cut from or added to this valid text. One byte fewer or one more
    // must be refused, so the stated replay length has to match exactly what follows the header.
    const std::string text(bytes.begin(), bytes.end());
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"empty", ""},
        {"replay cut short", text.substr(0, text.size() - 1)},
        {"replay too long", text + "x"},
        {"header cut", text.substr(0, 30)},
        {"no board", "meteorward submissions 1\nlisted = 3\n"},
        {"bad score", "meteorward submissions 1\nboard = x\nlisted = -3\n"},
        {"name with a slash", "meteorward submissions 1\nboard = x\nlisted = 0\nscore = 1\nname = a/b\ntier = 0\n"
                              "text = A_desktop\nreplay = 0\n"},
        {"half a submission", "meteorward submissions 1\nboard = x\nlisted = 0\nscore = 1\n"},
    };
    // Decode has to return nothing for each of these. A submission must be complete or absent: a
    // score without the fields that belong to it is refused as well.
    for (const auto& d : damaged) {
        std::vector<uint8_t> b(d.bytes.begin(), d.bytes.end());
        EXPECT_FALSE(BoardSubmissions::Decode(b, why)) << d.what;
    }
}

}  // namespace
}  // namespace mw::test
