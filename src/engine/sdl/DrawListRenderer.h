// Renders a frame's draw list onto the play area: sprites, fills, texts and clip rectangles.
// Consecutive pictures from the same texture go to the renderer as one batch of triangles, so a
// frame whose sprites all come from the atlas is a handful of calls. On SDL's software renderer,
// which blits rectangles far faster than it fills triangles, pictures go as copies instead (see
// Blit).
//
// Contract: window backend, main thread, on the renderer it is given (not owned; it must outlive
// this). It owns every texture it makes (through its caches) and frees them with itself or on
// Reset; it reads the list and keeps no pointer into it after Draw returns.
#pragma once

#include <array>
#include <compare>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureCache.h"

#include <SDL.h>

namespace mw {

class DrawListRenderer {
public:
    // Triangles: batches of textured triangles (for a GPU). Blits: one copy per picture, each
    // scaled and turned once and kept (for SDL's software renderer, which copies rectangles far
    // faster than it fills triangles). Auto picks blits on the software renderer.
    enum class Way { Auto, Triangles, Blits };
    explicit DrawListRenderer(SDL_Renderer* renderer, Way way = Way::Auto);
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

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
    // The software renderer's way: one copy per picture, on whole pixels.
    void Blit(const TextureCache::Region& region, SDL_FRect src, SDL_FRect dst, float angle, bool flipX, bool flipY,
              SDL_Color color);
    // On the software renderer, a picture drawn unturned or turned by quarters is scaled, turned
    // and flipped once into a texture of its size on screen, sampled as a GPU samples the nearest
    // texel, and kept while it is drawn, so a frame copies it texel for pixel. False when it is
    // drawn another way.
    bool Cached(const TextureCache::Region& region, SDL_FRect src, SDL_FRect dst, float angle, bool flipX, bool flipY,
                SDL_Color color);
    SDL_Texture* Transformed(const TextureCache::Region& region, SDL_FRect src, int width, int height, int quarter,
                             bool flipX, bool flipY);
    // A picture that covers much of the area opaquely (the backdrop): the part of it that shows,
    // sampled at its exact place, redrawn into one texture only when it moves or changes.
    bool Backdrop(SDL_FRect src, SDL_FRect dst, SDL_Rect at, SDL_Color color);
    void DropUnusedLooks();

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
    bool software_ = false;  // drawing by blits
    // The picture being drawn (its sprite and frame name its pixels), or nullptr.
    const DrawCommand* picture_ = nullptr;
    // A picture as drawn: its part (in the frame's own texels), its size on screen, quarter turns
    // clockwise and flips.
    struct LookKey {
        std::string sprite;
        int frame;
        std::array<float, 4> src;
        int width, height, quarter;
        bool flipX, flipY;
        auto operator<=>(const LookKey&) const = default;
    };
    struct Look {
        SDL_Texture* texture = nullptr;
        long lastFrame = -2;
        bool failed = false;
    };
    std::map<LookKey, Look> looks_;
    struct Layer {
        std::string sprite;
        int frame = 0;
        SDL_Texture* texture = nullptr;
        std::array<float, 4> from{}, to{};  // what it holds: the frame's part, and where it was put
        SDL_Rect part{};                    // the part of the area it covers
        long lastFrame = 0;
    };
    std::vector<Layer> layers_;
    long frame_ = 0;
};

}  // namespace mw
