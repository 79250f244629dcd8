// Reading a replay costs memory: BM_DecodeReplay reads crafted files (the frame count a reader
// allows, every frame empty; a file of the largest size, every frame full of touches) and reports
// the peak heap while reading, divided by the file's size.
//
// The records page lists the kept replays at every refresh; a folder of 20 replays of 16 MB each
// (the largest a reader takes) is the worst the player's own folder can hold. Compare
// BM_ListReplays/headers with BM_ListReplays/whole (each file read and decoded in full, as the
// listing did before): the ratio is the figure (docs/benchmarks.md). Peak heap is reported as a
// counter from the allocator's own statistics.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Version.h"
#include "engine/device/Storage.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayStore.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

// A replay just under the readers' bound: frames of 40 fingers each jumping about the area, so
// every touch costs several bytes.
std::vector<uint8_t> LargestReplay() {
    ReplayFile f;
    f.gameVersion = kGameVersion;
    f.scene = 1;
    uint32_t noise = 12345;
    auto next = [&noise] { return noise = noise * 1103515245u + 12345u; };
    for (int i = 0; i < 1000; ++i) {
        ReplayFrame fr{10000, 540, 1080};
        for (int k = 0; k < 40; ++k)
            fr.touches.push_back({k, TouchEvent::Kind::Move, static_cast<int32_t>(next() % ReplayFile::kUnit),
                                  static_cast<int32_t>(next() % ReplayFile::kUnit)});
        f.frames.push_back(std::move(fr));
    }
    // Repeat the thousand frames up to just under the bound.
    const size_t perThousand = f.Encode().size();
    const size_t copies = (ReplayFile::kMaxFileBytes - (64u << 10)) / perThousand;
    for (size_t c = 1; c < copies; ++c)
        for (size_t i = 0; i < 1000; ++i) f.frames.push_back(f.frames[i]);
    while (f.Encode().size() > ReplayFile::kMaxFileBytes) f.frames.resize(f.frames.size() - 100);
    return f.Encode();
}

size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

struct Folder {
    fs::path dir = fs::temp_directory_path() / ("mw-bench-replays-" + std::to_string(::getpid()));
    size_t fileBytes = 0;
    Folder() {
        const std::vector<uint8_t> bytes = LargestReplay();
        fileBytes = bytes.size();
        fs::create_directories(dir / "replays");
        for (int i = 1; i <= 20; ++i) {
            std::ofstream out(dir / "replays" / ReplayStore::NameOf(GameMode::Original, 1000 + i, i), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        Storage::SetDataDir(dir.string());
    }
    ~Folder() {
        Storage::SetDataDir("");
        fs::remove_all(dir);
    }
};

void BM_ListReplays(benchmark::State& state) {
    static Folder folder;
    const bool whole = state.range(0) == 1;
    Log::SetQuiet(true);
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        size_t listed = 0, highest = 0;
        if (whole) {
            // Sampled per file: the decoded replay is the high-water mark of each step.
            for (const std::string& name : Storage::ListFolder(ReplayStore::kFolder)) {
                std::vector<uint8_t> bytes;
                Storage::ReadFile(std::string(ReplayStore::kFolder) + "/" + name, bytes, ReplayFile::kMaxFileBytes);
                ReplayRead read = ReplayFile::Decode(bytes);
                highest = std::max(highest, HeapInUse());
                listed += read.file ? 1 : 0;
            }
        } else {
            const std::vector<ReplayStore::Entry> entries = ReplayStore::List();
            highest = HeapInUse();
            listed = entries.size();
        }
        peak = std::max(peak, highest > before ? highest - before : 0);
        if (listed != 20) state.SkipWithError("not every replay was listed");
    }
    Log::SetQuiet(false);
    state.counters["file_MB"] = static_cast<double>(folder.fileBytes) / (1 << 20);
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
}
BENCHMARK(BM_ListReplays)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// As many frames as a reader takes, each empty: a file of about 864 KB.
std::vector<uint8_t> EmptyFrames() {
    ReplayFile f;
    f.gameVersion = kGameVersion;
    f.scene = 1;
    f.frames.resize(ReplayFile::kMaxFrames, ReplayFrame{10000, 540, 1080});
    return f.Encode();
}

void BM_DecodeReplay(benchmark::State& state) {
    static const std::vector<uint8_t> empty = EmptyFrames();
    static const std::vector<uint8_t> full = LargestReplay();
    const std::vector<uint8_t>& bytes = state.range(0) == 0 ? empty : full;
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        ReplayRead read = ReplayFile::Decode(bytes);
        peak = std::max(peak, HeapInUse() - before);
        if (!read.file) state.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read);
    }
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["heap_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["heap_per_file_byte"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeReplay)->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace mw
