// Where the play area sits in the window: portrait between 9:18 and 9:16, centred, bars around it.
//
// Contract: a plain value worked out from the window's size at each resize; it owns nothing. Every
// window pixel maps to a play-area point and back exactly, so touches land where they are drawn,
// bars included (a touch on a bar maps outside the play area).
#pragma once

#include "engine/Math.h"

namespace mw {

struct PlayArea {
    // Narrowest and widest play areas (width : height); outside them the window gets bars.
    static constexpr float kTallest = 9.f / 18.f;
    static constexpr float kWidest = 9.f / 16.f;

    int x = 0, y = 0;  // top-left corner in window pixels (y down)
    int width = 1, height = 1;

    static PlayArea Fit(int windowWidth, int windowHeight) {
        PlayArea a;
        int w = windowWidth > 0 ? windowWidth : 1, h = windowHeight > 0 ? windowHeight : 1;
        a.width = w;
        a.height = h;
        if (static_cast<float>(w) < kTallest * static_cast<float>(h)) a.height = static_cast<int>(static_cast<float>(w) / kTallest);
        else if (static_cast<float>(w) > kWidest * static_cast<float>(h)) a.width = static_cast<int>(static_cast<float>(h) * kWidest);
        if (a.width < 1) a.width = 1;
        if (a.height < 1) a.height = 1;
        a.x = (w - a.width) / 2;
        a.y = (h - a.height) / 2;
        return a;
    }

    // A window pixel (y down) as a play-area point (lower-left origin, y up).
    Vec2 FromWindow(Vec2 p) const { return {p.x - static_cast<float>(x), static_cast<float>(height) - (p.y - static_cast<float>(y))}; }
    // A play-area point as a window pixel.
    Vec2 ToWindow(Vec2 p) const { return {p.x + static_cast<float>(x), static_cast<float>(y + height) - p.y}; }
};

}  // namespace mw
