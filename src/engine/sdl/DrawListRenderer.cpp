#include "engine/sdl/DrawListRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>

namespace mw {

namespace {
Uint8 Byte(float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }

bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}
}  // namespace

DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer), texts_(renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        clipByHand_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name && std::strcmp(info.name, "software") == 0);
}

bool DrawListRenderer::Covers(const DrawList& list, int areaWidth, int areaHeight) {
    if (list.commands.empty()) return false;
    const DrawCommand& c = list.commands.front();
    if (c.kind != DrawCommand::Kind::Sprite || c.clip || c.rotation != 0 || c.color.a < 1.f) return false;
    if (c.uv.x != 0 || c.uv.y != 0 || c.uv.width != 1 || c.uv.height != 1) return false;
    float top = static_cast<float>(areaHeight) - c.center.y - c.size.y * 0.5f;
    float left = c.center.x - c.size.x * 0.5f;
    if (left > 0 || top > 0 || left + c.size.x < static_cast<float>(areaWidth) || top + c.size.y < static_cast<float>(areaHeight))
        return false;
    return textures_.Get(c.sprite, c.frame) && textures_.Opaque(c.sprite, c.frame);
}

void DrawListRenderer::Reset() {
    textures_.Clear();
    texts_.Clear();
}

void DrawListRenderer::Copy(SDL_Texture* t, SDL_Rect src, SDL_FRect dst, double angle, bool flipX, bool flipY) {
    ++stats_.drawCalls;
    if (t != lastTexture_) ++stats_.textureChanges;
    lastTexture_ = t;
    auto flip = static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));
    if (!clipping_ || !clipByHand_) {
        SDL_RenderCopyExF(renderer_, t, &src, &dst, angle, nullptr, flip);
        return;
    }
    if (angle != 0) {
        SDL_RenderSetClipRect(renderer_, &clip_);
        SDL_RenderCopyExF(renderer_, t, &src, &dst, angle, nullptr, flip);
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    float x0 = std::max(dst.x, static_cast<float>(clip_.x)), x1 = std::min(dst.x + dst.w, static_cast<float>(clip_.x + clip_.w));
    float y0 = std::max(dst.y, static_cast<float>(clip_.y)), y1 = std::min(dst.y + dst.h, static_cast<float>(clip_.y + clip_.h));
    if (x1 <= x0 || y1 <= y0) return;
    // The kept part of the texture, mirrored along with a flipped picture.
    float u0 = (x0 - dst.x) / dst.w, u1 = (x1 - dst.x) / dst.w;
    float v0 = (y0 - dst.y) / dst.h, v1 = (y1 - dst.y) / dst.h;
    if (flipX) std::tie(u0, u1) = std::make_pair(1 - u1, 1 - u0);
    if (flipY) std::tie(v0, v1) = std::make_pair(1 - v1, 1 - v0);
    int sx0 = src.x + static_cast<int>(std::floor(u0 * static_cast<float>(src.w) + 1e-3f));
    int sx1 = src.x + static_cast<int>(std::ceil(u1 * static_cast<float>(src.w) - 1e-3f));
    int sy0 = src.y + static_cast<int>(std::floor(v0 * static_cast<float>(src.h) + 1e-3f));
    int sy1 = src.y + static_cast<int>(std::ceil(v1 * static_cast<float>(src.h) - 1e-3f));
    SDL_Rect part{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
    SDL_FRect kept{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderCopyExF(renderer_, t, &part, &kept, 0, nullptr, flip);
}

void DrawListRenderer::Sprite(const DrawCommand& c, int areaHeight) {
    if (c.color.a <= 0 || c.size.x <= 0 || c.size.y <= 0) return;
    SDL_Texture* t = c.kind == DrawCommand::Kind::Fill ? textures_.White() : textures_.Get(c.sprite, c.frame);
    if (!t) return;
    int tw = 1, th = 1;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    SDL_Rect src{0, 0, tw, th};
    if (c.kind == DrawCommand::Kind::Sprite) {
        // uv is measured from the frame's lower-left corner; texture rows run top-down.
        Rect uv{std::clamp(c.uv.x, 0.f, 1.f), std::clamp(c.uv.y, 0.f, 1.f), 0, 0};
        uv.width = std::clamp(c.uv.width, 0.f, 1.f - uv.x);
        uv.height = std::clamp(c.uv.height, 0.f, 1.f - uv.y);
        int x0 = static_cast<int>(std::lround(uv.x * static_cast<float>(tw)));
        int x1 = static_cast<int>(std::lround((uv.x + uv.width) * static_cast<float>(tw)));
        int y0 = static_cast<int>(std::lround((1.f - uv.y - uv.height) * static_cast<float>(th)));
        int y1 = static_cast<int>(std::lround((1.f - uv.y) * static_cast<float>(th)));
        if (x1 <= x0 || y1 <= y0) return;
        src = {x0, y0, x1 - x0, y1 - y0};
    }
    SDL_FRect dst{c.center.x - c.size.x * 0.5f, static_cast<float>(areaHeight) - c.center.y - c.size.y * 0.5f, c.size.x, c.size.y};
    SDL_SetTextureColorMod(t, Byte(c.color.r), Byte(c.color.g), Byte(c.color.b));
    SDL_SetTextureAlphaMod(t, Byte(c.color.a));
    // Rotation is counter-clockwise with y up; on the y-down target that is a negative angle.
    Copy(t, src, dst, -static_cast<double>(c.rotation), c.flipX, c.flipY);
}

void DrawListRenderer::Draw(const DrawList& list, int areaWidth, int areaHeight) {
    std::optional<Rect> clip;
    bool clipEmpty = false;
    clipping_ = false;
    stats_ = {};
    lastTexture_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const DrawCommand& c : list.commands) {
        if (!SameClip(clip, c.clip)) {
            clip = c.clip;
            clipping_ = clip.has_value();
            clipEmpty = false;
            if (clip) {
                int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->x + clip->width));
                int top = static_cast<int>(std::floor(static_cast<float>(areaHeight) - clip->y - clip->height));
                int bottom = static_cast<int>(std::ceil(static_cast<float>(areaHeight) - clip->y));
                x0 = std::clamp(x0, 0, areaWidth);
                x1 = std::clamp(x1, 0, areaWidth);
                top = std::clamp(top, 0, areaHeight);
                bottom = std::clamp(bottom, 0, areaHeight);
                clip_ = {x0, top, x1 - x0, bottom - top};
                // SDL takes a zero-size clip as "no clip"; an empty one hides what it holds.
                clipEmpty = clip_.w <= 0 || clip_.h <= 0;
            }
            SDL_RenderSetClipRect(renderer_, clipping_ && !clipByHand_ && !clipEmpty ? &clip_ : nullptr);
        }
        if (clipEmpty) continue;
        if (c.kind == DrawCommand::Kind::Text) {
            SDL_Texture* t = nullptr;
            SDL_Rect where{};
            if (!texts_.Prepare(c, areaHeight, t, where)) continue;
            int tw = 0, th = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
            Copy(t, {0, 0, tw, th},
                 {static_cast<float>(where.x), static_cast<float>(where.y), static_cast<float>(where.w), static_cast<float>(where.h)},
                 0, false, false);
        } else {
            Sprite(c, areaHeight);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    texts_.EndFrame();
}

}  // namespace mw
