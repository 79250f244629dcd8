/*
 * Puts together the shared widgets of the menu from rects, images and components. Each helper
 * creates its objects under the given parent and returns the part the caller goes on to fill or
 * move, which for gauges, lists and pop-ups is an inner rect and not the outermost one. Nothing is
 * kept here between calls.
 */
#include "scenes/menu/MenuWidgets.h"

#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "game/localisation/TextLocalizerUI.h"

namespace mw::MenuWidgets {

using build::AddImage;
using build::Rect;
using build::Stretch;

RectTransform& Centered(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
    return Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

Text& AddText(RectTransform& r, const std::string& text, float size, TextAlign align, Color c) {
    auto& t = r.object().Add<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.color = c;
    return t;
}

// The text starts empty; the localiser on the same object supplies the words from the key.
TextLocalizerUI& AddLabel(RectTransform& r, const std::string& key, float size, TextAlign align, Color c) {
    AddText(r, "", size, align, c);
    return r.object().Add<TextLocalizerUI>(key);
}

RectTransform& Gauge(Object* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 backSize,
                     Vec2 fillSize, const std::string& back, const std::string& fill, RectTransform** container) {
    RectTransform& frame = Rect(name, parent, anchor, pivot, pos, backSize);
    frame.transform().localScale = {kGaugeScale, kGaugeScale, 1};
    AddImage(frame, back);
    RectTransform& mask = Centered("Mask", &frame.object(), {0, 0}, fillSize);
    mask.object().Add<RectMask>();
    // Starts empty, a full width left of the mask that clips it: with a width of 40, x = -40 shows
    // nothing, -20 half and 0 all.
    RectTransform& f = Rect("Fill", &mask.object(), {0, 0.5f}, {0, 0.5f}, {-fillSize.x, 0}, fillSize);
    AddImage(f, fill);
    if (container) *container = &frame;
    return f;
}

RectTransform& ScrollList(Object* parent, const std::string& name, Vec2 pos, Vec2 size, float scale) {
    RectTransform& view = Rect(name, parent, {0.5f, 1}, {0.5f, 1}, pos, size);
    view.transform().localScale = {scale, scale, 1};
    AddImage(view, "", kCardColor, true);
    auto& scroll = view.object().Add<ScrollRect>();
    scroll.scrollSensitivity = 60 / scale;  // 60 canvas units a wheel notch, as elsewhere
    RectTransform& content = Rect("Content", &view.object(), {0, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    // The anchors now span the view's width, so a zero size delta means as wide as the view; the
    // height stays 0 until something sizes it.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetSizeDelta({0, 0});
    scroll.content = &content;
    return content;
}

RectTransform& PopUp(Object* root, const std::string& name, Vec2 windowSize, Object*& panelOut) {
    RectTransform& panel = Stretch(name, root);
    AddImage(panel, "", kDimmer, true);
    RectTransform& window = Centered("Window", &panel.object(), {0, 0}, windowSize);
    AddImage(window, "", kPanelColor, true);
    // Callers switch this outer panel, so the dimmer and the window appear and vanish together.
    panelOut = &panel.object();
    return window;
}

}  // namespace mw::MenuWidgets
