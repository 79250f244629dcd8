#include "engine/sdl/TextureCache.h"

#include "engine/Log.h"
#include "engine/render/SpriteCatalog.h"

#include <SDL.h>
#include <SDL_image.h>

namespace mw {

namespace {
// The magenta and black checker drawn when not even the placeholder's picture can be read.
SDL_Surface* Checker() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255), black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < 16; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 16; ++x) row[x] = ((x / 4 + y / 4) % 2) ? black : magenta;
    }
    return s;
}
bool AllOpaque(SDL_Surface* s) {
    if (!s) return false;
    if (!s->format->Amask) return true;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_FreeSurface(rgba);
    return opaque;
}
}  // namespace

bool TextureCache::Opaque(const std::string& sprite, int frame) const {
    auto it = opaque_.find({sprite, frame});
    return it != opaque_.end() && it->second;
}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (SDL_Texture* t : owned_) SDL_DestroyTexture(t);
    owned_.clear();
    byFrame_.clear();
    opaque_.clear();
    placeholder_ = white_ = nullptr;
}

SDL_Texture* TextureCache::Own(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!t) {
        Log::Warn(std::string("texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    owned_.push_back(t);
    return t;
}

SDL_Texture* TextureCache::Placeholder() {
    if (placeholder_) return placeholder_;
    const SpriteInfo& info = SpriteCatalog::Get(SpriteCatalog::kMissing);
    if (!info.builtIn) placeholder_ = Own(IMG_Load(SpriteCatalog::FramePath(info, 0).c_str()));
    if (!placeholder_) placeholder_ = Own(Checker());
    return placeholder_;
}

SDL_Texture* TextureCache::Get(const std::string& sprite, int frame) {
    auto key = std::make_pair(sprite, frame);
    auto it = byFrame_.find(key);
    if (it != byFrame_.end()) return it->second;
    const SpriteInfo& info = SpriteCatalog::Get(sprite);
    SDL_Texture* t = nullptr;
    if (info.name == SpriteCatalog::kMissing) {
        t = Placeholder();
    } else {
        std::string path = SpriteCatalog::FramePath(info, frame);
        SDL_Surface* picture = IMG_Load(path.c_str());
        opaque_[key] = AllOpaque(picture);
        t = Own(picture);
        if (!t) {
            Log::Warn("sprite picture unreadable: " + path + " (" + IMG_GetError() + "); drawing the placeholder");
            t = Placeholder();
        }
    }
    byFrame_[key] = t;
    return t;
}

SDL_Texture* TextureCache::White() {
    if (white_) return white_;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = Own(s);
    return white_;
}

}  // namespace mw
