/*
 * Maps clip names to .wav files in one folder and remembers which missing names were already
 * logged. Look-ups ask the file system afresh, while the folder, the logged names and the arrival
 * counter live in one shared state built on first use.
 */
#include "engine/audio/AudioClips.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/Log.h"
#include "engine/OnceFlag.h"
#include "engine/device/Resources.h"

namespace mw {

namespace {
struct State {
    std::string folder = Resources::AssetDir() + "/sounds";
    std::set<std::string> warned;
    unsigned generation = 0;
};
State& S() {
    static State s;
    // The static initialiser registers the reset hook once, however often S() is called.
    static const bool forgets = (RunMemory::OnReset([] { s.warned.clear(); }), true);
    (void)forgets;
    return s;
}
// Both "jump" and "jump.wav" lead to jump.wav.
std::string FileOf(const std::string& clip) {
    bool hasExt = clip.size() > 4 && clip.compare(clip.size() - 4, 4, ".wav") == 0;
    return S().folder + "/" + clip + (hasExt ? "" : ".wav");
}
}  // namespace

bool AudioClips::Exists(const std::string& clip) {
    // With an error code passed in, a failed look-up reads as a missing file instead of throwing.
    std::error_code ec;
    return !clip.empty() && std::filesystem::is_regular_file(FileOf(clip), ec);
}

std::optional<std::string> AudioClips::Path(const std::string& clip) {
    if (Exists(clip)) return FileOf(clip);
    // The insert succeeds only for a name not yet logged, which keeps repeats quiet.
    if (S().warned.insert(clip).second) Log::Warn("sound '" + clip + "' not found in " + S().folder + "; playing silence");
    return std::nullopt;
}

std::vector<std::string> AudioClips::Names() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(S().folder, ec))
        if (e.path().extension() == ".wav") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void AudioClips::SetFolder(std::string folder) {
    S().folder = std::move(folder);
    S().warned.clear();
}

const std::string& AudioClips::folder() { return S().folder; }

void AudioClips::FilesArrived() {
    S().warned.clear();
    ++S().generation;
}

unsigned AudioClips::generation() { return S().generation; }

}  // namespace mw
