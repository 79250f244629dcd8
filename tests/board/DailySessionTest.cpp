// The bot's menu sessions on the daily challenge against the real server: Daily starts the
// original mode on the board's seed for the day, and without a daily board to ask (none in the
// settings, none answering) the menu says why and no game starts.
#include "support/BoardStores.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>

namespace board::test {
namespace {

using mw::test::BoardProcess;
using mw::test::ReadSettings;
using mw::test::ScratchDir;
using mw::test::ToolRun;

// A field of the game's result line ("seed" in "result scene=1 seed=42 ...").
std::string Field(const std::string& out, const std::string& key) {
    // Starts from the last result line in the output, so the fields of an earlier one are passed
    // over; without such a line the answer is empty.
    const size_t line = out.rfind("result scene=");
    if (line == std::string::npos) return {};
    // The space before and the "=" after make the key match as a whole name; "scene" is found too,
    // since a space follows "result".
    const size_t at = out.find(" " + key + "=", line);
    if (at == std::string::npos) return {};
    // Skips the space, the key and the "=": in "result scene=1 seed=42" the match for "seed" is at
    // 14, so the value starts at 14 + 4 + 2 = 20.
    const size_t from = at + key.size() + 2;
    // A value that ends the text has no space or newline after it; the length is then huge and
    // substr stops at the end.
    return out.substr(from, out.find_first_of(" \n", from) - from);
}

// Goes on behind the inserted text, so a `to` that contains `from` is not replaced again. `from`
// must not be empty, as an empty string is found at any position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class DailySessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<BoardProcess>(dir.path, StoreSettings(StoreKind::Sqlite, dir.path.string()) +
                                                              "clock = 2027-01-03T12:00:00Z\n");
        // The boards are made before the server has a port, so the settings first carry port 0;
        // the real one is put in after Start.
        settings = server->NewBoards("http://127.0.0.1:0/lb/");
        ASSERT_GT(server->Start(), 0) << server->Log();
        ReplaceAll(settings, "127.0.0.1:0/", "127.0.0.1:" + std::to_string(server->port()) + "/");
        codes = ReadSettings(settings);
        ASSERT_EQ(codes.count("public_code_daily"), 1u) << settings;
    }
    std::string Path(const std::string& name) const { return (dir.path / name).string(); }
    // A bot session that presses Daily in the menu, with these online settings; its log and result
    // line, and the last game it recorded in `record`.
    ToolRun Session(const std::string& ini, const std::string& record, double gameSeconds) const {
        // The stream is a temporary that closes at the end of this statement, so the settings are
        // on disk before the game starts. Opening it also clears what an earlier session left
        // there.
        std::ofstream(Path("online.ini")) << ini;
        // The braces send both output streams of the game into `out`, where the tests look for the
        // menu's words.
        return BoardProcess::Shell("{ " + std::string(METEORWARD_GAME_EXE) + " --headless --data-dir '" +
                                   Path("player") + "' --online '" + Path("online.ini") +
                                   "' --scene 0 --autoplay --bot-daily --bot-lets-go 20 --game-seconds " +
                                   std::to_string(gameSeconds) + " --record '" + record + "' 2>&1; }");
    }
    // The whole "YYYY-MM-DD|SEED" answer, or an empty string when the request fails or is refused.
    std::string Seed() const {
        httplib::Client client("127.0.0.1", server->port());
        auto answer = client.Get(("/lb/" + codes.at("public_code_daily") + "/seed/").c_str());
        return answer && answer->status == 200 ? answer->body : std::string{};
    }

    // Declared first and so destroyed last: the server object goes before the folder that holds
    // its store.
    ScratchDir dir;
    std::unique_ptr<BoardProcess> server;
    std::string settings;
    std::map<std::string, std::string> codes;
};

TEST_F(DailySessionTest, DailyPlaysTheOriginalModeOnTheBoardsSeedOfTheDay) {
    const std::string day = Seed();
    // The date and the bar take 11 characters, so substr(11) below is the bare seed.
    ASSERT_EQ(day.rfind("2027-01-03|", 0), 0u) << day;
    const std::string record = Path("daily.replay");
    const ToolRun session = Session(settings, record, 1200);
    ASSERT_EQ(session.exitCode, 0) << session.out;
    EXPECT_NE(session.out.find("Daily: 2027-01-03, seed " + day.substr(11)), std::string::npos) << session.out;
    ASSERT_TRUE(std::filesystem::exists(record)) << session.out;

    // Plays the recording in another data folder and without online settings, so scene and seed
    // are checked on the replayed game, not just on what the menu printed.
    const ToolRun replayed = BoardProcess::Shell(std::string(METEORWARD_GAME_EXE) + " --headless --data-dir '" +
                                                 Path("again") + "' --replay '" + record + "'");
    EXPECT_EQ(Field(replayed.out, "scene"), "1") << replayed.out;
    EXPECT_EQ(Field(replayed.out, "seed"), day.substr(11)) << replayed.out;
    EXPECT_EQ(Field(replayed.out, "replay"), "ok") << replayed.out;
}

TEST_F(DailySessionTest, WithoutADailyBoardToAskTheMenuSaysWhyAndNoGameStarts) {
    std::string noDailyBoard;
    // Copies the settings without the lines that hold "_daily", which drops both daily codes and
    // keeps the other boards. A last line without a newline makes `end` npos, and `from` then
    // jumps to the end of the text.
    for (size_t from = 0; from < settings.size();) {
        const size_t end = settings.find('\n', from);
        const std::string line = settings.substr(from, end - from);
        if (line.find("_daily") == std::string::npos) noDailyBoard += line + "\n";
        from = end == std::string::npos ? settings.size() : end + 1;
    }
    std::string unanswered = settings;
    // Keeps the daily codes but points them at port 1, where no board is expected to listen, so
    // the menu has a board to ask and gets no answer.
    ReplaceAll(unanswered, "127.0.0.1:" + std::to_string(server->port()) + "/", "127.0.0.1:1/");
    const struct {
        const char* name;
        std::string ini;
        const char* says;
    } cases[] = {
        {"no daily board in the settings", noDailyBoard, "Daily: these online settings name no daily board"},
        {"no board answering", unanswered, "Daily: no seed from the daily board"},
        {"no online settings", "url = not an address\n", "Daily: offline or no online settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `c` is a reference into `cases`, so the difference is its index (none-0, none-1,
        // none-2); a copy would break this. With a file name per case, one case's recording cannot
        // be taken for another's.
        const std::string record = Path(std::string("none-") + std::to_string(&c - cases) + ".replay");
        const ToolRun session = Session(c.ini, record, 30);
        EXPECT_EQ(session.exitCode, 0) << session.out;
        EXPECT_NE(session.out.find(c.says), std::string::npos) << session.out;
        EXPECT_FALSE(std::filesystem::exists(record)) << "a game was started";
    }
}

}  // namespace
}  // namespace board::test
