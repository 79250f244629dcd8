// The rankings of a board that keeps the replays it played: those rows carry the verified mark and
// a Watch button, which downloads the replay and watches it, or tells why it cannot.
#include <gtest/gtest.h>

#include <map>

#include "engine/Runtime.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/modes/GameModes.h"
#include "game/online/OnlineFixture.h"
#include "game/replay/ReplaySession.h"
#include "support/FolderHashes.h"
#include "support/ReplayBytes.h"

namespace mw::test {
namespace {

// Thirty-two lower-case hex digits, the form a row's sixth field must have to count as a replay
// id.
const std::string kKept = "0123456789abcdef0123456789abcdef";

// Opens the rankings on a scripted server. A request ending in "/pipe/" gets a fixed list of three
// rows, and any other request gets whatever the test has put in replay, so a test sets replay
// before it presses Watch.
class RankingWatchTest : public OnlineFixture {
protected:
    // The responder has to be in place before the rankings open, or the list would be asked for
    // without it. The frames then run until the list is in, so tests start with filled rows.
    void SetUp() override {
        OnlineFixture::SetUp();
        UseFakeServer(8);
        HttpRequest::SetResponder([this](const HttpRequest::Call& call) {
            urls.push_back(call.url);
            // The rows cover the three cases: a replay id, an empty sixth field, and no sixth
            // field.
            if (call.url.ends_with("/pipe/"))
                return HttpRequest::Reply{"", "a|900|3|Ace_desktop|1|" + kKept + "\nb|800|2|Plain_desktop|1|\n"
                                              "c|700|1|Old_desktop|1\n"};
            return replay;
        });
        ASSERT_TRUE(OpenRankings());
        Board().OpenOriginalLeaderBoard();
        ASSERT_TRUE(FramesUntil([] { return Board().downloadEnded(0); }));
        Frames(1);
    }
    // The responder holds this fixture's pointer, so it is removed before anything is taken down.
    void TearDown() override {
        HttpRequest::SetResponder(nullptr);
        ReplaySession::Reset();
        OnlineFixture::TearDown();
    }
    // Gives the localisation key of the open pop-up, or an empty string when none is open, so
    // checks do not depend on the language.
    std::string Shown() {
        MainMenu& m = *MainMenu::instance;
        return m.scene.errorMessagePanel->activeSelf() ? m.scene.errorMessageTextLocalizer->key : std::string();
    }

    HttpRequest::Reply replay;
    // The requested addresses in order; back() is the latest one.
    std::vector<std::string> urls;
};

// The mark and the button go together: both on for row 0, both off for rows 1 and 2. Row 3 lies
// past the end of the list.
TEST_F(RankingWatchTest, OnlyRowsWithAKeptReplayShowTheMarkAndWatch) {
    const bool verified[] = {true, false, false};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Row(false, i).verifiedMark->activeSelf(), verified[i]) << i;
        EXPECT_EQ(Row(false, i).watchButton->activeSelf(), verified[i]) << i;
    }
    EXPECT_FALSE(Row(false, 3).watchButton->activeSelf()) << "an empty row";
}

// The folder's hashes are taken before the press and compared at the end, so a file that was
// added, changed or left behind would show. The request carries the bytes themselves with an empty
// path.
TEST_F(RankingWatchTest, WatchDownloadsTheReplayAndWatchesItWithoutWritingAFile) {
    const std::vector<uint8_t> bytes = ReplayBytes(ModeOf(GameMode::Original).scene, 5);
    // Built from iterators, because a replay may hold zero bytes that would end a C string early.
    replay = {"", std::string(bytes.begin(), bytes.end()), 200};
    const auto before = FolderHashes(dir);
    Press("RankingWatchButton");
    Frames(2);
    // The download uses the board's read code, so watching does not need the write code.
    EXPECT_EQ(urls.back(), "http://127.0.0.1:8/lb/" + kReadCode + "/replay/" + kKept);
    const std::optional<ReplaySession::WatchRequest> request = ReplaySession::TakeWatchRequest();
    ASSERT_TRUE(request) << "the watch is asked for";
    EXPECT_EQ(request->bytes, bytes);
    EXPECT_EQ(request->path, "");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(FolderHashes(dir), before);
}

// A 200 answer still has to pass the replay reader and belong to this board's mode; if not, it is
// refused. A 404 has its own message, and an answer without a status counts as a network error.
TEST_F(RankingWatchTest, ADownloadThatFailsOrAReplayTheReaderRefusesIsToldAndNotWatched) {
    std::vector<uint8_t> damaged = ReplayBytes(ModeOf(GameMode::Original).scene, 5);
    // Flips a single bit in the middle, leaving length and beginning intact.
    damaged[damaged.size() / 2] ^= 0x40;
    // An undamaged replay, wrong only because it comes from the speed mode while the original
    // board is open.
    const std::vector<uint8_t> speed = ReplayBytes(ModeOf(GameMode::Speed).scene, 5);
    const struct {
        const char* what;
        HttpRequest::Reply reply;
        const char* shown;
    } cases[] = {
        {"not a replay", {"", "<html>hello</html>", 200}, "watch_refused"},
        {"damaged", {"", std::string(damaged.begin(), damaged.end()), 200}, "watch_refused"},
        {"another mode's game", {"", std::string(speed.begin(), speed.end()), 200}, "watch_refused"},
        {"gone from the board", {"HTTP 404", "no such replay", 404}, "watch_missing"},
        {"offline", {"could not connect to 127.0.0.1:8", "", 0}, "network_error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        replay = c.reply;
        // Closes the pop-up of the case before; otherwise its key could pass for this case's
        // result.
        MainMenu::instance->ErrorMessageOff();
        Press("RankingWatchButton");
        Frames(2);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_FALSE(ReplaySession::TakeWatchRequest());
        // The download must count as over after a failure too.
        EXPECT_FALSE(Board().watchDownloading());
    }
}

}  // namespace
}  // namespace mw::test
