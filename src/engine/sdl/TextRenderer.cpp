/*
 * Turns text commands into cached white textures and says where each one goes on the target.
 * Prepare looks a string up by a key of everything that shapes its picture. On a miss it has Fit
 * choose a pixel size and lines, renders them into one surface and uploads that. Faces and their
 * generation counter are shared by all instances, while each instance keeps its own textures and
 * frame count. EndFrame has to run once per frame, because eviction is measured in its calls.
 */
#include "engine/sdl/TextRenderer.h"

#include "engine/Log.h"
#include "engine/OnceFlag.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace mw {

namespace {
// Counted in EndFrame calls and tested only on every 60th, so an unused string goes 121 to 180
// calls after its last use.
constexpr int64_t kKeepFrames = 120;

// The result counts half-slacks: 0 puts a line at the left, 1 in the middle, 2 at the right.
// Centre alignments take the default.
int Horizontal(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft: case TextAlign::MiddleLeft: case TextAlign::LowerLeft: return 0;
        case TextAlign::UpperRight: case TextAlign::MiddleRight: case TextAlign::LowerRight: return 2;
        default: return 1;
    }
}
int Vertical(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft: case TextAlign::UpperCenter: case TextAlign::UpperRight: return 0;
        case TextAlign::LowerLeft: case TextAlign::LowerCenter: case TextAlign::LowerRight: return 2;
        default: return 1;
    }
}

// Faces by file and pixel size, open until CloseFonts (a font is the same for every window).
// nullptr: could not be opened (logged once per file).
// Kept for the life of the process and never destroyed, so no face is left to the exit's order.
auto& g_fonts = *new std::map<std::pair<std::string, int>, TTF_Font*>;
// An entry means the path has been tried at some size, so a missing file is reported once and not
// again for each size.
auto& g_usable = *new std::map<std::string, bool>;
unsigned g_fontGeneration = 0;  // counts ReopenFonts
// A reset forgets which files were missing (and reported), so a later run reports them again.
[[maybe_unused]] const bool g_forgets = (RunMemory::OnReset([] {
    g_usable.clear();
    // Font returns whatever it finds here, null included, so a failed face would never be tried
    // again if its entry stayed.
    std::erase_if(g_fonts, [](const auto& entry) { return entry.second == nullptr; });
}), true);

// Looks the face up by path and size and opens it on first use. The recursion into unifont goes
// one level deep, since unifont itself has no fallback.
TTF_Font* Font(const std::string& name, int pixels) {
    auto& fonts = g_fonts;
    auto& usable = g_usable;
    const std::string path = TextRenderer::fontFolder + "/" + name + ".otf";
    auto key = std::make_pair(path, pixels);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("font system unavailable (") + TTF_GetError() + "); texts are not drawn");
    } else {
        f = TTF_OpenFont(path.c_str(), pixels);
        // Has to be read before the next line adds the path.
        bool first = usable.find(path) == usable.end();
        usable[path] = f != nullptr;
        if (!f && name != "unifont") {
            if (first) Log::Warn("font '" + name + "' not found at " + path + "; using unifont");
            f = Font("unifont", pixels);
        } else if (!f && first) {
            Log::Error("font not found: " + path + " (" + TTF_GetError() + "); texts are not drawn");
        }
    }
    // The fallback or null is stored under the requested name too, so later calls skip the disk.
    return fonts[key] = f;
}

// TTF needs a terminated string, which a view does not promise, hence the copy. A failed
// measurement counts as zero width.
float Width(TTF_Font* font, std::string_view text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    std::string s(text);
    return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0 ? static_cast<float>(w) : 0.f;
}
}  // namespace

// SDL frees a renderer's textures along with it, so this must run while the renderer still exists.
TextRenderer::~TextRenderer() { Clear(); }

void TextRenderer::CloseFonts() {
    for (auto& [key, f] : g_fonts)
        if (f && TTF_WasInit()) TTF_CloseFont(f);
    g_fonts.clear();
    g_usable.clear();
}

// Being static, this cannot reach the instances' caches; each one notices the new generation in
// its next Prepare and clears itself.
void TextRenderer::ReopenFonts() {
    CloseFonts();
    ++g_fontGeneration;
}

void TextRenderer::Clear() {
    for (auto& [k, e] : cache_) SDL_DestroyTexture(e.texture);
    cache_.clear();
}

