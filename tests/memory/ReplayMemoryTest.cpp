// What reading a replay costs in memory, against the file's size: every allocation of the process
// is counted (operator new below), so the peak while a crafted file is read is exact. A reader
// that kept a heavy object per frame or per touch fails here.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/Version.h"
#include "game/replay/ReplayFile.h"

namespace {

std::atomic<size_t> g_inUse{0}, g_peak{0};

void* Counted(size_t n) {
    // The size sits in front of the block, so delete knows what it gives back.
    auto* p = static_cast<size_t*>(std::malloc(n + sizeof(std::max_align_t)));
    if (!p) throw std::bad_alloc();
    *p = n;
    const size_t now = g_inUse += n;
    for (size_t peak = g_peak; now > peak && !g_peak.compare_exchange_weak(peak, now);) {}
    return reinterpret_cast<char*>(p) + sizeof(std::max_align_t);
}

void Uncounted(void* q) {
    if (!q) return;
    auto* p = reinterpret_cast<size_t*>(static_cast<char*>(q) - sizeof(std::max_align_t));
    g_inUse -= *p;
    std::free(p);
}

}  // namespace

void* operator new(size_t n) { return Counted(n); }
void* operator new[](size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, size_t) noexcept { Uncounted(p); }

namespace mw::test {
namespace {

// The peak of the bytes in use while `read` runs, above what was in use before it.
template <class Fn>
size_t PeakOf(Fn&& read) {
    const size_t base = g_inUse;
    g_peak = base;
    read();
    return g_peak - base;
}

ReplayFile Blank() {
    ReplayFile f;
    f.gameVersion = kGameVersion;
    f.scene = 1;
    return f;
}

struct Crafted {
    const char* name;
    std::vector<uint8_t> (*make)();
};
void PrintTo(const Crafted& c, std::ostream* os) { *os << c.name; }

class ReplayMemory : public ::testing::TestWithParam<Crafted> {};

// Reading holds the file and a compact form of its frames: at most a small multiple of its size
// (the frames' words and touches cost about four times the fewest bytes they can be written in).
TEST_P(ReplayMemory, ReadingCostsASmallMultipleOfTheFile) {
    const std::vector<uint8_t> bytes = GetParam().make();
    std::optional<ReplayFile> kept;
    const size_t peak = PeakOf([&] {
        ReplayRead read = ReplayFile::Decode(bytes);
        ASSERT_TRUE(read.file) << read.error;
        kept = std::move(read.file);
    });
    const double ratio = static_cast<double>(peak) / static_cast<double>(bytes.size());
    RecordProperty("file_bytes", std::to_string(bytes.size()));
    RecordProperty("peak_per_file_byte", std::to_string(ratio));
    std::printf("%s: %zu bytes, peak %zu bytes while read, %.2f per file byte\n", GetParam().name, bytes.size(), peak,
                ratio);
    EXPECT_LE(ratio, 6.0);
    // The same game comes back.
    EXPECT_EQ(kept->Encode(), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplayMemory,
    ::testing::Values(
        // The frame count a reader allows, every frame empty: one byte a frame.
        Crafted{"EmptyFrames",
                [] {
                    ReplayFile f = Blank();
                    f.frames.resize(ReplayFile::kMaxFrames, ReplayFrame{10000, 540, 1080});
                    return f.Encode();
                }},
        // Frames full of fingers that stay where they are: three bytes a touch, the fewest.
        Crafted{"FullFramesOfStillFingers",
                [] {
                    ReplayFile f = Blank();
                    ReplayFrame down{10000, 540, 1080}, still{10000, 540, 1080};
                    for (int k = 0; k < 64; ++k) {
                        down.touches.push_back({k, TouchEvent::Kind::Down, 1000 * k, 2000});
                        still.touches.push_back({k, TouchEvent::Kind::Move, 1000 * k, 2000});
                    }
                    f.frames.push_back(down);
                    f.frames.resize(70000, still);
                    return f.Encode();
                }},
        // Fingers jumping about: several bytes a touch, up to the largest file a reader takes.
        Crafted{"LargestFileOfJumpingFingers", [] {
                    ReplayFile f = Blank();
                    uint32_t noise = 12345;
                    auto next = [&noise] { return static_cast<int32_t>((noise = noise * 1103515245u + 12345u) % 65536); };
                    for (size_t i = 0; f.frames.size() < 55000; ++i) {
                        ReplayFrame fr{10000, 540, 1080};
                        for (int k = 0; k < 40; ++k) fr.touches.push_back({k, TouchEvent::Kind::Move, next(), next()});
                        f.frames.push_back(fr);
                    }
                    return f.Encode();
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mw::test
