// The bot's menu sessions against a verified board of the real server, on SQLite and on
// PostgreSQL: the game sends the replays of its best games, every listed score is the one its
// replay makes when played again, forged and edited submissions are refused with their reasons,
// and Watch from the rankings plays a listed game to its results and changes no file.
#include "support/BoardStores.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <sstream>

#include "support/FolderHashes.h"
#include "support/ReplayReseal.h"

namespace board::test {
namespace {

using mw::test::AsAnotherBuild;
using mw::test::BoardProcess;
using mw::test::FolderHashes;
using mw::test::ReadSettings;
using mw::test::ScratchDir;
using mw::test::ToolRun;

struct Row {
    std::string name;
    int score = 0;
    std::string replayId;
};

// The lines of a ranking answer (name|score|tier|text|time|replay id).
std::vector<Row> Rows(const std::string& answer) {
    std::vector<Row> rows;
    std::istringstream lines(answer);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string f; std::getline(parts, f, '|');) fields.push_back(f);
        if (!line.empty() && line.back() == '|') fields.push_back("");
        if (fields.size() < 6) continue;
        rows.push_back({fields[0], std::stoi(fields[1]), fields[5]});
    }
    return rows;
}

// A field of the game's result line ("score" in "... score=120 ...").
std::string Field(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return {};
    const size_t from = at + key.size() + 2;
    return line.substr(from, line.find_first_of(" \n", from) - from);
}

class VerifiedSessionTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_POSTGRES(GetParam());
        server = std::make_unique<BoardProcess>(dir.path, StoreSettings(GetParam(), dir.path.string()) +
                                                              "verified = yes\nverify_workers = 2\n");
        std::string settings = server->NewBoards("http://127.0.0.1:0/lb/");
        ASSERT_NE(settings.find("verified = yes"), std::string::npos) << settings;
        ASSERT_GT(server->Start(), 0) << server->Log();
        const size_t at = settings.find("127.0.0.1:0/");
        ASSERT_NE(at, std::string::npos);
        settings.replace(at, 12, "127.0.0.1:" + std::to_string(server->port()) + "/");
        codes = ReadSettings(settings);
        std::ofstream(Ini()) << settings;
    }
    std::string Ini() const { return (dir.path / "online.ini").string(); }
    std::string Data() const { return (dir.path / "player").string(); }
    // The game on the player's folder and the board's settings, the result line its output.
    ToolRun Game(const std::string& args) const {
        return BoardProcess::Shell(std::string(METEORWARD_GAME_EXE) + " --headless --data-dir '" + Data() +
                                   "' --online '" + Ini() + "' " + args);
    }
    httplib::Result Get(const std::string& path) const {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(30);
        return client.Get(("/lb/" + path).c_str());
    }
    httplib::Result Post(const std::string& name, const std::string& body) const {
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(30);
        return client.Post(("/lb/" + codes.at("private_code") + "/replay/" + name + "/0/Other_desktop").c_str(), body,
                           "application/octet-stream");
    }

    ScratchDir dir;
    std::unique_ptr<BoardProcess> server;
    std::map<std::string, std::string> codes;
};

TEST_P(VerifiedSessionTest, ListedScoresAreTheirReplaysAndWatchPlaysOneToItsResultsChangingNothing) {
    // The bot lets go 20 s into each game, so games end by themselves and go to their boards.
    // (Its waits for the board's answers are in wall time, while game time runs on.)
    const ToolRun played = Game("--scene 0 --autoplay --seed 3 --bot-lets-go 20 --game-seconds 1200");
    ASSERT_EQ(played.exitCode, 0) << played.out << server->Log();
    // The next menu visit sends what the last game of that session left waiting, and the bot
    // watches only once that has been answered.
    const ToolRun settled = Game("--scene 0 --autoplay --seed 4 --bot-watches --game-seconds 3600");
    ASSERT_EQ(Field(settled.out, "replay"), "ok") << settled.out;

    std::string kept;   // a listed game's replay
    int bestOriginal = 0;
    for (const char* board : {"public_code", "public_code_speed"}) {
        SCOPED_TRACE(board);
        auto pipe = Get(codes[board] + "/pipe/");
        ASSERT_TRUE(pipe);
        const std::vector<Row> rows = Rows(pipe->body);
        ASSERT_EQ(rows.size(), 1u) << "the player's best, once: " << pipe->body << server->Log();
        const Row& row = rows[0];
        ASSERT_EQ(row.replayId.size(), 32u) << pipe->body;
        auto replay = Get(codes[board] + "/replay/" + row.replayId);
        ASSERT_TRUE(replay);
        ASSERT_EQ(replay->status, 200);
        const std::string file = (dir.path / (std::string(board) + ".replay")).string();
        std::ofstream(file, std::ios::binary) << replay->body;
        const ToolRun again = BoardProcess::Shell(std::string(METEORWARD_GAME_EXE) + " --headless --data-dir '" +
                                                  (dir.path / "again").string() + "' --replay '" + file + "'");
        EXPECT_EQ(Field(again.out, "replay"), "ok") << again.out;
        EXPECT_EQ(Field(again.out, "score"), std::to_string(row.score)) << "listed is what the replay makes";
        if (std::string(board) == "public_code") {
            kept = replay->body;
            bestOriginal = row.score;
        }
    }

    // What the player's copy of the game could claim is never listed.
    auto forged = Get(codes["private_code"] + "/add/cheat/2147483647/6/Cheat_desktop");
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->status, 403);
    EXPECT_EQ(forged->body, "this board takes replays");
    std::string touched = kept;
    touched[touched.size() / 2] ^= 0x10;
    const struct {
        const char* what;
        std::string body;
        const char* says;
    } edits[] = {
        {"a touch changed", touched, "replay refused: the replay reader refused it"},
        {"another build's", AsAnotherBuild(kept), "replay refused: the replay reader refused it: it was recorded by build"},
    };
    for (const auto& e : edits) {
        auto answer = Post("edited", e.body);
        ASSERT_TRUE(answer) << e.what;
        EXPECT_EQ(answer->status, 422) << e.what;
        EXPECT_EQ(answer->body.rfind(e.says, 0), 0u) << e.what << ": " << answer->body;
    }
    auto pipe = Get(codes["public_code"] + "/pipe/");
    ASSERT_TRUE(pipe);
    EXPECT_EQ(Rows(pipe->body).size(), 1u) << "nothing edited is listed: " << pipe->body;

    // Watch from the rankings: the best original game to its results, and not a file changes.
    const auto before = FolderHashes(Data());
    const ToolRun watched = Game("--scene 0 --autoplay --seed 5 --bot-watches --game-seconds 3600");
    ASSERT_EQ(watched.exitCode, 0) << watched.out;
    EXPECT_EQ(Field(watched.out, "replay"), "ok") << watched.out;
    EXPECT_EQ(Field(watched.out, "score"), std::to_string(bestOriginal)) << watched.out;
    EXPECT_EQ(FolderHashes(Data()), before);
}

INSTANTIATE_TEST_SUITE_P(Stores, VerifiedSessionTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgresql),
                         StoreName);

}  // namespace
}  // namespace board::test
