/*
 * Thin wrappers that create or extend scene objects and return the new part for further setup.
 */
#include "scenes/common/BuildHelpers.h"

#include "engine/Object.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace mw::build {

SpriteRenderer& Sprite(Object& o, const std::string& sprite, int sortingOrder) {
    auto& r = o.Add<SpriteRenderer>(sprite);
    r.sortingOrder = sortingOrder;
    return r;
}

void Looping(Object& o, const std::string& sprite) {
    o.Add<SpriteAnimator>(sprite).loop = SpriteAnimator::LoopMode::Loop;
}

RectTransform& Rect(const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    RectTransform& r = RectTransform::Create(name, parent);
    // With both anchors on one point, the size delta set below is the rect's full size.
    r.SetAnchors(anchor, anchor);
    r.SetPivot(pivot);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(pos);
    return r;
}

RectTransform& Stretch(const std::string& name, Object* parent, Vec2 sizeDelta, Vec2 pos) {
    RectTransform& r = RectTransform::Create(name, parent);
    r.SetAnchors({0, 0}, {1, 1});
    // The anchors span the whole parent, so this is added to its size: {-40, -20} in a 1000 by 150
    // parent gives 960 by 130.
    r.SetSizeDelta(sizeDelta);
    r.SetAnchoredPosition(pos);
    return r;
}

Image& AddImage(RectTransform& r, const std::string& sprite, Color color, bool touchable) {
    auto& img = r.object().Add<Image>();
    img.sprite = sprite;
    img.color = color;
    // Off by default, so a decorative image does not take touches meant for a control beneath it.
    img.raycastTarget = touchable;
    return img;
}

}  // namespace mw::build
