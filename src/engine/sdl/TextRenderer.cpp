#include "engine/sdl/TextRenderer.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace mw {

namespace {
constexpr int64_t kKeepFrames = 120;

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
}  // namespace

TextRenderer::~TextRenderer() {
    Clear();
    for (auto& [name, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

void TextRenderer::Clear() {
    for (auto& [k, e] : cache_) SDL_DestroyTexture(e.texture);
    cache_.clear();
}

int TextRenderer::ScaleFor(float fontSize) {
    int s = static_cast<int>(std::lround(fontSize / kNativePixels));
    return s < 1 ? 1 : s;
}

TTF_Font* TextRenderer::Font(const std::string& name) {
    auto it = fonts_.find(name);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("font system unavailable (") + TTF_GetError() + "); texts are not drawn");
    } else {
        std::string path = fontFolder + "/" + name + ".otf";
        f = TTF_OpenFont(path.c_str(), kNativePixels);
        if (!f && name != "unifont") {
            Log::Warn("font '" + name + "' not found at " + path + "; using unifont");
            f = Font("unifont");
            fonts_[name] = f;
            return f;
        }
        if (!f) Log::Error("font not found: " + path + " (" + TTF_GetError() + "); texts are not drawn");
    }
    fonts_[name] = f;
    return f;
}

bool TextRenderer::Prepare(const DrawCommand& cmd, int areaHeight, SDL_Texture*& texture, SDL_Rect& where) {
    if (cmd.text.empty() || cmd.color.a <= 0) return false;
    TTF_Font* font = Font(cmd.font.empty() ? "unifont" : cmd.font);
    if (!font) return false;
    const int scale = ScaleFor(cmd.fontSize);
    const int h = Horizontal(cmd.align), v = Vertical(cmd.align);
    // Texts wrap at the box's width, as interface texts do; a box too narrow for one glyph does not wrap.
    int wrap = static_cast<int>(cmd.box.width / static_cast<float>(scale));
    if (wrap < kNativePixels) wrap = 0;

    std::string key = cmd.font + '\x1f' + std::to_string(h) + '\x1f' + std::to_string(wrap) + '\x1f' + cmd.text;
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Entry e;
        TTF_SetFontWrappedAlign(font, h == 0 ? TTF_WRAPPED_ALIGN_LEFT : (h == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER));
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, cmd.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrap));
        if (s) {
            e.width = s->w;
            e.height = s->h;
            e.texture = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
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

    const float dw = static_cast<float>(e.width * scale), dh = static_cast<float>(e.height * scale);
    const float top = static_cast<float>(areaHeight) - (cmd.box.y + cmd.box.height);
    float x = cmd.box.x + (cmd.box.width - dw) * 0.5f * static_cast<float>(h);
    float y = top + (cmd.box.height - dh) * 0.5f * static_cast<float>(v);
    where = {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), static_cast<int>(dw), static_cast<int>(dh)};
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
