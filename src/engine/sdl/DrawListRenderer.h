// Renders a frame's draw list onto the play area: sprites, fills, texts and clip rectangles.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureCache.h"

#include <SDL.h>

namespace mw {

class DrawListRenderer {
public:
    explicit DrawListRenderer(SDL_Renderer* renderer);

    // Draws into the current target, whose top-left is the play area's top-left corner.
    void Draw(const DrawList& list, int areaWidth, int areaHeight);
    // Whether the list's first command paints the whole area opaquely (a backdrop), so nothing
    // needs filling under it.
    bool Covers(const DrawList& list, int areaWidth, int areaHeight);
    // Forgets every texture (after the renderer lost them).
    void Reset();
    TextRenderer& texts() { return texts_; }

    // Counted over the last Draw.
    struct Stats {
        int drawCalls = 0, textureChanges = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    void Sprite(const DrawCommand& c, int areaHeight);
    void Copy(SDL_Texture* t, SDL_Rect src, SDL_FRect dst, double angle, bool flipX, bool flipY);

    SDL_Renderer* renderer_;
    Stats stats_;
    SDL_Texture* lastTexture_ = nullptr;
    TextureCache textures_;
    TextRenderer texts_;
    // The software renderer drops scaled copies that cross its clip rectangle, so there the
    // clipping of unrotated pictures is done here.
    bool clipByHand_ = false;
    bool clipping_ = false;
    SDL_Rect clip_{};
};

}  // namespace mw
