// Renders a frame's draw list onto the play area: sprites, fills, texts and clip rectangles.
// Consecutive pictures from the same texture go to the renderer as one batch of triangles, so a
// frame whose sprites all come from the atlas is a handful of calls.
#pragma once

#include <optional>
#include <vector>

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
    void Text(const DrawCommand& c, int areaHeight);
    // A sprite shown only inside its command's mask.
    void Masked(const DrawCommand& c, const TextureCache::Region& r, SDL_FRect src, SDL_FRect dst, SDL_Color color,
                int areaHeight);
    // Adds a textured quad: `src` in texels of `region`'s texture, `dst` the target rectangle
    // (y down), turned by `angle` degrees clockwise about its centre.
    void Quad(const TextureCache::Region& region, SDL_FRect src, SDL_FRect dst, float angle, bool flipX, bool flipY,
              SDL_Color color);
    void Emit(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4], SDL_Color color);
    void UseClip(const std::optional<SDL_Rect>& clip);
    void Flush();

    SDL_Renderer* renderer_;
    TextureCache textures_;
    TextRenderer texts_;
    Stats stats_;
    // The batch being gathered: one texture, one clip.
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* lastTexture_ = nullptr;
    std::optional<SDL_Rect> rendererClip_;  // what the renderer's clip rectangle is set to
    // The command's clip: unturned quads are cut to it here, turned ones by the renderer.
    bool clipping_ = false;
    SDL_Rect clip_{}, area_{};
};

}  // namespace mw