// The probe at the smallest size finds out whether any face can be had. Each size the layout then
// measures is opened through Font and stays open.
TextFit TextRenderer::Fit(const DrawCommand& cmd) {
    const std::string name = cmd.font.empty() ? "unifont" : cmd.font;
    if (!Font(name, TextLayout::kMinPixels)) return {};
    return TextLayout::Fit(cmd.text, cmd.box.width, cmd.box.height, cmd.fontSize, [&](std::string_view t, int pixels) {
        TTF_Font* f = Font(name, pixels);
        return f ? Width(f, t) : 0.f;
    });
}

bool TextRenderer::Prepare(const DrawCommand& cmd, int areaHeight, SDL_Texture*& texture, SDL_Rect& where) {
    if (cmd.text.empty() || cmd.color.a <= 0) return false;
    if (fontsSeen_ != g_fontGeneration) {
        Clear();
        fontsSeen_ = g_fontGeneration;
    }
    const std::string name = cmd.font.empty() ? "unifont" : cmd.font;
    const int h = Horizontal(cmd.align), v = Vertical(cmd.align);
    // Vertical alignment and colour are left out because they do not change the picture. Size
    // counts in quarter pixels, so 12.3 becomes 49. The text comes last, so a separator inside it
    // cannot be mistaken for a field's end.
    std::string key = name + '\x1f' + std::to_string(h) + '\x1f' + std::to_string(std::lround(cmd.fontSize * 4)) + '\x1f' +
                      std::to_string(std::lround(cmd.box.width)) + '\x1f' + std::to_string(std::lround(cmd.box.height)) +
                      '\x1f' + cmd.text;
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Entry e;
        TextFit fit = Fit(cmd);
        TTF_Font* font = fit.pixels > 0 ? Font(name, fit.pixels) : nullptr;
        if (font) {
            // Each line on its own, placed by the alignment in one picture.
            std::vector<SDL_Surface*> rows;
            int width = 0;
            for (const std::string& line : fit.lines) {
                // An empty line keeps a null row, so the lines after it still land at their own
                // index.
                SDL_Surface* r = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
                rows.push_back(r);
                if (r) width = std::max(width, r->w);
            }
            // Lines are one pixel size apart and the last gets the full font height: three lines
            // at 16 with a height of 18 make 32 + 18 = 50.
            const int step = fit.pixels, height = (static_cast<int>(rows.size()) - 1) * step + TTF_FontHeight(font);
            SDL_Surface* all = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
            for (size_t i = 0; i < rows.size(); ++i) {
                if (!rows[i]) continue;
                if (all) {
                    // Copies the alpha as it is; blending onto the transparent surface would
                    // darken the soft edges.
                    SDL_SetSurfaceBlendMode(rows[i], SDL_BLENDMODE_NONE);
                    // With width 100 and a row of 60, h of 0, 1 and 2 gives x 0, 20 and 40.
                    SDL_Rect at{(width - rows[i]->w) * h / 2, static_cast<int>(i) * step, rows[i]->w, rows[i]->h};
                    SDL_BlitSurface(rows[i], nullptr, all, &at);
                }
                SDL_FreeSurface(rows[i]);
            }
            if (all) {
                e.width = all->w;
                e.height = all->h;
                e.texture = SDL_CreateTextureFromSurface(renderer_, all);
                SDL_FreeSurface(all);
            }
        }
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeNearest);
        }
        // A failed string is remembered too, so it is not retried every frame.
        it = cache_.emplace(std::move(key), e).first;
    }
    Entry& e = it->second;
    e.lastUsed = frame_;
    if (!e.texture) return false;

    const float dw = static_cast<float>(e.width), dh = static_cast<float>(e.height);
    // Boxes measure y upwards and the target downwards: in an area 640 high, a box at y 100 with
    // height 40 has its top at 500.
    const float top = static_cast<float>(areaHeight) - (cmd.box.y + cmd.box.height);
    // A picture larger than its box has negative slack and sticks out on the side away from its
    // alignment, or on both when centred.
    float x = cmd.box.x + (cmd.box.width - dw) * 0.5f * static_cast<float>(h);
    float y = top + (cmd.box.height - dh) * 0.5f * static_cast<float>(v);
    where = {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), e.width, e.height};
    texture = e.texture;
    return true;
}

void TextRenderer::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace mw
