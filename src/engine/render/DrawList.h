// What one frame draws, in order: world sprites first, then the UI. The window backend renders
// it; headless runs never build it.
//
// Contract: plain values: a command owns copies of its text and names, so a list may be kept after
// the objects that made it are gone (the screenshot and draw tests do). Built once per frame by the
// window backend from the live scene, on the main thread; building it changes nothing in the scene.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace mw {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A picture placed on the play area, as a sprite command places it: what a mask cuts by.
struct DrawMask {
    std::string sprite;
    int frame = 0;
    Vec2 center, size;
    float rotation = 0;  // degrees counter-clockwise
    bool flipX = false, flipY = false;
    bool byShape = true;  // the picture's opaque pixels; false: its whole rectangle
};

struct DrawCommand {
    enum class Kind { Sprite, Fill, Text };
    Kind kind = Kind::Sprite;
    // Sprite: a frame of a named sprite from assets/sprites; Fill: a plain colour rectangle.
    std::string sprite;
    int frame = 0;
    Vec2 center;          // play-area pixels, lower-left origin, y up
    Vec2 size;            // pixels, before rotation
    float rotation = 0;   // degrees counter-clockwise
    Color color;
    bool flipX = false, flipY = false;
    Rect uv{0, 0, 1, 1};  // the part of the sprite shown (fill gauges), in 0..1 of its frame
    // Text: drawn inside `box` (play-area pixels) with the alignment, in `font` at a whole-number
    // multiple of the font's native pixel size.
    std::string text;
    std::string font = "unifont";
    float fontSize = 16;  // pixel height of one line
    TextAlign align = TextAlign::MiddleCenter;
    Rect box;
    std::optional<Rect> clip;  // scissor rectangle in play-area pixels (scroll views)
    // Sprite: shown only inside this picture. A mask turned differently from the sprite cuts by
    // its upright bounding rectangle.
    std::optional<DrawMask> mask;
};

class DrawList {
public:
    std::vector<DrawCommand> commands;
    void Clear() { commands.clear(); }
};

// Appends the live scene's world sprites (by sorting order, then depth, then creation).
void CollectWorld(DrawList& out);
// Appends the live scene's UI (canvases by sort order, then hierarchy order: later is on top).
void CollectUi(DrawList& out);

}  // namespace mw
