// A recorded game's frames, kept compact: a replay read from a file costs a small multiple of the
// file's size in memory (about 4 bytes a frame and 12 a touch, where the file spends at least 1
// and 3), whatever the frames hold.
//
// Contract: a sequence of ReplayFrame values. Reading one (operator[], front, back) builds it
// anew, so keep the value, not a reference into the container; changing one goes through Set or
// SetStep. Frames are appended at the end; reading them in order costs a constant per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/input/Touch.h"

namespace mw {

// One finger event. Positions are fractions of the play area in units of 1/ReplayFile::kUnit,
// lower-left origin, y up; a finger may be outside the area (a mouse over the bars).
struct ReplayTouch {
    int64_t fingerId = 0;
    TouchEvent::Kind kind = TouchEvent::Kind::Down;
    int32_t x = 0, y = 0;
    bool operator==(const ReplayTouch&) const = default;
};

struct ReplayFrame {
    int64_t stepTicks = 0;  // the frame's real time step in ticks (ReplayFile::kTicksPerSecond a second)
    int32_t areaWidth = 0, areaHeight = 0;  // the play area in pixels during this frame
    std::vector<ReplayTouch> touches;
    bool back = false;
    std::optional<bool> appPaused;  // the app went to the background (true) or came back
    int32_t scroll = 0;             // mouse-wheel notches in thousandths
    bool operator==(const ReplayFrame&) const = default;
};

class ReplayFrames {
public:
    size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }

    ReplayFrame operator[](size_t i) const;
    ReplayFrame front() const { return (*this)[0]; }
    ReplayFrame back() const { return (*this)[size() - 1]; }

    void push_back(const ReplayFrame& f);
    // Frame i becomes f (the frames after it are laid down again when its touch count changes).
    void Set(size_t i, const ReplayFrame& f);
    void SetStep(size_t i, int64_t stepTicks);
    // Keeps the first n frames, or appends copies of `fill` up to n.
    void resize(size_t n, const ReplayFrame& fill = {});
    void clear() { *this = ReplayFrames{}; }
    // Room for this many frames and touches, so a reader that counted them first allocates once.
    void reserve(size_t frames, size_t touches);

    // The bytes held, for the bound on a replay's memory.
    size_t HeapBytes() const;

    bool operator==(const ReplayFrames& o) const;

private:
    // A touch: the finger's slot in fingers_ and the kind in one word, then the position.
    struct Touch {
        uint32_t slotKind;
        int32_t x, y;
    };
    // Rare values, kept beside the frame words by frame index, in frame order.
    struct Area {
        uint32_t frame;
        int32_t width, height;
    };
    struct Scroll {
        uint32_t frame;
        int32_t value;
    };
    struct Odd {  // a step or touch count too large for its frame word
        uint32_t frame;
        int64_t step;
        uint32_t touches;
    };

    size_t TouchStart(size_t i) const;
    uint32_t TouchCount(size_t i) const;
    uint32_t SlotOf(int64_t fingerId);

    // Per frame: step ticks (20 bits; all ones: see odd_), then back, a pause event, paused and
    // a scroll (a bit each), then the touch count (8 bits; more: see odd_).
    std::vector<uint32_t> words_;
    std::vector<uint32_t> starts_;  // the first touch of every 64th frame
    std::vector<Touch> touches_;
    std::vector<int64_t> fingers_;  // finger ids by slot, in the order they first appear
    std::unordered_map<int64_t, uint32_t> slots_;
    std::vector<Area> areas_;       // the play area from each frame on where it changes
    std::vector<Scroll> scrolls_;
    std::vector<Odd> odd_;
};

}  // namespace mw
