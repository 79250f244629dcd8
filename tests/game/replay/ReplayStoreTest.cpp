// The replays folder keeps the replay of each best-three score of each mode and nothing else:
// games are settled through the records' own insertion rule and handed to the store in order.
#include "game/replay/ReplayStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Log.h"
#include "engine/device/Storage.h"
#include "game/meta/ResultPanelBase.h"
#include "game/replay/ReplayFile.h"
#include "support/ReplayBytes.h"
#include "support/TestFolder.h"

namespace mw::test {
namespace {

namespace fs = std::filesystem;
using Mode = ReplayStore::Mode;

class ReplayStoreFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TestFolder("mw-replays-");
        fs::remove_all(dir);
        Storage::SetDataDir(dir.string());
    }
    void TearDown() override {
        Storage::BlockWrites("");
        Storage::SetDataDir("");
        fs::remove_all(dir);
    }
    // A game of `mode` ends with `score`: the records take it as the result panel does, then
    // the store gets its replay (its seed counts the games, so a kept file can be told apart).
    void Finish(Mode mode, int32_t score) {
        ResultPanelBase::InsertScore(records.of(mode), score);
        ReplayStore::Keep(mode, score, ReplayBytes(ModeOf(mode).scene, ++games), records);
    }
    void Put(const std::string& name, const std::vector<uint8_t>& contents) {
        fs::create_directories(dir / "replays");
        std::ofstream(dir / "replays" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
    }
    void Put(const std::string& name, const std::string& contents) {
        Put(name, std::vector<uint8_t>(contents.begin(), contents.end()));
    }
    // The seed of the kept replay at `path`: which game it was.
    uint64_t GameOf(const std::string& path) { return ReplayFile::Load(path)->seed; }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        if (fs::is_directory(dir / "replays"))
            for (const auto& e : fs::directory_iterator(dir / "replays")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    ReplayStore::Records records;
    int games = 0;
};

struct Game {
    Mode mode;
    int32_t score;
};

struct KeepCase {
    const char* name;
    std::vector<Game> games;
    std::vector<std::string> kept;  // the folder afterwards, sorted
};

void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class KeptThree : public ReplayStoreFolder, public ::testing::WithParamInterface<KeepCase> {};

constexpr Mode O = Mode::Original;
constexpr Mode S = Mode::Speed;

TEST_P(KeptThree, OnlyTheRecordsReplaysStay) {
    for (const Game& g : GetParam().games) Finish(g.mode, g.score);
    EXPECT_EQ(Files(), GetParam().kept);
    // Every record above 0 links to a replay of its own score, and the replay is the oldest game
    // of that score (the one that set the record).
    for (Mode mode : {O, S}) {
        for (int32_t score : records.of(mode)) {
            std::optional<std::string> path = ReplayStore::Find(mode, score);
            EXPECT_EQ(path.has_value(), score > 0) << score;
            if (path) {
                EXPECT_EQ(ReplayStore::Parse(fs::path(*path).filename().string())->score, score);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScoreSequences, KeptThree,
    ::testing::Values(
        KeepCase{"FirstThreeGamesAllKept", {{O, 100}, {O, 300}, {O, 200}},
                 {"original-100-1.replay", "original-200-3.replay", "original-300-2.replay"}},
        KeepCase{"ABetterFourthPushesOutTheWorst", {{O, 100}, {O, 300}, {O, 200}, {O, 400}},
                 {"original-200-3.replay", "original-300-2.replay", "original-400-4.replay"}},
        KeepCase{"AWorseFourthIsNotKept", {{O, 300}, {O, 200}, {O, 100}, {O, 50}},
                 {"original-100-3.replay", "original-200-2.replay", "original-300-1.replay"}},
        // A tie takes no place in the records, so the record keeps the replay of the game that set it.
        KeepCase{"ATieKeepsTheOlderReplay", {{O, 300}, {O, 300}, {O, 200}, {O, 300}},
                 {"original-200-2.replay", "original-300-1.replay"}},
        KeepCase{"AScoreOfZeroIsNoRecord", {{O, 0}, {S, 0}}, {}},
        // The modes keep their own three; a speed game never removes an original replay.
        KeepCase{"EachModeItsOwnThree",
                 {{O, 500}, {S, 40}, {S, 90}, {S, 60}, {S, 70}, {O, 100}, {S, 10}},
                 {"original-100-6.replay", "original-500-1.replay", "speed-60-4.replay", "speed-70-5.replay",
                  "speed-90-3.replay"}}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

// What the folder may hold besides the game's own replays: files of other names are left alone;
// a file of a replay's name whose header this build cannot play (cut short, of another build, of
// the other mode's scene) is never offered, one damaged past its header is found when a game is
// kept, and both go at that clean-up; nothing crashes.
TEST_F(ReplayStoreFolder, DamagedAndForeignFilesAreIgnoredWithALogLine) {
    std::vector<uint8_t> flipped = ReplayBytes(1);
    flipped.back() ^= 0x5a;  // its closing CRC
    std::vector<uint8_t> otherBuild = [] {
        ReplayFile f = *ReplayFile::Decode(ReplayBytes(1)).file;
        f.gameVersion = "0.0.1-elsewhere";
        return f.Encode();
    }();
    Put("notes.txt", "the player's own file");
    Put("original-0500-7.replay", ReplayBytes(1));  // a leading zero: not a name the game writes
    Put("speed-fast-2.replay", ReplayBytes(2));
    Put("original-500-9.replay", "");
    Put("original-500-11.replay", flipped);
    Put("original-500-12.replay", otherBuild);
    Put("original-500-13.replay", ReplayBytes(2));  // a speed game under an original name
    Put("replay.tmp-1-1", "a write that never finished");
    fs::create_directories(dir / "replays" / "original-400-3.replay");  // a folder, not a file
    records.of(O) = {500, 0, 0};

    std::vector<std::string> lines;
    Log::SetCapture(&lines);
    std::vector<uint8_t> cut = ReplayBytes(1);
    cut.pop_back();
    Put("original-500-10.replay", cut);
    // Listing reads headers: only the file damaged after its header is offered.
    ASSERT_EQ(ReplayStore::List().size(), 1u);
    EXPECT_EQ(ReplayStore::List()[0].name, "original-500-11.replay");
    Finish(O, 500);  // ties the record, which has no playable replay: this game's takes its place
    Log::SetCapture(nullptr);

    EXPECT_EQ(Files(), (std::vector<std::string>{"notes.txt", "original-0500-7.replay", "original-400-3.replay",
                                                 "original-500-14.replay", "speed-fast-2.replay"}));
    EXPECT_EQ(GameOf(*ReplayStore::Find(O, 500)), 1u);
    auto logged = [&](std::string_view part) { return Log::Contains(lines, part); };
    EXPECT_TRUE(logged("\"notes.txt\" in the replays folder is not a replay's name"));
    EXPECT_TRUE(logged("replay \"original-500-12.replay\" refused (it was recorded by build 0.0.1-elsewhere"));
    EXPECT_TRUE(logged("replay \"original-500-13.replay\" of scene 2, not of its mode's scene 1"));
    EXPECT_TRUE(logged("replay \"original-500-10.replay\" refused (its size ("));
    EXPECT_TRUE(logged("replay \"original-500-11.replay\" refused (it is damaged"));
    for (const char* gone : {"original-500-9.replay", "original-500-10.replay", "original-500-11.replay",
                             "original-500-12.replay"})
        EXPECT_TRUE(logged("removed \"" + std::string(gone) + "\", it cannot be read")) << gone;
}

// A folder filled by something else costs a bounded scan: no more than kMaxScanEntries entries
// looked at and kMaxScanBytes read, each cap said in a log line, and what lies past them is
// neither offered nor removed.
TEST_F(ReplayStoreFolder, TheScanIsBoundedInEntriesAndBytes) {
    ReplayFile big = *ReplayFile::Decode(ReplayBytes(1)).file;
    big.frames.resize(3 * ReplayFile::kHeaderBytes, ReplayFrame{10000, 540, 1080});
    const std::vector<uint8_t> bytes = big.Encode();
    ASSERT_GT(bytes.size(), ReplayFile::kHeaderBytes);
    const size_t files = ReplayStore::kMaxScanEntries + 6;
    for (size_t i = 1; i <= files; ++i) Put("original-" + std::to_string(100 + i) + "-" + std::to_string(i) + ".replay", bytes);

    std::vector<std::string> lines;
    Log::SetCapture(&lines);
    const size_t read = ReplayStore::kMaxScanBytes / ReplayFile::kHeaderBytes;
    EXPECT_EQ(ReplayStore::List().size(), read);
    ReplayStore::Prune(records);  // no record links to any of them
    Log::SetCapture(nullptr);

    EXPECT_TRUE(Log::Contains(lines, "the replays folder holds more than 64 entries; only the first 64 are looked at"));
    EXPECT_TRUE(Log::Contains(lines, std::to_string(ReplayStore::kMaxScanEntries - read) +
                                         " replay(s) past the scan's 65536 bytes are not read"));
    EXPECT_EQ(Files().size(), files - read) << "only the replays that were read are judged and removed";
}

// A second copy of the game on the same folder writes nothing and removes nothing.
TEST_F(ReplayStoreFolder, NothingChangesWhileWritesAreBlocked) {
    Finish(O, 300);
    Storage::BlockWrites("another copy of the game is using it");
    Finish(O, 400);
    Finish(O, 500);
    Finish(O, 600);  // 300 has left the records, but its replay stays while writes are blocked
    EXPECT_EQ(Files(), (std::vector<std::string>{"original-300-1.replay"}));
}

}  // namespace
}  // namespace mw::test
