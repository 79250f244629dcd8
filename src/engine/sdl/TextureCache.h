// Sprite frames as renderer textures, loaded from their PNG files on first use.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace mw {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // One frame of a named sprite; a sprite or file that cannot be had gives the placeholder.
    SDL_Texture* Get(const std::string& sprite, int frame);
    // Whether every pixel of the frame is opaque (known once Get has loaded it).
    bool Opaque(const std::string& sprite, int frame) const;
    // A 1x1 white texture that fills are drawn with.
    SDL_Texture* White();
    // Forgets every texture (the renderer lost them).
    void Clear();

private:
    SDL_Texture* Own(SDL_Surface* surface);
    SDL_Texture* Placeholder();

    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> owned_;
    std::map<std::pair<std::string, int>, SDL_Texture*> byFrame_;
    std::map<std::pair<std::string, int>, bool> opaque_;
    SDL_Texture* placeholder_ = nullptr;
    SDL_Texture* white_ = nullptr;
};

}  // namespace mw
