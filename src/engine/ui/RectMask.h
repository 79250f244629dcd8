// Clips what lies under it to its rectangle (gauges that slide inside a frame).
//
// Contract: the clip is the mask's own rect as laid out this frame, read when the UI tree is walked
// for drawing and for touches; it holds no pointers, and a mask on an object without a
// RectTransform clips nothing.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace mw {

class RectMask : public UiBehaviour {
public:
    std::optional<Rect> ChildClip() override;
};

}  // namespace mw
