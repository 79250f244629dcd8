// Sprite frames as parts of renderer textures: the sprite folder's atlas pages when it has them
// (atlas.txt beside the manifest), else each frame's own PNG, loaded on first use.
//
// Contract: window backend, main thread, on a renderer it does not own. The cache owns every
// texture and surface it made; a Region, Shape or surface it hands out is good until Clear or until
// the sprite folder's generation changes (checked at each Get), so hold one only within a frame. A
// missing sprite, frame or page gives the placeholder (logged), never a crash.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

namespace mw {

class TextureCache {
public:
    // Where a frame lies: its texture, its rectangle in texels and the texture's size.
    struct Region {
        SDL_Texture* texture = nullptr;
        SDL_FRect src{};
        int textureWidth = 1, textureHeight = 1;
        bool opaque = false;  // every pixel of the frame is opaque
    };

    // A frame's opaque texels, row by row from the top: runs [begin, end) of columns.
    struct Shape {
        int width = 0, height = 0;
        std::vector<std::vector<std::pair<int, int>>> rows;
    };

    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // One frame of a named sprite; a sprite or file that cannot be had gives the placeholder.
    const Region& Get(const std::string& sprite, int frame);
    // The opaque texels of a frame (read from its file once); empty when it cannot be read.
    const Shape& ShapeOf(const std::string& sprite, int frame);
    // A frame's own pixels as ARGB8888, read from its file once (kept until Clear); nullptr when
    // it cannot be read.
    SDL_Surface* Pixels(const std::string& sprite, int frame);
    // A white texel that fills are drawn with (inside the atlas when there is one).
    const Region& White();
    // Forgets every texture (the renderer lost them, or the sprite folder changed).
    void Clear();

private:
    struct Placed {
        int page, x, y, w, h;
        bool opaque;
    };
    void Sync();
    void LoadAtlasIndex();
    SDL_Texture* Page(int page);
    SDL_Texture* Own(SDL_Surface* surface);
    Region Whole(SDL_Surface* surface);
    const Region& Placeholder();

    SDL_Renderer* renderer_;
    int generation_ = -1;
    std::vector<SDL_Texture*> owned_;
    std::map<std::pair<std::string, int>, Placed> atlas_;
    std::map<int, SDL_Texture*> pages_;  // nullptr: the page could not be read (logged once)
    std::map<std::pair<std::string, int>, Region> byFrame_;
    std::map<std::pair<std::string, int>, Shape> shapes_;
    std::map<std::pair<std::string, int>, SDL_Surface*> pixels_;
    Region placeholder_, white_;
    bool havePlaceholder_ = false, haveWhite_ = false;
};

}  // namespace mw
