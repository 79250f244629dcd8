// Draws texts in the unifont faces at the pixel size asked, fitted to their boxes (lines broken
// by the language's rules, shrunk where a line is too long), caching each string's texture.
//
// Contract: window backend, main thread, on a renderer it does not own. It owns the textures of its
// cache (freed on Clear, EndFrame's eviction or with itself) and the opened faces, shared by every
// renderer until CloseFonts. A face that cannot be opened falls back to unifont (logged once); with
// no face at all texts are not drawn and Fit gives 0 pixels, never a crash.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace mw {

class TextRenderer {
public:
    // Where the faces are looked for ("unifont" is unifont.otf, "unifont_jp" unifont_jp.otf).
    static inline std::string fontFolder = "/usr/share/fonts/opentype/unifont";

    explicit TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The texture (white: the caller colours it) and target rectangle (y down) of a text command on a
    // target `areaHeight` pixels high; false when there is nothing to draw.
    bool Prepare(const DrawCommand& text, int areaHeight, SDL_Texture*& texture, SDL_Rect& where);
    // Drops strings that have not been drawn for a while.
    void EndFrame();
    // Forgets every texture (the renderer lost them); fonts stay open.
    void Clear();
    size_t cachedCount() const { return cache_.size(); }

    // How a text command is laid out in its box: the pixel size and the lines. Needs no window,
    // so layouts can be checked headless; empty (0 pixels) when the font cannot be had.
    static TextFit Fit(const DrawCommand& text);
    // Closes every face (before the font system is shut down).
    static void CloseFonts();
    // The font files were replaced (a page swaps its small faces for the whole ones once they
    // have loaded): every face is opened again and every renderer draws its strings anew.
    static void ReopenFonts();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    std::map<std::string, Entry> cache_;
    unsigned fontsSeen_ = 0;  // the faces' generation the cached strings were drawn with
    int64_t frame_ = 0;
};

}  // namespace mw
