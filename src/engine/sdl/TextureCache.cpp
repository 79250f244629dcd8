/*
 * Finds the texture region for a sprite frame, trying the atlas page, then the frame's own file,
 * then the placeholder, and remembers the answer. Shapes and raw pixels are read from the files
 * separately and cached beside the regions. The public lookups first compare the catalog's
 * generation with the one last loaded, and a change empties the whole cache. Regions, shapes and
 * surfaces handed out earlier must therefore not be kept across a catalog change or a Clear.
 */
#include "engine/sdl/TextureCache.h"

#include "engine/Log.h"
#include "engine/render/SpriteCatalog.h"

#include <SDL_image.h>

#include <fstream>
#include <sstream>

namespace mw {

namespace {
// The magenta and black checker drawn when not even the placeholder's picture can be read.
SDL_Surface* Checker() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255), black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < 16; ++y) {
        // The pitch is in bytes and may exceed the width times 4, so each row's start is worked
        // out in bytes.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        // Squares of 4 by 4: x 5, y 0 gives 1 and is black, while x 5, y 4 gives 2 and is magenta.
        for (int x = 0; x < 16; ++x) row[x] = ((x / 4 + y / 4) % 2) ? black : magenta;
    }
    return s;
}

bool AllOpaque(SDL_Surface* s) {
    if (!s) return false;
    if (!s->format->Amask) return true;
    // In this format alpha is the fourth byte of each pixel on either byte order, which the loop
    // below relies on.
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

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    // owned_ lists each texture once. Pages and regions only borrow the pointers, and many regions
    // can share one page, so destroying through them would free it repeatedly.
    for (SDL_Texture* t : owned_) SDL_DestroyTexture(t);
    owned_.clear();
    atlas_.clear();
    pages_.clear();
    byFrame_.clear();
    shapes_.clear();
    for (auto& [key, surface] : pixels_)
        if (surface) SDL_FreeSurface(surface);
    pixels_.clear();
    havePlaceholder_ = haveWhite_ = false;
    generation_ = -1;
}

void TextureCache::Sync() {
    if (generation_ == SpriteCatalog::generation()) return;
    // Has to come first: Clear resets generation_ and empties atlas_, so it would undo both steps
    // below.
    Clear();
    generation_ = SpriteCatalog::generation();
    LoadAtlasIndex();
}

void TextureCache::LoadAtlasIndex() {
    std::ifstream in(SpriteCatalog::folder() + "/atlas.txt");
    if (!in) return;  // no atlas: every frame is its own texture
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string name;
        int frame = 0, opaque = 0;
        Placed p{};
        // A line such as "hero 2 0 64 32 16 16 1" puts frame 2 of hero on page 0 at (64, 32), 16
        // by 16 and opaque. Lines that do not parse are skipped. Whether the rectangle fits its
        // page is tested in Get, where the page's size is known.
        if (!(ls >> name >> frame >> p.page >> p.x >> p.y >> p.w >> p.h >> opaque) || p.page < 0 || p.x < 0 || p.y < 0 ||
            p.w < 1 || p.h < 1)
            continue;
        p.opaque = opaque != 0;
        atlas_[{name, frame}] = p;
    }
}

// Leaves the surface to the caller, and records the texture in owned_ for Clear to destroy.
SDL_Texture* TextureCache::Own(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!t) {
        Log::Warn(std::string("texture could not be made: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    owned_.push_back(t);
    return t;
}

// Takes over the surface and frees it. The size is filled in even when the upload fails, so
// callers have to test the texture to know whether it worked.
TextureCache::Region TextureCache::Whole(SDL_Surface* surface) {
    Region r;
    if (!surface) return r;
    r.opaque = AllOpaque(surface);
    r.textureWidth = surface->w;
    r.textureHeight = surface->h;
    r.src = {0, 0, static_cast<float>(surface->w), static_cast<float>(surface->h)};
    r.texture = Own(surface);
    SDL_FreeSurface(surface);
    return r;
}

SDL_Texture* TextureCache::Page(int page) {
    auto it = pages_.find(page);
    if (it != pages_.end()) return it->second;
    std::string path = SpriteCatalog::folder() + "/atlas_" + std::to_string(page) + ".png";
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) Log::Warn("sprite atlas unreadable: " + path + " (" + IMG_GetError() + "); drawing its sprites from their own files");
    SDL_Texture* t = Own(s);
    if (s) SDL_FreeSurface(s);
    pages_[page] = t;
    return t;
}

const TextureCache::Region& TextureCache::Placeholder() {
    if (havePlaceholder_) return placeholder_;
    // Set before the attempt, so a placeholder that cannot be made is not tried again at each
    // call.
    havePlaceholder_ = true;
    const SpriteInfo& info = SpriteCatalog::Get(SpriteCatalog::kMissing);
    if (!info.builtIn) placeholder_ = Whole(IMG_Load(SpriteCatalog::FramePath(info, 0).c_str()));
    if (!placeholder_.texture) placeholder_ = Whole(Checker());
    return placeholder_;
}

const TextureCache::Region& TextureCache::Get(const std::string& sprite, int frame) {
    Sync();
    auto key = std::make_pair(sprite, frame);
    auto it = byFrame_.find(key);
    if (it != byFrame_.end()) return it->second;
    const SpriteInfo& info = SpriteCatalog::Get(sprite);
    if (info.name == SpriteCatalog::kMissing) return byFrame_[key] = Placeholder();
    Region r;
    // An atlas entry is used only when it matches the manifest, so a stale atlas cannot
    // show the wrong picture.
    auto a = atlas_.find({info.name, std::clamp(frame, 0, info.frames - 1)});
    // The lookup clamps the frame number: with 4 frames, 9 finds frame 3 and -1 finds frame 0.
    if (a != atlas_.end() && a->second.w == info.width && a->second.h == info.height) {
        if (SDL_Texture* page = Page(a->second.page)) {
            int tw = 1, th = 1;
            SDL_QueryTexture(page, nullptr, nullptr, &tw, &th);
            const Placed& p = a->second;
            // A rectangle reaching past the page is refused: x 250 and width 16 end at 266, too
            // far for a page 256 wide. The texture then stays null and the frame's own file is
            // used.
            if (p.x + p.w <= tw && p.y + p.h <= th) {
                r.texture = page;
                r.textureWidth = tw;
                r.textureHeight = th;
                r.src = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.w), static_cast<float>(p.h)};
                r.opaque = p.opaque;
            }
        }
    }
    if (!r.texture) {
        std::string path = SpriteCatalog::FramePath(info, frame);
        r = Whole(IMG_Load(path.c_str()));
        if (!r.texture) {
            Log::Warn("sprite picture unreadable: " + path + " (" + IMG_GetError() + "); drawing the placeholder");
            r = Placeholder();
        }
    }
    // The placeholder is stored under the asked name too, so an unreadable picture is loaded and
    // logged once, not at each draw.
    return byFrame_[key] = r;
}

