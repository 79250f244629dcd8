/*
 * Looks up sprite records by name, from a manifest read on first use and, for names it lacks, from
 * the PNG files in the folder. Get and Has both go through Find, which loads when needed and
 * stores what it discovers; Get alone falls back to the placeholder and warns. Reloading only
 * marks the state stale and raises the generation, so the old records stay in place until the next
 * lookup runs Load.
 */
#include "engine/render/SpriteCatalog.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/Log.h"
#include "engine/LogText.h"
#include "engine/device/Resources.h"

namespace mw {

namespace {

struct State {
    std::string folder = Resources::AssetDir() + "/sprites";
    bool loaded = false;
    int generation = 0;
    std::map<std::string, SpriteInfo, std::less<>> sprites;
    std::set<std::string, std::less<>> warned;
    SpriteInfo placeholder;
};

State& S() {
    static State s;
    return s;
}

// The error_code overload makes a path that cannot be examined count as absent instead of
// throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Width and height from a PNG's header, without decoding it.
bool PngSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (b[i] != sig[i]) return false;
    // PNG stores numbers with the highest byte first: the bytes 0, 0, 1, 0 give 256. The width
    // starts at byte 16 and the height at byte 20.
    auto be = [&](int o) { return (b[o] << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]; };
    w = be(16);
    h = be(20);
    return w > 0 && h > 0 && w < 65536 && h < 65536;
}

// A sprite the manifest does not list but whose files are there: name.png, or name_0.png, name_1.png...
bool FromFiles(const std::string& folder, const std::string& name, SpriteInfo& out) {
    out = SpriteInfo{};
    out.name = name;
    if (PngSize(folder + "/" + name + ".png", out.width, out.height)) return true;
    if (!PngSize(folder + "/" + name + "_0.png", out.width, out.height)) return false;
    // Counting stops at the first gap: files _0, _1 and _3 give 2 frames. The size comes from _0
    // alone.
    int n = 1;
    while (FileExists(folder + "/" + name + "_" + std::to_string(n) + ".png")) ++n;
    out.frames = n;
    out.fps = 12;
    out.loop = true;
    return true;
}

void Load() {
    State& s = S();
    // Set before reading, so a missing manifest is tried and warned about once, not on every
    // lookup, until Reload.
    s.loaded = true;
    s.sprites.clear();
    std::string manifest = s.folder + "/manifest.txt";
    std::ifstream in(manifest);
    if (!in) {
        Log::Warn("sprite manifest not found: " + manifest + "; sprites are looked up by file name");
    } else {
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            // Comments and blank lines count too, so the number in a warning matches the file.
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            std::istringstream ls(line);
            SpriteInfo info;
            int loop = 0;
            if (!(ls >> info.name >> info.frames >> info.width >> info.height >> info.pivot.x >> info.pivot.y >> info.fps >>
                  loop) ||
                info.frames < 1 || info.width < 1 || info.height < 1 || info.fps < 0) {
                Log::Warn("sprite manifest line " + std::to_string(lineNo) + " unreadable, skipped: " + LogEscaped(line));
                continue;
            }
            info.loop = loop != 0;
            // A name listed twice keeps its later line.
            s.sprites[info.name] = info;
        }
    }
    // The placeholder comes from the manifest, else from its own picture files, else it is marked
    // as drawn in code.
    auto it = s.sprites.find(SpriteCatalog::kMissing);
    if (it != s.sprites.end()) {
        s.placeholder = it->second;
    } else if (!FromFiles(s.folder, SpriteCatalog::kMissing, s.placeholder)) {
        s.placeholder = SpriteInfo{};
        s.placeholder.name = SpriteCatalog::kMissing;
        s.placeholder.builtIn = true;
    }
}

const SpriteInfo* Find(const std::string& name) {
    State& s = S();
    if (!s.loaded) Load();
    auto it = s.sprites.find(name);
    if (it != s.sprites.end()) return &it->second;
    SpriteInfo info;
    // Map nodes stay put, so storing a new entry leaves pointers handed out earlier good. A name
    // that is not found is not stored, so its files are checked again on the next lookup.
    if (!name.empty() && name != SpriteCatalog::kMissing && FromFiles(s.folder, name, info))
        return &(s.sprites[name] = info);
    return nullptr;
}

}  // namespace

const SpriteInfo& SpriteCatalog::Get(const std::string& name) {
    if (const SpriteInfo* info = Find(name)) return *info;
    State& s = S();
    // The insert succeeds only the first time, which limits the warning to one per name until
    // Reload clears the set.
    if (name != kMissing && s.warned.insert(name).second)
        Log::Warn("sprite '" + name + "' not found in " + s.folder + "; drawing the placeholder");
    return s.placeholder;
}

bool SpriteCatalog::Has(const std::string& name) { return Find(name) != nullptr; }

std::string SpriteCatalog::FramePath(const SpriteInfo& sprite, int frame) {
    if (sprite.frames <= 1) return S().folder + "/" + sprite.name + ".png";
    // Frame 7 of a 4-frame sprite gives the file ending in _3, and a negative frame gives _0.
    int f = frame < 0 ? 0 : (frame >= sprite.frames ? sprite.frames - 1 : frame);
    return S().folder + "/" + sprite.name + "_" + std::to_string(f) + ".png";
}

void SpriteCatalog::SetFolder(std::string folder) {
    S().folder = std::move(folder);
    Reload();
}

const std::string& SpriteCatalog::folder() { return S().folder; }

void SpriteCatalog::Reload() {
    S().loaded = false;
    S().warned.clear();
    ++S().generation;
}

int SpriteCatalog::generation() { return S().generation; }

}  // namespace mw
