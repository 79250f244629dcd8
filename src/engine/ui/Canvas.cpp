/*
 * Keeps the list of existing canvases and fits each one to the screen. The scale factor is worked
 * out from the screen size and the reference resolution, and Apply writes it, with the screen's
 * centre, into the object's Transform. The setters store their value first and then lay the tree
 * out again with it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace mw {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::all() { return Registry(); }

Canvas& Canvas::Create(std::string name, Vec2 referenceResolution, float matchWidthOrHeight) {
    Object& o = CreateObject(std::move(name));
    Canvas& c = o.Add<Canvas>();
    c.referenceResolution_ = referenceResolution;
    c.match_ = matchWidthOrHeight;
    c.Relayout();
    return c;
}

void Canvas::SetReferenceResolution(Vec2 r) {
    referenceResolution_ = r;
    Relayout();
}

void Canvas::SetMatchWidthOrHeight(float m) {
    match_ = m;
    Relayout();
}

float Canvas::scaleFactor() const {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // A size of zero or less gives scale 1, so size() does not divide by zero and the logarithms
    // below get positive ratios.
    if (w <= 0 || h <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1.f;
    float m = Clamp01(match_);
    if (m == 0) return w / referenceResolution_.x;
    if (m == 1) return h / referenceResolution_.y;
    float lw = Log2(w / referenceResolution_.x);
    float lh = Log2(h / referenceResolution_.y);
    // A 2160 x 2160 screen against 1080 x 2160 has ratios 2 and 1, logs 1 and 0; match 0.5 gives
    // 2^0.5, about 1.41.
    return Exp2(Lerp(lw, lh, m));
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return Vec2{static_cast<float>(Screen::width), static_cast<float>(Screen::height)} / s;
}

void Canvas::Apply() {
    Transform& t = transform();
    float s = scaleFactor();
    Vec3 centre{static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f, t.position().z};
    t.localRotation = 0;
    t.localScale = {s, s, 1};
    // A canvas belongs on a root object; under a parent it still covers the play area.
    if (t.parent()) t.SetPosition(centre);
    else t.localPosition = centre;
}

}  // namespace mw