const TextureCache::Shape& TextureCache::ShapeOf(const std::string& sprite, int frame) {
    Sync();
    auto key = std::make_pair(sprite, frame);
    auto it = shapes_.find(key);
    if (it != shapes_.end()) return it->second;
    // Stored before anything is read, so the early returns leave an empty shape that later calls
    // get without touching the file. References into the map stay good as other entries are added.
    Shape& shape = shapes_[key];
    const SpriteInfo& info = SpriteCatalog::Get(sprite);
    if (info.builtIn) return shape;
    SDL_Surface* loaded = IMG_Load(SpriteCatalog::FramePath(info, frame).c_str());
    SDL_Surface* s = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!s) return shape;
    shape.width = s->w;
    shape.height = s->h;
    shape.rows.resize(static_cast<size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        // Each round skips a gap and then takes a run, so x needs no step of its own. Alphas 0 0
        // 255 40 0 9 give [2, 4) and [5, 6): any alpha above 0 counts. A gap at the row's end adds
        // no run.
        for (int x = 0; x < s->w;) {
            while (x < s->w && row[x * 4 + 3] == 0) ++x;
            int begin = x;
            while (x < s->w && row[x * 4 + 3] != 0) ++x;
            if (x > begin) shape.rows[static_cast<size_t>(y)].emplace_back(begin, x);
        }
    }
    SDL_FreeSurface(s);
    return shape;
}

// The surface stays the cache's own and is freed by Clear, so callers must not free it.
SDL_Surface* TextureCache::Pixels(const std::string& sprite, int frame) {
    Sync();
    auto key = std::make_pair(sprite, frame);
    auto it = pixels_.find(key);
    if (it != pixels_.end()) return it->second;
    // The new slot holds nullptr until a conversion succeeds, which makes a failure the remembered
    // answer.
    SDL_Surface*& pixels = pixels_[key];
    const SpriteInfo& info = SpriteCatalog::Get(sprite);
    if (info.builtIn || info.name == SpriteCatalog::kMissing) return pixels;
    SDL_Surface* loaded = IMG_Load(SpriteCatalog::FramePath(info, frame).c_str());
    if (loaded) {
        pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    return pixels;
}

const TextureCache::Region& TextureCache::White() {
    Sync();
    if (haveWhite_) return white_;
    haveWhite_ = true;
    // The atlas's white pixel keeps fills in the same batch as sprites; sampled at its centre.
    auto a = atlas_.find({"pixel", 0});
    if (a != atlas_.end() && a->second.w == 1 && a->second.h == 1 && a->second.opaque) {
        if (SDL_Texture* page = Page(a->second.page)) {
            white_.texture = page;
            SDL_QueryTexture(page, nullptr, nullptr, &white_.textureWidth, &white_.textureHeight);
            // The source has no size, so a whole fill reads one point: a pixel at (10, 20) is
            // sampled at (10.5, 20.5), and no neighbour on the page can bleed in.
            white_.src = {static_cast<float>(a->second.x) + 0.5f, static_cast<float>(a->second.y) + 0.5f, 0, 0};
            white_.opaque = true;
            return white_;
        }
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    white_ = Whole(s);
    white_.src = {0.5f, 0.5f, 0, 0};
    return white_;
}

}  // namespace mw
