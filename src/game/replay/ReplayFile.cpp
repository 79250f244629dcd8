/*
 * Turns a recorded game into compact bytes and back, and saves and loads those bytes as a file.
 * Save calls Encode, which writes the opening, the header, the frames and the checksums through a
 * Writer and ends with a CRC. Load hands the whole file to Decode, which tests the opening and the
 * CRC before it parses the rest; DecodeHeader shares the opening and header steps but stops before
 * the frames. EncodeFrames and DecodeFrames carry the step, the play area and the finger tracks
 * from frame to frame, so both must update them alike.
 */
#include "game/replay/ReplayFile.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "game/modes/GameModes.h"
#include "engine/Version.h"

namespace mw {

namespace {

// Eight separate characters with no terminating zero, so the format byte sits at index 8.
constexpr std::array<uint8_t, 8> kMagic{'M', 'W', 'R', 'E', 'P', 'L', 'A', 'Y'};
// OpeningFault refuses any other number, so a change to the byte layout needs a new value here.
constexpr uint8_t kFormat = 1;
// Only the reader enforces this: Encode writes a longer version as it is, and ParseHead then
// refuses the file.
constexpr size_t kMaxVersionBytes = 64;
// Encoder and decoder both start from this step, so a recording that runs at it never stores one.
// Changing it shifts the steps of files already written.
constexpr int64_t kDefaultStep = ReplayFile::kTicksPerSecond / 60;
// Positions further out than this many play areas are not a finger.
constexpr int64_t kMaxUnits = int64_t{ReplayFile::kUnit} * 256;

// Frame flags (the low bits of a frame's first number; the touch count sits above them).
enum : uint64_t {
    // The difference from the previous frame's step follows, as a signed number.
    kStepChanged = 1,
    kBack = 2,
    kPauseEvent = 4,
    // Read only together with kPauseEvent; alone it has no effect, because a frame without an
    // event leaves appPaused empty.
    kPaused = 8,
    kAreaChanged = 16,
    kScroll = 32,
    // The six flags fill bits 0 to 5. Two touches and a back press give 2 << 6 | 2 = 130. A
    // seventh flag would need a larger shift, which changes the format.
    kFlagBits = 6,
};

// Table-driven CRC-32, one byte at a time. Empty input gives 0, since the start value and the
// final inversion cancel out.
uint32_t Crc32Of(std::span<const uint8_t> data) {
    static const auto table = [] {
        // Built on the first call and kept: entry i is the remainder of the single byte i after
        // eight shift steps.
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t b : data) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Folds the sign into the lowest bit so that small negatives stay short in Var: 0, -1, 1, -2
// become 0, 1, 2, 3. A plain cast of -1 would take ten bytes.
uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

// Appends values to a growing buffer. Each write has a Reader counterpart that must be called in
// the same order, as the stream holds no names or types.
class Writer {
public:
    std::vector<uint8_t> bytes;
    void Byte(uint8_t b) { bytes.push_back(b); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02. Values below 128 take one byte.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            bytes.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(static_cast<uint8_t>(v));
    }
    void Signed(int64_t v) { Var(ZigZag(v)); }
    // Writes the low n bytes, lowest first, by shifting, so the file does not depend on the
    // machine's byte order.
    void Fixed(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Double(double d) { Fixed(std::bit_cast<uint64_t>(d), 8); }
    void Float(float f) { Fixed(std::bit_cast<uint32_t>(f), 4); }
    void Bytes(std::span<const uint8_t> b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
};

// Reads from a span; the first failure sticks with its reason, and later reads give zeros.
class Reader {
public:
    // Keeps a view, not a copy: the bytes must outlive the reader.
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Keeps the first reason, since later failures are usually consequences of it.
    void Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }
    size_t left() const { return b_.size() - at_; }
    size_t at() const { return at_; }
    bool done() const { return at_ == b_.size(); }

    // Other reads are built on this or on Take, so the bounds test and the sticky failure live in
    // these two places.
    uint8_t Byte() {
        if (!ok()) return 0;
        if (at_ >= b_.size()) {
            Fail("it ends too soon (truncated)");
            return 0;
        }
        return b_[at_++];
    }
    uint64_t Var() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            uint8_t b = Byte();
            if (!ok()) return 0;
            // The tenth byte has room for bit 63 alone, so a value above 1 there would not fit in
            // 64 bits; it also refuses an eleventh byte.
            if (shift == 63 && b > 1) break;
            v |= static_cast<uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail("a number is too long");
        return 0;
    }
    // A number that must not be above `max`.
    uint64_t Var(uint64_t max, const char* what) {
        uint64_t v = Var();
        // Tests ok first, so that a truncated number keeps its own reason. After a failure the
        // result is 0, which callers may cast or loop on without a check of their own.
        if (ok() && v > max) Fail(std::string(what) + " is out of range (" + std::to_string(v) + ")");
        return ok() ? v : 0;
    }
    int64_t Signed() { return UnZigZag(Var()); }
    uint64_t Fixed(int n) {
        uint64_t v = 0;
        // If the bytes run out midway, the ones already read stay in the result, so a caller must
        // look at ok() before it uses the value.
        for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(Byte()) << (8 * i);
        return v;
    }
    double Double() { return std::bit_cast<double>(Fixed(8)); }
    float Float() { return std::bit_cast<float>(static_cast<uint32_t>(Fixed(4))); }
    std::span<const uint8_t> Take(size_t n) {
        if (!ok()) return {};
        // Compared with what is left rather than by adding n to at_, a sum that a huge n could
        // wrap.
        if (n > left()) {
            Fail("it ends too soon (truncated)");
            return {};
        }
        auto s = b_.subspan(at_, n);
        at_ += n;
        return s;
    }

private:
    std::span<const uint8_t> b_;
    size_t at_ = 0;
    std::string error_;
};

// Where each finger was at its last two events: a moving finger's next position is predicted from
// them, so a steady drag costs a byte or two a coordinate.
struct FingerTrack {
    int64_t id;
    int64_t lastX = 0, lastY = 0, prevX = 0, prevY = 0;
    // Assumes the last movement repeats: from 90 to 100 the next guess is 110, and a finger that
    // does reach 110 stores 0.
    int64_t PredictX() const { return 2 * lastX - prevX; }
    int64_t PredictY() const { return 2 * lastY - prevY; }
    // With fresh set, both positions become the same point, so the next prediction is that point
    // with no movement carried over from an earlier touch.
    void Saw(int64_t x, int64_t y, bool fresh) {
        prevX = fresh ? x : lastX;
        prevY = fresh ? y : lastY;
        lastX = x;
        lastY = y;
    }
};

// Writes each frame as flags, then the step, area and scroll where flagged, then the touches.
// DecodeFrames reads in exactly this order. A frame with no touches and no changes is the single
// byte 0.
void EncodeFrames(Writer& w, const ReplayFrames& frames) {
    std::vector<FingerTrack> tracks;
    int64_t step = kDefaultStep;
    // No valid area is 0 by 0, so the first frame of a valid recording always stores its area.
    int32_t width = 0, height = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const ReplayFrame f = frames[i];
        uint64_t flags = static_cast<uint64_t>(f.touches.size()) << kFlagBits;
        if (f.stepTicks != step) flags |= kStepChanged;
        if (f.back) flags |= kBack;
        // The event and its value are separate bits because appPaused has three states: no event,
        // paused and resumed.
        if (f.appPaused) flags |= kPauseEvent | (*f.appPaused ? uint64_t{kPaused} : uint64_t{0});
        if (f.areaWidth != width || f.areaHeight != height) flags |= kAreaChanged;
        if (f.scroll != 0) flags |= kScroll;
        w.Var(flags);
        // Stored against the previous frame's step, which is replaced only after this line.
        if (flags & kStepChanged) w.Signed(f.stepTicks - step);
        step = f.stepTicks;
        if (flags & kAreaChanged) {
            w.Var(static_cast<uint64_t>(f.areaWidth));
            w.Var(static_cast<uint64_t>(f.areaHeight));
        }
        width = f.areaWidth;
        height = f.areaHeight;
        if (flags & kScroll) w.Signed(f.scroll);
        for (const ReplayTouch& t : f.touches) {
            // A finger is named by its slot, the order in which it first appeared, which is
            // shorter than repeating its id. Slots are never freed, so a returning id finds its
            // old one.
            size_t slot = 0;
            while (slot < tracks.size() && tracks[slot].id != t.fingerId) ++slot;
            // The kind takes the low two bits and the slot the rest: kind 1 on slot 2 is 1 | 2 <<
            // 2 = 9. A slot equal to the number of tracks announces a new finger, whose id
            // follows.
            w.Var(static_cast<uint64_t>(t.kind) | (static_cast<uint64_t>(slot) << 2));
            const bool fresh = slot == tracks.size();
            if (fresh) {
                tracks.push_back({t.fingerId});
                w.Signed(t.fingerId);
            }
            // Taken after the push_back, which may move the vector's elements.
            FingerTrack& track = tracks[slot];
            const bool down = t.kind == TouchEvent::Kind::Down;
            // A Down is stored relative to the finger's last position, as a new press does not
            // continue the old movement. Down at 100, then moves to 110 and 120, store 100, 10 and
            // 0 for a new finger.
            w.Signed(t.x - (down ? track.lastX : track.PredictX()));
            w.Signed(t.y - (down ? track.lastY : track.PredictY()));
            track.Saw(t.x, t.y, down);
        }
    }
}

// Reads `count` frames and hands each to `take` (one frame object, reused, so reading allocates
// only for the fingers it tracks); stops at the first fault, which the reader keeps.
template <class Take>
void DecodeFrames(Reader& r, uint64_t count, Take&& take) {
    // The same starting state as in EncodeFrames; any difference would shift the values decoded
    // from it.
    std::vector<FingerTrack> tracks;
    int64_t step = kDefaultStep;
    int32_t width = 0, height = 0;
    // Every frame takes at least one byte, so the count is held to the bytes there are.
    if (count > r.left()) {
        r.Fail("it claims " + std::to_string(count) + " frames in " + std::to_string(r.left()) + " bytes");
        return;
    }
    ReplayFrame f;
    for (uint64_t i = 0; i < count && r.ok(); ++i) {
        // The frame object is reused, so whatever the flags may leave out is cleared first.
        // Otherwise a pause or a scroll would repeat in later frames.
        f.touches.clear();
        f.back = false;
        f.appPaused.reset();
        f.scroll = 0;
        const uint64_t flags = r.Var();
        const uint64_t touches = flags >> kFlagBits;
        if (touches > ReplayFile::kMaxTouchesPerFrame) r.Fail("a frame claims " + std::to_string(touches) + " touches");
        if (flags & kStepChanged) {
            const int64_t change = r.Signed();
            // The change is bounded before it is added, so the sum cannot overflow; the sum itself
            // is tested next.
            if (change < -ReplayFile::kTicksPerSecond || change > ReplayFile::kTicksPerSecond) r.Fail("a frame step is out of range");
            else step += change;
        }
        if (r.ok() && (step < 0 || step > ReplayFile::kTicksPerSecond)) r.Fail("a frame step is out of range");
        f.stepTicks = step;
        if (flags & kAreaChanged) {
            width = static_cast<int32_t>(r.Var(ReplayFile::kMaxAreaSide, "the play area's width"));
            height = static_cast<int32_t>(r.Var(ReplayFile::kMaxAreaSide, "the play area's height"));
        }
        // Also catches a first frame without kAreaChanged, because width and height still hold
        // their starting 0.
        if (r.ok() && (width < 1 || height < 1)) r.Fail("a frame has no play area");
        f.areaWidth = width;
        f.areaHeight = height;
        f.back = (flags & kBack) != 0;
        if (flags & kPauseEvent) f.appPaused = (flags & kPaused) != 0;
        if (flags & kScroll) {
            const int64_t s = r.Signed();
            if (s < -1000000 || s > 1000000) r.Fail("a scroll is out of range");
            f.scroll = static_cast<int32_t>(s);
        }
        // Leaves before the touch loop, whose count may be the very number just refused.
        if (!r.ok()) break;
        for (uint64_t k = 0; k < touches && r.ok(); ++k) {
            const uint64_t head = r.Var();
            const uint64_t slot = head >> 2;
            ReplayTouch t;
            t.kind = static_cast<TouchEvent::Kind>(head & 3);
            // Slots must be introduced in order: with two fingers known, 0 and 1 are theirs, 2
            // adds one, and 3 is refused before it could index past the vector.
            if (slot > tracks.size()) {
                r.Fail("a touch names a finger it has not introduced");
                break;
            }
            if (slot == tracks.size()) {
                // Counts the different ids over the whole recording, not the fingers down at once.
                if (tracks.size() >= ReplayFile::kMaxFingers) {
                    r.Fail("too many fingers");
                    break;
                }
                tracks.push_back({r.Signed()});
            }
            FingerTrack& track = tracks[static_cast<size_t>(slot)];
            const bool down = t.kind == TouchEvent::Kind::Down;
            // Predictions stay within three times the bound, so only a residual can overflow.
            const int64_t dx = r.Signed(), dy = r.Signed();
            if (!r.ok()) break;
            // A position within the bound less a prediction within three times the bound is at
            // most four times the bound, so a larger residual cannot belong to a valid position.
            // Testing it first keeps the additions below from overflowing.
            if (dx < -4 * kMaxUnits || dx > 4 * kMaxUnits || dy < -4 * kMaxUnits || dy > 4 * kMaxUnits) {
                r.Fail("a touch is far outside the play area");
                break;
            }
            const int64_t x = dx + (down ? track.lastX : track.PredictX());
            const int64_t y = dy + (down ? track.lastY : track.PredictY());
            // Keeping accepted positions within the bound is also what limits the next prediction,
            // so this test must come before Saw.
            if (x < -kMaxUnits || x > kMaxUnits || y < -kMaxUnits || y > kMaxUnits) {
                r.Fail("a touch is far outside the play area");
                break;
            }
            track.Saw(x, y, down);
            t.fingerId = track.id;
            t.x = static_cast<int32_t>(x);
            t.y = static_cast<int32_t>(y);
            f.touches.push_back(t);
        }
        // Only a complete frame is handed on. The object is overwritten by the next frame, so a
        // receiver that wants to keep it must copy it.
        if (r.ok()) take(f);
    }
}

// Accepts space to tilde. Bytes from 0x80 up fail whether char is signed or not: they are negative
// in one case and above 0x7E in the other.
bool Printable(std::string_view s) {
    for (char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// The fields before the frames: where the game began and how many frames, checksums and payload
// bytes follow. Shared by the full read and the header-only read, so both refuse alike.
struct HeadCounts {
    // These are the file's own claims; the callers still have to compare them with the bytes
    // present.
    uint64_t frames = 0, checksums = 0, payloadBytes = 0;
};

// Reads in the order Encode writes. It does not return at a fault: the reader gives zeros from
// then on, and the caller tests r.ok() at the end and drops the half-filled f.
void ParseHead(Reader& r, ReplayFile& f, HeadCounts& c) {
    const auto version = r.Take(static_cast<size_t>(r.Var(kMaxVersionBytes, "the version's length")));
    f.gameVersion.assign(version.begin(), version.end());
    if (r.ok() && !Printable(f.gameVersion)) r.Fail("its version is not text");
    // An exact match is required, so a recording from another build is refused even if its layout
    // is the same. The text test comes first because this message quotes the version.
    if (r.ok() && f.gameVersion != kGameVersion)
        r.Fail("it was recorded by build " + f.gameVersion + "; this is build " + kGameVersion);
    f.scene = static_cast<int32_t>(r.Var(INT32_MAX, "the scene"));
    if (r.ok() && !IsGameScene(f.scene)) r.Fail("scene " + std::to_string(f.scene) + " is not a game");
    f.seed = r.Fixed(8);
    // Two flags, so 3 is the largest value; a higher bit is refused rather than ignored.
    const uint64_t flags = r.Var(3, "the settings' flags");
    f.settings.uiNegative = flags & 1;
    f.settings.controlHintSeen = flags & 2;
    f.settings.weaponId = static_cast<int32_t>(r.Var(98, "the weapon"));
    f.settings.effectId = static_cast<int32_t>(r.Var(98, "the effect"));
    f.clock.time = r.Double();
    f.clock.unscaledTime = r.Double();
    f.clock.frameCount = static_cast<int64_t>(r.Var(uint64_t{1} << 48, "the frame count"));
    f.clock.timeScale = r.Float();
    f.clock.accumulator = r.Double();
    // isfinite turns away NaN and infinity, which raw stored bits can hold.
    auto sane = [](double v, double max) { return std::isfinite(v) && v >= 0 && v <= max; };
    if (r.ok() && !(sane(f.clock.time, 1e9) && sane(f.clock.unscaledTime, 1e9) && sane(f.clock.timeScale, 100) &&
                    sane(f.clock.accumulator, 1)))
        r.Fail("its clock is out of range");
    // Held fingers are stored as plain positions, without prediction or a kind, and do not enter
    // the finger tracks of the frames.
    const uint64_t heldCount = r.Var(ReplayFile::kMaxTouchesPerFrame, "the fingers held");
    for (uint64_t i = 0; i < heldCount && r.ok(); ++i) {
        ReplayTouch t;
        t.fingerId = r.Signed();
        const int64_t x = r.Signed(), y = r.Signed();
        if (x < -kMaxUnits || x > kMaxUnits || y < -kMaxUnits || y > kMaxUnits) r.Fail("a held finger is far outside the play area");
        t.x = static_cast<int32_t>(x);
        t.y = static_cast<int32_t>(y);
        f.held.push_back(t);
    }
    c.frames = r.Var(ReplayFile::kMaxFrames, "the frame count");
    c.checksums = r.Var(ReplayFile::kMaxFrames / ReplayFile::kChecksumFrames + 1, "the checksum count");
    // One per whole block of frames and the final one; fewer leaves the end unchecked.
    if (r.ok() && c.checksums > c.frames / ReplayFile::kChecksumFrames + 1) r.Fail("it has more checksums than frames");
    // Left unbounded here: Decode compares it with the bytes left, DecodeHeader with the largest
    // file size.
    c.payloadBytes = r.Var();
}

// What is wrong with a file of `fileSize` bytes that begins with `head`, judged by its size, magic
// and format alone; empty when nothing is.
std::string OpeningFault(std::span<const uint8_t> head, uint64_t fileSize) {
    // The size test comes first, so an oversized file is refused whatever it contains.
    if (fileSize > ReplayFile::kMaxFileBytes) return "it is larger than any replay (" + std::to_string(fileSize) + " bytes)";
    // 8 magic bytes, 1 format byte and a 4-byte CRC make 13 the least size. Both callers rely on
    // this test when they cut the opening off, and std::equal needs the length checked before it
    // reads.
    if (fileSize < kMagic.size() + 1 + 4 || head.size() < kMagic.size() + 1 ||
        !std::equal(kMagic.begin(), kMagic.end(), head.begin()))
        return "it is not a replay";
    if (head[kMagic.size()] != kFormat)
        return "it is in replay format " + std::to_string(head[kMagic.size()]) + "; this build reads format " +
               std::to_string(kFormat);
    return {};
}

}  // namespace

uint32_t ReplayFile::Crc32(std::span<const uint8_t> bytes) { return Crc32Of(bytes); }

int32_t ReplayFile::ToUnits(float pixels, int32_t areaSide) {
    // Positions are stored as a fraction of the area's side, so they carry over to another size. A
    // side of 0 or less counts as 1, which avoids dividing by zero.
    const double u = std::nearbyint(static_cast<double>(pixels) * kUnit / std::max(areaSide, 1));
    // Written as a negated comparison so that NaN lands here too; casting NaN to an integer is
    // undefined. The clamped values are the outermost ones DecodeFrames accepts.
    if (!(u > -static_cast<double>(kMaxUnits))) return static_cast<int32_t>(-kMaxUnits);
    if (!(u < static_cast<double>(kMaxUnits))) return static_cast<int32_t>(kMaxUnits);
    return static_cast<int32_t>(u);
}

// Applies the same minimum side as ToUnits, so the two stay inverse up to rounding and clamping.
float ReplayFile::ToPixels(int32_t units, int32_t areaSide) {
    return static_cast<float>(static_cast<double>(units) * std::max(areaSide, 1) / kUnit);
}

int64_t ReplayFile::ToTicks(double seconds) {
    // The negated test sends NaN to 0 along with zero and negative times.
    if (!(seconds > 0)) return 0;
    // One second is the longest step DecodeFrames accepts; the cap also keeps infinity away from
    // llround.
    if (seconds >= 1.0) return kTicksPerSecond;
    return static_cast<int64_t>(std::llround(seconds * kTicksPerSecond));
}

double ReplayFile::ToSeconds(int64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond); }

// Checks no ranges itself: values outside the limits in ParseHead and DecodeFrames give bytes that
// Decode refuses.
std::vector<uint8_t> ReplayFile::Encode() const {
    Writer w;
    w.Bytes(kMagic);
    w.Byte(kFormat);
    w.Var(gameVersion.size());
    w.Bytes({reinterpret_cast<const uint8_t*>(gameVersion.data()), gameVersion.size()});
    w.Var(static_cast<uint64_t>(scene));
    w.Fixed(seed, 8);
    w.Var((settings.uiNegative ? 1u : 0u) | (settings.controlHintSeen ? 2u : 0u));
    w.Var(static_cast<uint64_t>(settings.weaponId));
    w.Var(static_cast<uint64_t>(settings.effectId));
    w.Double(clock.time);
    w.Double(clock.unscaledTime);
    w.Var(static_cast<uint64_t>(clock.frameCount));
    w.Float(clock.timeScale);
    w.Double(clock.accumulator);
    w.Var(held.size());
    for (const ReplayTouch& t : held) {
        w.Signed(t.fingerId);
        w.Signed(t.x);
        w.Signed(t.y);
    }
    // Encoded into a buffer of its own because its length has to be written ahead of it.
    Writer payload;
    EncodeFrames(payload, frames);
    w.Var(frames.size());
    // The final checksum follows the block ones, counted with them.
    w.Var(checksums.size() + (finalChecksum ? 1 : 0));
    w.Var(payload.bytes.size());
    w.Bytes(payload.bytes);
    // Block checksums first, the final one last: Decode tells them apart by position and count
    // alone, so a final checksum needs the full set of block ones before it.
    for (uint32_t c : checksums) w.Fixed(c, 4);
    if (finalChecksum) w.Fixed(*finalChecksum, 4);
    // The CRC is computed before Fixed appends it, so it covers everything from the magic to the
    // last checksum and not itself.
    w.Fixed(Crc32Of(w.bytes), 4);
    // A member is not moved implicitly on return; without std::move the buffer would be copied.
    return std::move(w.bytes);
}

ReplayRead ReplayFile::Decode(std::span<const uint8_t> bytes) {
    ReplayRead out;
    // Clears the file as well, so a result holds either a file or a reason.
    auto refuse = [&](std::string why) {
        out.file.reset();
        out.error = std::move(why);
        return out;
    };
    if (std::string why = OpeningFault(bytes, bytes.size()); !why.empty()) return refuse(std::move(why));
    // Cannot underflow: OpeningFault has already refused anything shorter than 13 bytes.
    const auto body = bytes.first(bytes.size() - 4);
    Reader tail(bytes.last(4));
    // Checked before parsing, so a damaged file is reported as damaged and not as some odd field
    // value.
    if (Crc32Of(body) != static_cast<uint32_t>(tail.Fixed(4))) return refuse("it is damaged (its check sum does not match)");

    Reader r(body.subspan(kMagic.size() + 1));
    ReplayFile f;
    HeadCounts counts;
    ParseHead(r, f, counts);
    const uint64_t frameCount = counts.frames, checksumCount = counts.checksums, payloadBytes = counts.payloadBytes;
    // Compared at 64 bits, before the cast to size_t below could shorten the number.
    if (r.ok() && payloadBytes > r.left()) r.Fail("it ends too soon (truncated)");
    const std::span<const uint8_t> payload = r.Take(static_cast<size_t>(payloadBytes));
    if (!r.ok()) return refuse(r.error());
    // Counted and checked first, then kept: the compact form is sized once, exactly.
    Reader frames(payload);
    size_t touchCount = 0;
    DecodeFrames(frames, frameCount, [&](const ReplayFrame& fr) { touchCount += fr.touches.size(); });
    // The frames must use up the payload exactly; bytes left over mean that the count and the data
    // disagree.
    if (frames.ok() && !frames.done()) frames.Fail("its frames have bytes left over");
    if (!frames.ok()) return refuse(frames.error());
    f.frames.reserve(static_cast<size_t>(frameCount), touchCount);
    Reader again(payload);
    DecodeFrames(again, frameCount, [&](const ReplayFrame& fr) { f.frames.push_back(fr); });
    // r now stands after the payload, and body excludes the CRC, so only checksums of 4 bytes each
    // may remain.
    if (checksumCount * 4 != r.left()) return refuse("its checksums do not fill the rest of it");
    // The last of a full set is the final checksum; a shorter set holds block checksums only.
    const uint64_t blocks = std::min<uint64_t>(checksumCount, frameCount / kChecksumFrames);
    f.checksums.reserve(static_cast<size_t>(blocks));
    for (uint64_t i = 0; i < blocks; ++i) f.checksums.push_back(static_cast<uint32_t>(r.Fixed(4)));
    // With blocks of 60, 150 frames have 2 whole blocks: a count of 3 gives two block checksums
    // and a final one, while a count of 2 leaves finalChecksum empty.
    if (checksumCount > blocks) f.finalChecksum = static_cast<uint32_t>(r.Fixed(4));
    out.file = std::move(f);
    return out;
}

// Needs just the beginning of the file, but the whole header must be in it or the read fails as
// truncated. Neither the CRC nor the frames are examined, so a file accepted here can still be
// refused by Decode.
ReplayHeaderRead ReplayFile::DecodeHeader(std::span<const uint8_t> head, uint64_t fileSize) {
    ReplayHeaderRead out;
    if (std::string why = OpeningFault(head, fileSize); !why.empty()) {
        out.error = std::move(why);
        return out;
    }
    const size_t opening = kMagic.size() + 1;
    Reader r(head.subspan(opening));
    ReplayFile f;
    HeadCounts c;
    ParseHead(r, f, c);
    // The sizes it claims must add up to the file's: a truncated or padded file is not listed.
    const uint64_t claimed = opening + r.at() + c.payloadBytes + c.checksums * 4 + 4;
    // The payload count is also bounded by itself, because a huge one could wrap the sum round to
    // a matching size.
    if (r.ok() && (c.payloadBytes > kMaxFileBytes || claimed != fileSize))
        r.Fail("its size (" + std::to_string(fileSize) + " bytes) is not the " + std::to_string(claimed) + " its header claims");
    if (!r.ok()) {
        out.error = r.error();
        return out;
    }
    out.header = ReplayHeader{std::move(f.gameVersion), f.scene, f.seed, c.frames};
    return out;
}

std::optional<ReplayFile> ReplayFile::Load(const std::string& path) {
    auto refuse = [&](const std::string& why) {
        Log::Warn("replay " + path + " refused: " + why);
        return std::nullopt;
    };
    std::error_code ec;
    // Before opening: a pipe would wait for a writer.
    const auto status = std::filesystem::status(path, ec);
    // A missing path passes this test and is reported by the failed open instead.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return refuse("it is not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("it cannot be opened");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return refuse("its size cannot be read");
    // Tested before the buffer is allocated, so the file's size cannot ask for more memory than a
    // replay may need.
    if (size > kMaxFileBytes) return refuse("it is larger than any replay (" + std::to_string(size) + " bytes)");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // Fails as well if the file has become shorter since its size was taken.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return refuse("it cannot be read");
    ReplayRead read = Decode(bytes);
    if (!read.file) return refuse(read.error);
    return std::move(read.file);
}

bool ReplayFile::Save(const std::string& path) const {
    const std::vector<uint8_t> bytes = Encode();
    // Written beside the target and renamed once complete, so a failed write leaves an earlier
    // replay at this path as it was.
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a full disk may show only now. The test after
        // it covers the open, the write and the flush together.
        out.close();
        if (!out) {
            Log::Warn("replay " + path + " not written: the file cannot be written");
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    // Runs after the block has ended and the stream is closed; the rename replaces a file already
    // at this path.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Warn("replay " + path + " not written: " + ec.message());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace mw
