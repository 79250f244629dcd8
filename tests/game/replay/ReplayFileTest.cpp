// The replay file: what is written reads back the same, and a damaged, hostile or other build's
// replay is refused with one clear line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Version.h"
#include "game/replay/ReplayFile.h"

namespace mw {
namespace {

using Kind = TouchEvent::Kind;

// A few frames with everything a frame can carry: steps that change, two fingers (one far outside
// the area), a lift, a cancel, the back key, the app going away and back, a wheel, a resize.
ReplayFile Sample() {
    ReplayFile f;
    f.gameVersion = kGameVersion;
    f.scene = 2;
    f.seed = 0xFEDCBA9876543210ull;
    f.settings = {true, false, 7, 12};
    f.clock = {12.5, 13.25, 750, 1.f, 0.0125};
    f.held = {{3, Kind::Down, 1000, -2000}};
    for (int i = 0; i < 130; ++i) {
        ReplayFrame fr;
        fr.stepTicks = i % 7 == 3 ? 9000 + i : 10000;
        fr.areaWidth = i < 100 ? 1080 : 720;
        fr.areaHeight = i < 100 ? 2160 : 1440;
        if (i % 2 == 0) fr.touches.push_back({9001, i == 0 ? Kind::Down : Kind::Move, 20000 + 300 * i, 30000 - 250 * i});
        if (i == 5) fr.touches.push_back({-4, Kind::Down, -70000, 5 * ReplayFile::kUnit});
        if (i == 6) fr.touches.push_back({-4, Kind::Cancel, -70000, 5 * ReplayFile::kUnit});
        if (i == 120) fr.touches.push_back({9001, Kind::Up, 1, 2});
        fr.back = i == 10;
        if (i == 20) fr.appPaused = true;
        if (i == 21) fr.appPaused = false;
        fr.scroll = i == 30 ? -2500 : 0;
        f.frames.push_back(fr);
    }
    f.checksums = {0xDEADBEEF, 0x01234567};
    return f;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame) {
    const ReplayFile f = Sample();
    const std::vector<uint8_t> bytes = f.Encode();
    const ReplayRead read = ReplayFile::Decode(bytes);
    ASSERT_TRUE(read.file) << read.error;
    EXPECT_EQ(*read.file, f);
    EXPECT_LT(bytes.size(), 1200u) << "a steady drag costs a few bytes a frame";
}

TEST(ReplayFileTest, FixedPointKeepsWhatTheGameWasFed) {
    // The recorder feeds the game ToPixels(ToUnits(p)); converting that again gives the same
    // units, so a held finger or a replayed event lands on exactly the same pixel.
    for (int32_t side : {720, 1080, 1441, 2160})
        for (float p : {-35.5f, 0.f, 0.3f, 539.99f, 1079.5f, 3000.f}) {
            const int32_t u = ReplayFile::ToUnits(p, side);
            const float fed = ReplayFile::ToPixels(u, side);
            EXPECT_EQ(ReplayFile::ToUnits(fed, side), u) << side << " " << p;
            EXPECT_NEAR(fed, p, static_cast<float>(side) / ReplayFile::kUnit);
        }
    EXPECT_EQ(ReplayFile::ToSeconds(ReplayFile::ToTicks(1.0 / 60.0)), 1.0 / 60.0) << "the headless step is exact";
}

// Bytes with the closing check sum made right again, so a change reaches the reader behind it.
std::vector<uint8_t> Resealed(std::vector<uint8_t> b) {
    const uint32_t crc = ReplayFile::Crc32(std::span<const uint8_t>(b).first(b.size() - 4));
    for (int i = 0; i < 4; ++i) b[b.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    return b;
}

// A replay of one frame (a resize and nothing else) or of none.
std::vector<uint8_t> OneFrame(bool empty) {
    ReplayFile f = Sample();
    f.checksums.clear();
    ReplayFrame first = f.frames.front();
    first.touches.clear();
    f.frames.clear();
    if (!empty) f.frames.push_back(first);
    return f.Encode();
}
// The one frame's bytes: [frames 1][checksums 0][length n][n bytes][crc] against [0][0][0][crc].
size_t FrameBytes() { return OneFrame(false).size() - OneFrame(true).size(); }
size_t FrameCountAt(const std::vector<uint8_t>& oneFrame) { return oneFrame.size() - 4 - FrameBytes() - 3; }

struct Refusal {
    const char* name;
    std::function<std::vector<uint8_t>(std::vector<uint8_t>)> damage;
    const char* reason;
    // What the header-only read says, or nothing when the damage lies past the header.
    const char* headerReason = nullptr;
};
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, WithOneClearLine) {
    const Refusal& c = GetParam();
    const std::vector<uint8_t> bytes = c.damage(Sample().Encode());
    const ReplayRead read = ReplayFile::Decode(bytes);
    EXPECT_FALSE(read.file);
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    const ReplayHeaderRead head =
        ReplayFile::DecodeHeader(std::span(bytes).first(std::min(bytes.size(), ReplayFile::kHeaderBytes)), bytes.size());
    if (c.headerReason) {
        EXPECT_FALSE(head.header);
        EXPECT_NE(head.error.find(c.headerReason), std::string::npos) << head.error;
    } else {
        ASSERT_TRUE(head.header) << head.error;
        EXPECT_EQ(head.header->seed, Sample().seed);
    }

    const auto path = std::filesystem::temp_directory_path() / (std::string("mw-replay-") + c.name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    LogCapture log;
    EXPECT_FALSE(ReplayFile::Load(path.string()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("replay " + path.string() + " refused: "), std::string::npos) << log.lines()[0];
    std::filesystem::remove(path);
}

// Offsets into Sample().Encode(): the magic (8), the format (1), the version's length and text,
// then the scene.
const size_t kVersionAt = 10;
const size_t kSceneAt = kVersionAt + std::string_view(kGameVersion).size();

INSTANTIATE_TEST_SUITE_P(
    Damage, Refused,
    ::testing::Values(
        Refusal{"Empty", [](auto) { return std::vector<uint8_t>{}; }, "not a replay", "not a replay"},
        Refusal{"SomethingElse", [](auto) { return std::vector<uint8_t>(40, 'x'); }, "not a replay", "not a replay"},
        Refusal{"NewerFormat", [](auto b) { b[8] = 2; return b; }, "replay format 2", "replay format 2"},
        Refusal{"TruncatedHalf", [](auto b) { b.resize(b.size() / 2); return b; }, "damaged", "its size"},
        Refusal{"TruncatedResealed", [](auto b) { b.resize(b.size() - 20); b.resize(b.size() + 4); return Resealed(b); },
                "truncated", "its size"},
        Refusal{"FlippedFrameByte", [](auto b) { b[b.size() / 2] ^= 0x10; return b; }, "damaged"},
        Refusal{"FlippedCheckSum", [](auto b) { b.back() ^= 1; return b; }, "damaged"},
        Refusal{"OtherBuild",
                [](auto) {
                    ReplayFile f = Sample();
                    f.gameVersion = "0.0.1";
                    return f.Encode();
                },
                "recorded by build 0.0.1; this is build", "recorded by build 0.0.1"},
        Refusal{"NotAGameScene", [](auto b) { b[kSceneAt] = 0; return Resealed(b); }, "scene 0 is not a game", "scene 0 is not a game"},
        Refusal{"HugeVersionLength", [](auto b) { b[kVersionAt - 1] = 0x7F; return Resealed(b); }, "version's length", "version's length"},
        Refusal{"HugeFrameCount",
                [](auto) {
                    ReplayFile f = Sample();
                    f.frames.resize(ReplayFile::kMaxFrames + 1, f.frames.back());
                    return f.Encode();
                },
                "the frame count is out of range", "the frame count is out of range"},
        Refusal{"FramesClaimedBeyondTheBytes",
                [](auto) {
                    std::vector<uint8_t> b = OneFrame(false);
                    b[FrameCountAt(b)] = 0x80;  // 1 becomes 800,000 (0x80 0xEA 0x30)
                    b.insert(b.begin() + static_cast<long>(FrameCountAt(b)) + 1, {0xEA, 0x30});
                    return Resealed(b);
                },
                "claims 800000 frames"},
        Refusal{"HugeTouchCount",
                [](auto) {
                    std::vector<uint8_t> b = OneFrame(false);
                    const size_t frame = b.size() - 4 - FrameBytes();
                    b[frame] = 0x90;  // a resize and 100 touches: (100 << 6) | 16 as 0x90 0x32
                    b.insert(b.begin() + static_cast<long>(frame) + 1, 0x32);
                    b[frame - 1] += 1;  // the frames' length
                    return Resealed(b);
                },
                "claims 100 touches"}),
    [](const auto& info) { return std::string(info.param.name); });

// A path that is no file (a folder, a pipe that would wait for a writer) is refused before it is
// opened.
TEST(ReplayFileTest, APathThatIsNoFileIsRefused) {
    const auto folder = std::filesystem::temp_directory_path() / ("mw-replay-folder-" + std::to_string(::getpid()));
    const auto pipe = std::filesystem::temp_directory_path() / ("mw-replay-pipe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int holder = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK);  // so that a blocking open returns
    for (const auto& path : {folder, pipe}) {
        LogCapture log;
        EXPECT_FALSE(ReplayFile::Load(path.string()));
        EXPECT_TRUE(log.Contains("replay " + path.string() + " refused: it is not a file")) << path;
    }
    ::close(holder);
    std::filesystem::remove(pipe);
    std::filesystem::remove(folder);
}

}  // namespace
}  // namespace mw
