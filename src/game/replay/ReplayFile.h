// One recorded game: what it started from (build, scene, seed, the settings that change play, the
// frame clock) and, frame by frame, the frame's time step and the input the game saw, with a
// checksum of the game's state every 60 frames. docs/replay-format.md describes the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/replay/ReplayFrames.h"

namespace mw {

// Settings from the menu's store that change how a game plays or what it shows.
struct ReplaySettings {
    bool uiNegative = false;       // the mirrored layout: buttons and panels on the other side
    bool controlHintSeen = true;   // false: the mouse hint band covers the top of the first game
    int32_t weaponId = 0;          // equipped weapon and beam effect (0 to 98)
    int32_t effectId = 0;
    bool operator==(const ReplaySettings&) const = default;
};

// The frame clock just before the game's first frame, so a game begun in the menu after a while
// replays with the same fixed-step phase and clock values.
struct ReplayClock {
    double time = 0, unscaledTime = 0;  // seconds, scaled and unscaled
    int64_t frameCount = 0;
    float timeScale = 1.f;
    double accumulator = 0;  // scaled seconds waiting for the next fixed step
    bool operator==(const ReplayClock&) const = default;
};

struct ReplayFile {
    static constexpr int32_t kUnit = 65536;             // a whole play-area width or height
    static constexpr int64_t kTicksPerSecond = 600000;  // 1/60 s is exactly 10000 ticks
    static constexpr int kChecksumFrames = 60;          // a checksum after every 60th frame
    // Bounds on what a reader accepts; larger claims are refused before anything is allocated.
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr uint64_t kMaxFrames = 60ull * 60 * 60 * 4;  // four hours at 60 frames a second
    static constexpr uint64_t kMaxTouchesPerFrame = 64;
    static constexpr uint64_t kMaxFingers = 4096;
    static constexpr int32_t kMaxAreaSide = 16384;

    std::string gameVersion;
    int32_t scene = 1;
    uint64_t seed = 0;
    ReplaySettings settings;
    ReplayClock clock;
    std::vector<ReplayTouch> held;  // fingers already down when the game began
    ReplayFrames frames;
    // checksums[k]: after frame kChecksumFrames * (k + 1), for every whole block of frames;
    // a replay ended by the game's own call in the middle of a frame may lack the last one.
    std::vector<uint32_t> checksums;
    // The state when the recording was finished: at the game over (the result panel asks for the
    // replay there, mid-frame) or else after the last frame. It covers the final score, which the
    // block checksums may not reach. Absent in a replay that cannot vouch for its end.
    std::optional<uint32_t> finalChecksum;
    // Every block has its checksum and the end has one: a playback can check the whole game.
    bool FullyChecked() const {
        return finalChecksum.has_value() && checksums.size() == frames.size() / kChecksumFrames;
    }

    bool operator==(const ReplayFile&) const = default;

    std::vector<uint8_t> Encode() const;

    // Reads a replay made by this build; a damaged, hostile or other build's replay is refused
    // with the reason. The frames are counted first and then kept in their compact form, so no
    // more than a small multiple of the input's size is ever allocated (about 4 bytes a frame and
    // 12 a touch).
    static struct ReplayRead Decode(std::span<const uint8_t> bytes);
    // Reads only what a listing needs from a file's first bytes (kHeaderBytes of them hold every
    // header) and checks that the sizes the header claims add up to `fileSize`. The frames and the
    // file's closing CRC are not read: a replay listed this way may still be refused when played.
    static constexpr size_t kHeaderBytes = 2048;
    static struct ReplayHeaderRead DecodeHeader(std::span<const uint8_t> head, uint64_t fileSize);
    // Reads a file; a refusal writes one log line: "replay FILE refused: REASON".
    static std::optional<ReplayFile> Load(const std::string& path);
    // Writes the file (through a temporary, replacing it); false, logged, on failure.
    bool Save(const std::string& path) const;

    // Fixed-point conversions between play-area pixels and fractions of the area, and between
    // seconds and ticks. The recorder feeds the game what these give back, so a replay is exact.
    static int32_t ToUnits(float pixels, int32_t areaSide);
    static float ToPixels(int32_t units, int32_t areaSide);
    static int64_t ToTicks(double seconds);
    static double ToSeconds(int64_t ticks);

    // The CRC-32 that closes a replay file, over every byte before it.
    static uint32_t Crc32(std::span<const uint8_t> bytes);
};

struct ReplayRead {
    std::optional<ReplayFile> file;
    std::string error;  // why it was refused; empty when read
};

// A replay's header: which build recorded it, of which game, how long.
struct ReplayHeader {
    std::string gameVersion;
    int32_t scene = 1;
    uint64_t seed = 0;
    uint64_t frames = 0;
};

struct ReplayHeaderRead {
    std::optional<ReplayHeader> header;
    std::string error;  // why it was refused; empty when read
};

}  // namespace mw
