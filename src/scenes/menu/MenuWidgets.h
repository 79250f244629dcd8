// The menu scene's widget vocabulary: colours, text sizes, labels, buttons, gauges and pop-ups
// on the 1080 x 2160 reference canvas, shared by the builders of the menu's pages and panels.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/common/BuildHelpers.h"

namespace mw {

class TextLocalizerUI;

namespace MenuWidgets {

// Opaque: the header, the tab bar and the pop-up windows hide what lies under them.
inline constexpr Color kPanelColor{0.08f, 0.07f, 0.20f, 1.f};
inline constexpr Color kCardColor{0.14f, 0.12f, 0.32f, 0.95f};
inline constexpr Color kDimmer{0, 0, 0, 0.65f};
inline constexpr Color kGold{1.f, 0.85f, 0.35f, 1};
inline constexpr Color kSoft{0.75f, 0.78f, 1.f, 1};
// Unifont is 16 px; interface texts use whole multiples of it.
inline constexpr float kSmall = 32, kNormal = 48, kLarge = 64;
// Sprites are drawn small and scaled by whole numbers.
inline constexpr float kGaugeScale = 6;

RectTransform& Centered(const std::string& name, Object* parent, Vec2 pos, Vec2 size);

Text& AddText(RectTransform& r, const std::string& text, float size = kNormal,
              TextAlign align = TextAlign::MiddleCenter, Color c = Color::White());

// A text whose words come from the localisation table.
TextLocalizerUI& AddLabel(RectTransform& r, const std::string& key, float size = kNormal,
                          TextAlign align = TextAlign::MiddleCenter, Color c = Color::White());

template <class Fn>
Button& AddButton(Object* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite,
                  const std::string& key, Fn onClick, float textSize = kNormal) {
    RectTransform& r = Centered(name, parent, pos, size);
    build::AddImage(r, sprite, Color::White(), true);
    auto& b = r.object().Add<Button>();
    b.onClick.AddListener(onClick);
    if (!key.empty()) AddLabel(build::Stretch("Label", &r.object(), {-24, 0}), key, textSize);
    return b;
}

// An icon button (arrows, close): the sprite is the whole button.
template <class Fn>
Button& AddIconButton(RectTransform& r, const std::string& sprite, Fn onClick) {
    build::AddImage(r, sprite, Color::White(), true);
    auto& b = r.object().Add<Button>();
    b.onClick.AddListener(onClick);
    return b;
}

// The same, centred on a square rect of its own.
template <class Fn>
Button& AddIconButton(Object* parent, const std::string& name, Vec2 pos, float side, const std::string& sprite,
                      Fn onClick) {
    return AddIconButton(Centered(name, parent, pos, {side, side}), sprite, onClick);
}

// A gauge drawn at sprite scale: the returned fill slides from -width (empty) to 0 (full).
RectTransform& Gauge(Object* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 backSize,
                     Vec2 fillSize, const std::string& back, const std::string& fill,
                     RectTransform** container = nullptr);

// A scrolling list drawn `scale` canvas units per list unit (so sprites show at a whole scale):
// the window at `pos` from its parent's top, `size` list units, and the returned content, which
// spans the window's width and grows downward from its top.
RectTransform& ScrollList(Object* parent, const std::string& name, Vec2 pos, Vec2 size, float scale);

// A full-screen pop-up: a dimmer that takes every touch, and a window on it.
RectTransform& PopUp(Object* root, const std::string& name, Vec2 windowSize, Object*& panelOut);

}  // namespace MenuWidgets
}  // namespace mw
