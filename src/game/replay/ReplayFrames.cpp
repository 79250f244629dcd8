/*
 * Packs each frame into one 32-bit word and puts its touches in a single shared array, with values
 * that do not fit or seldom change kept in side lists sorted by frame index. push_back does all
 * the packing and operator[] undoes it. Set and resize keep the arrays in step by cutting the tail
 * and appending again. Since the side lists are searched by binary search, frames must go in in
 * index order.
 */
#include "game/replay/ReplayFrames.h"

#include <algorithm>

namespace mw {

namespace {

constexpr uint32_t kStepBits = 20;
// Doubles as the marker for an entry in odd_, so the largest step a word holds itself is 1048574
// ticks, about 1.75 seconds.
constexpr uint32_t kOddStep = (1u << kStepBits) - 1;
constexpr uint32_t kBack = 1u << 20, kPauseEvent = 1u << 21, kPaused = 1u << 22, kScroll = 1u << 23;
constexpr uint32_t kCountShift = 24;
constexpr uint32_t kMaxWordTouches = 255;
constexpr size_t kStartEvery = 64;

template <class List>
auto FindFrame(const List& list, size_t frame) {
    return std::lower_bound(list.begin(), list.end(), frame,
                            [](const auto& entry, size_t f) { return entry.frame < f; });
}

template <class List>
void DropFrom(List& list, size_t frame) {
    list.erase(FindFrame(list, frame), list.end());
}

}  // namespace

// Starts from the stored offset of the frame's block of 64 and adds the counts before it: frame
// 130 takes starts_[2], then the counts of frames 128 and 129. At most 63 counts are added.
size_t ReplayFrames::TouchStart(size_t i) const {
    size_t at = starts_[i / kStartEvery];
    for (size_t k = i - i % kStartEvery; k < i; ++k) at += TouchCount(k);
    return at;
}

uint32_t ReplayFrames::TouchCount(size_t i) const {
    if ((words_[i] & kOddStep) == kOddStep) return FindFrame(odd_, i)->touches;
    return words_[i] >> kCountShift;
}

uint32_t ReplayFrames::SlotOf(int64_t fingerId) {
    // The slot offered is the index the id gets if it is pushed next, so slots_ and fingers_
    // agree.
    auto [it, fresh] = slots_.try_emplace(fingerId, static_cast<uint32_t>(fingers_.size()));
    if (fresh) fingers_.push_back(fingerId);
    return it->second;
}

ReplayFrame ReplayFrames::operator[](size_t i) const {
    ReplayFrame f;
    // The checked access throws on an index past the end before the unchecked lookups below use
    // it.
    const uint32_t w = words_.at(i);
    if ((w & kOddStep) == kOddStep) f.stepTicks = FindFrame(odd_, i)->step;
    else f.stepTicks = w & kOddStep;
    f.back = (w & kBack) != 0;
    if (w & kPauseEvent) f.appPaused = (w & kPaused) != 0;
    if (w & kScroll) f.scroll = FindFrame(scrolls_, i)->value;
    // The area of the last change at or before this frame.
    auto area = std::upper_bound(areas_.begin(), areas_.end(), i, [](size_t f, const Area& a) { return f < a.frame; });
    // With no change at or before this frame, the area stays at the default 0 by 0, which
    // push_back relies on when it stores no entry.
    if (area != areas_.begin()) {
        --area;
        f.areaWidth = area->width;
        f.areaHeight = area->height;
    }
    const size_t start = TouchStart(i), count = TouchCount(i);
    f.touches.reserve(count);
    for (size_t k = start; k < start + count; ++k) {
        const Touch& t = touches_[k];
        f.touches.push_back({fingers_[t.slotKind >> 2], static_cast<TouchEvent::Kind>(t.slotKind & 3), t.x, t.y});
    }
    return f;
}

void ReplayFrames::push_back(const ReplayFrame& f) {
    const size_t i = words_.size();
    // Must come before this frame's touches are appended, so that the offset points at the first
    // of them.
    if (i % kStartEvery == 0) starts_.push_back(static_cast<uint32_t>(touches_.size()));
    uint32_t w = 0;
    const bool oddStep = f.stepTicks < 0 || f.stepTicks >= kOddStep;
    if (oddStep || f.touches.size() > kMaxWordTouches) {
        w = kOddStep;
        odd_.push_back({static_cast<uint32_t>(i), f.stepTicks, static_cast<uint32_t>(f.touches.size())});
    } else {
        // A step of 10000 ticks with 2 touches gives 0x02002710.
        w = static_cast<uint32_t>(f.stepTicks) | static_cast<uint32_t>(f.touches.size()) << kCountShift;
    }
    if (f.back) w |= kBack;
    if (f.appPaused) w |= kPauseEvent | (*f.appPaused ? kPaused : 0u);
    if (f.scroll != 0) {
        w |= kScroll;
        scrolls_.push_back({static_cast<uint32_t>(i), f.scroll});
    }
    const bool sameArea = areas_.empty() ? f.areaWidth == 0 && f.areaHeight == 0
                                         : areas_.back().width == f.areaWidth && areas_.back().height == f.areaHeight;
    if (!sameArea) areas_.push_back({static_cast<uint32_t>(i), f.areaWidth, f.areaHeight});
    for (const ReplayTouch& t : f.touches)
        touches_.push_back({SlotOf(t.fingerId) << 2 | (static_cast<uint32_t>(t.kind) & 3), t.x, t.y});
    words_.push_back(w);
}

// Touches and side lists lie in frame order, so the later frames are unpacked, cut off and
// appended again; the cost grows with the number of frames after i.
void ReplayFrames::Set(size_t i, const ReplayFrame& f) {
    std::vector<ReplayFrame> after;
    after.reserve(size() - i - 1);
    for (size_t k = i + 1; k < size(); ++k) after.push_back((*this)[k]);
    resize(i);
    push_back(f);
    for (const ReplayFrame& a : after) push_back(a);
}

void ReplayFrames::SetStep(size_t i, int64_t stepTicks) {
    ReplayFrame f = (*this)[i];
    if (f.stepTicks == stepTicks) return;
    const bool wasOdd = (words_[i] & kOddStep) == kOddStep;
    const bool isOdd = stepTicks < 0 || stepTicks >= kOddStep || f.touches.size() > kMaxWordTouches;
    // Only when the step sits in the word before and after can it be swapped in place; otherwise
    // odd_ changes too and Set rebuilds the tail.
    if (!wasOdd && !isOdd) {
        words_[i] = (words_[i] & ~kOddStep) | static_cast<uint32_t>(stepTicks);
        return;
    }
    f.stepTicks = stepTicks;
    Set(i, f);
}

void ReplayFrames::resize(size_t n, const ReplayFrame& fill) {
    if (n >= size()) {
        while (size() < n) push_back(fill);
        return;
    }
    // Comes first because TouchStart needs starts_ uncut: for n = 64 it reads starts_[1], which
    // the resize below drops.
    touches_.resize(TouchStart(n));
    words_.resize(n);
    starts_.resize((n + kStartEvery - 1) / kStartEvery);
    DropFrom(areas_, n);
    DropFrom(scrolls_, n);
    DropFrom(odd_, n);
}

void ReplayFrames::reserve(size_t frames, size_t touches) {
    words_.reserve(frames);
    starts_.reserve((frames + kStartEvery - 1) / kStartEvery);
    touches_.reserve(touches);
}

size_t ReplayFrames::HeapBytes() const {
    return words_.capacity() * sizeof(uint32_t) + starts_.capacity() * sizeof(uint32_t) +
           touches_.capacity() * sizeof(Touch) + fingers_.capacity() * sizeof(int64_t) +
           slots_.size() * (sizeof(int64_t) + sizeof(uint32_t) + 2 * sizeof(void*)) +
           slots_.bucket_count() * sizeof(void*) + areas_.capacity() * sizeof(Area) +
           scrolls_.capacity() * sizeof(Scroll) + odd_.capacity() * sizeof(Odd);
}

// Compares unpacked frames, since slot numbers may differ between equal recordings: resize leaves
// the fingers of dropped frames in their slots.
bool ReplayFrames::operator==(const ReplayFrames& o) const {
    if (size() != o.size()) return false;
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i] != o[i]) return false;
    return true;
}

}  // namespace mw
