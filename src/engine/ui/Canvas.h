// The root of a UI tree: covers the play area and scales the UI to the screen.
//
// Contract: a canvas is listed from its creation to its destruction; the list from all() holds
// pointers valid for the current frame only.
#pragma once

#include <vector>

#include <string>

#include "engine/ui/RectTransform.h"

namespace mw {

// A canvas is its root object's rect: it sits at the play area's centre with scale = scaleFactor,
// so its size is the play area divided by the scale factor (play-area pixels in the world).
// The scale follows the reference resolution: by width (match 0), by height (match 1), or a
// blend of the two in log space.
class Canvas : public RectTransform {
public:
    Canvas();
    ~Canvas() override;
    // Every canvas that exists, in creation order (the UI walks these, not the whole scene).
    static const std::vector<Canvas*>& all();

    // Makes a root object with a canvas.
    static Canvas& Create(std::string name, Vec2 referenceResolution = {1080, 2160}, float matchWidthOrHeight = 0);

    // Canvases draw and take touches by sort order (higher on top), then by root order.
    int sortOrder = 0;

    Vec2 referenceResolution() const { return referenceResolution_; }
    float matchWidthOrHeight() const { return match_; }
    // Both lay the whole tree out again at once, so world positions read afterwards are current.
    void SetReferenceResolution(Vec2 r);
    void SetMatchWidthOrHeight(float m);

    float scaleFactor() const;
    Vec2 size() const override;
    void Apply() override;
    void Awake() override { Relayout(); }

private:
    Vec2 referenceResolution_{1080, 2160};
    float match_ = 0;
};

}  // namespace mw
