// Clips what lies under it to its rectangle (gauges that slide inside a frame).
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace mw {

class RectMask : public UiBehaviour {
public:
    std::optional<Rect> ChildClip() override;
};

}  // namespace mw
