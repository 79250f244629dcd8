/*
 * Turns a list of draw commands into SDL render calls, in one of two ways fixed at construction:
 * triangles batched by texture, or blits for a software rasteriser. Draw walks the list, turns a
 * command's clip into whole pixels and hands it to Sprite or Text. Both end in Quad, which either
 * gathers triangles for Flush or passes to Blit, where Cached may use a picture already scaled in
 * an earlier draw. The clip, the pending batch and the current picture are shared members, so a
 * method that changes one for a single draw has to put it back. Positions arrive with y up and are
 * flipped to y down here.
 */
#include "engine/sdl/DrawListRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace mw {

namespace {
// The clamp comes before the cast because a byte would wrap: 1.2 would give 306, stored as 50.
// With it 1.2 gives 255, and 0.5 gives 128.
Uint8 Byte(float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }

// Target area, 4096 pixels, from which Sprite draws an opaque picture with blending off. Switching
// the blend mode costs two flushes, which breaks up the batch around that picture.
constexpr float kOpaqueCopyPixels = 64.f * 64.f;

SDL_Color ColorOf(const Color& c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Two absent clips count as equal, so a run of unclipped commands leaves Draw's clip state alone.
bool SameClip(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

// SDL_Rect has no equality operator in C++, so the fields are compared one by one.
bool SameRect(const std::optional<SDL_Rect>& a, const std::optional<SDL_Rect>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h);
}

// The pixel edge a rasteriser puts a shape's edge on: pixels whose centres the shape covers.
int Edge(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }
}  // namespace

// Auto picks blits when SDL names its renderer "software". If the query fails or gives no name,
// Auto falls back to triangles; the name is tested for null before a string_view is built from it.
DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, Way way)
    : renderer_(renderer), textures_(renderer), texts_(renderer) {
    SDL_RendererInfo info{};
    const bool softwareRenderer =
        SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string_view(info.name) == "software";
    software_ = way == Way::Blits || (way == Way::Auto && softwareRenderer);
}

// The scaled pictures and layers are raw textures owned here. SDL frees a renderer's textures
// along with it, so this object has to go before the renderer does, or be Reset once they are
// lost.
DrawListRenderer::~DrawListRenderer() {
    for (auto& [key, look] : looks_)
        if (look.texture) SDL_DestroyTexture(look.texture);
    for (Layer& l : layers_)
        if (l.texture) SDL_DestroyTexture(l.texture);
}

// Looks at the first command alone, so a backdrop that comes later in the list gives false.
bool DrawListRenderer::Covers(const DrawList& list, int areaWidth, int areaHeight) {
    if (list.commands.empty()) return false;
    const DrawCommand& c = list.commands.front();
    if (c.kind != DrawCommand::Kind::Sprite || c.clip || c.rotation != 0 || c.color.a < 1.f) return false;
    if (c.uv.x != 0 || c.uv.y != 0 || c.uv.width != 1 || c.uv.height != 1) return false;
    // The centre is measured from the bottom, the top edge from the top: in an area 720 high, a
    // picture 720 high centred at 360 has its top at 720 - 360 - 360 = 0.
    float top = static_cast<float>(areaHeight) - c.center.y - c.size.y * 0.5f;
    float left = c.center.x - c.size.x * 0.5f;
    if (left > 0 || top > 0 || left + c.size.x < static_cast<float>(areaWidth) || top + c.size.y < static_cast<float>(areaHeight))
        return false;
    // Size is not enough: a picture with see-through texels would let what lies behind it show.
    const TextureCache::Region& r = textures_.Get(c.sprite, c.frame);
    return r.texture && r.opaque;
}

// Entries are dropped without destroying their textures, so this fits only when the renderer has
// already lost them; at any other time it would leak them. Looks marked as failed are forgotten
// too and may be tried again.
void DrawListRenderer::Reset() {
    // The renderer lost these along with every other texture.
    looks_.clear();
    layers_.clear();
    vertices_.clear();
    indices_.clear();
    // These would otherwise point at lost textures, and a new texture at the same address could be
    // mistaken for the old one.
    batchTexture_ = lastTexture_ = nullptr;
    textures_.Clear();
    texts_.Clear();
}

// Submits the gathered triangles as one call. They are drawn with the clip and blend mode in force
// now, not those in force when they were gathered, so it has to run before either changes. The
// batch texture stays set, and more quads of that texture can follow.
void DrawListRenderer::Flush() {
    if (indices_.empty() || !batchTexture_) return;
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.drawCalls;
    if (batchTexture_ != lastTexture_) ++stats_.textureChanges;
    lastTexture_ = batchTexture_;
    vertices_.clear();
    indices_.clear();
}

// rendererClip_ mirrors the clip last given to SDL, which lets a repeated clip cost nothing.
// Pending quads were gathered under the old clip, so they are flushed before the new one is set.
void DrawListRenderer::UseClip(const std::optional<SDL_Rect>& clip) {
    if (SameRect(clip, rendererClip_)) return;
    Flush();
    rendererClip_ = clip;
    SDL_RenderSetClipRect(renderer_, clip ? &*clip : nullptr);
}

// Corners run clockwise from the top left, and the two triangles share the diagonal from corner 0
// to corner 2. With four vertices already waiting, base is 4 and the indices are 4, 5, 6 and 4, 6,
// 7. A batch holds one texture, so another one flushes it first.
void DrawListRenderer::Emit(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4], SDL_Color color) {
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], color, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// Draws the texels `src` into `dst`, in y-down target pixels, turned clockwise by `angle` degrees
// about the middle of `dst`. The clip is read from clipping_ and clip_, which the caller sets
// beforehand.
void DrawListRenderer::Quad(const TextureCache::Region& region, SDL_FRect src, SDL_FRect dst, float angle, bool flipX,
                            bool flipY, SDL_Color color) {
    if (!region.texture || dst.w <= 0 || dst.h <= 0) return;
    if (software_ && src.w > 0 && src.h > 0) {
        // Blits cut themselves to the clip rectangle, on whole texels of the whole picture. (A
        // turned fill, the white texel's centre, goes as triangles.)
        UseClip(clipping_ ? std::optional<SDL_Rect>(clip_) : std::nullopt);
        Blit(region, src, dst, angle, flipX, flipY, color);
        return;
    }
    if (clipping_ && angle == 0) {
        // Unturned pictures are cut to the clip here, so they need no change of renderer state.
        const SDL_Rect& k = clip_;
        float x0 = std::max(dst.x, static_cast<float>(k.x)), x1 = std::min(dst.x + dst.w, static_cast<float>(k.x + k.w));
        float y0 = std::max(dst.y, static_cast<float>(k.y)), y1 = std::min(dst.y + dst.h, static_cast<float>(k.y + k.h));
        if (x1 <= x0 || y1 <= y0) return;
        // The kept part as fractions of the picture: a 100 pixel wide picture at x 0 under a clip
        // ending at 25 keeps 0 to 0.25.
        float u0 = (x0 - dst.x) / dst.w, u1 = (x1 - dst.x) / dst.w;
        float v0 = (y0 - dst.y) / dst.h, v1 = (y1 - dst.y) / dst.h;
        // A mirrored picture shows its right end on the left, so the fractions are mirrored before
        // texels are chosen: 0 to 0.25 becomes 0.75 to 1. The swap of u0 and u1 further down then
        // does the mirroring itself.
        if (flipX) std::tie(u0, u1) = std::make_pair(1 - u1, 1 - u0);
        if (flipY) std::tie(v0, v1) = std::make_pair(1 - v1, 1 - v0);
        src = {src.x + u0 * src.w, src.y + v0 * src.h, (u1 - u0) * src.w, (v1 - v0) * src.h};
        dst = {x0, y0, x1 - x0, y1 - y0};
        // The quad now lies inside its clip, so a renderer clip equal to it does no harm and is
        // kept, which saves a flush. A different one left by an earlier draw could cut this quad
        // wrongly and is removed.
        if (rendererClip_ && !(clipping_ && SameRect(rendererClip_, clip_))) UseClip(std::nullopt);
    } else {
        UseClip(clipping_ ? std::optional<SDL_Rect>(clip_) : std::nullopt);
    }
    // SDL's geometry call takes texture coordinates from 0 to 1, so texels are divided by the size
    // of the whole texture, not of the frame.
    const float tw = static_cast<float>(region.textureWidth), th = static_cast<float>(region.textureHeight);
    float u0 = src.x / tw, u1 = (src.x + src.w) / tw, v0 = src.y / th, v1 = (src.y + src.h) / th;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_FPoint p[4] = {{dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    if (angle != 0) {
        // Clockwise on the y-down target, as the renderer's own copies turn.
        const float rad = angle * 0.017453292f, c = std::cos(rad), s = std::sin(rad);
        const float cx = dst.x + dst.w * 0.5f, cy = dst.y + dst.h * 0.5f;
        for (SDL_FPoint& q : p) {
            float dx = q.x - cx, dy = q.y - cy;
            // At 90 degrees a corner to the right of the centre, (1, 0), moves to (0, 1), which is
            // below it: clockwise with y down.
            q = {cx + dx * c - dy * s, cy + dx * s + dy * c};
        }
    }
    Emit(region.texture, p, uv, color);
}

// Tries a ready-made picture first and otherwise lets SDL scale, turn and flip during the copy.
// The clip must already be set on the renderer, as Quad does.
void DrawListRenderer::Blit(const TextureCache::Region& region, SDL_FRect src, SDL_FRect dst, float angle, bool flipX,
                            bool flipY, SDL_Color color) {
    if (Cached(region, src, dst, angle, flipX, flipY, color)) return;
    // Edges are rounded, not sizes, so neighbours meet without a gap or overlap: one picture
    // ending at 10.4 and the next starting there both use pixel edge 10.
    const int x0 = Edge(dst.x), y0 = Edge(dst.y), x1 = Edge(dst.x + dst.w), y1 = Edge(dst.y + dst.h);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)), 0, 0};
    // The far edge is rounded and the near one subtracted, for the same reason: a part from 10.4
    // to 15.7 becomes texels 10 to 16, six wide.
    s.w = static_cast<int>(std::lround(src.x + src.w)) - s.x;
    s.h = static_cast<int>(std::lround(src.y + src.h)) - s.y;
    if (s.w <= 0 || s.h <= 0) return;
    const SDL_Rect d{x0, y0, x1 - x0, y1 - y0};
    // Tint and alpha stay on the texture after a copy, and sprites may share it, so both are set
    // again for this draw.
    SDL_SetTextureColorMod(region.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(region.texture, color.a);
    const int flip = (flipX ? static_cast<int>(SDL_FLIP_HORIZONTAL) : 0) | (flipY ? static_cast<int>(SDL_FLIP_VERTICAL) : 0);
    if (angle == 0 && flip == 0) SDL_RenderCopy(renderer_, region.texture, &s, &d);
    else SDL_RenderCopyEx(renderer_, region.texture, &s, &d, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    ++stats_.drawCalls;
    if (region.texture != lastTexture_) ++stats_.textureChanges;
    lastTexture_ = region.texture;
}

// Returns true when the picture is dealt with, false when Blit has to scale it itself. Fills and
// text have no picture_ and so are refused, as are turns other than quarter turns.
bool DrawListRenderer::Cached(const TextureCache::Region& region, SDL_FRect src, SDL_FRect dst, float angle, bool flipX,
                              bool flipY, SDL_Color color) {
    if (!picture_) return false;
    // fmod keeps the sign, so negative turns are lifted by 360: -90 becomes 270, which is quarter
    // 3.
    float turn = std::fmod(angle, 360.f);
    if (turn < 0) turn += 360.f;
    int quarter = -1;
    for (int q = 0; q < 4; ++q)
        if (std::fabs(turn - 90.f * static_cast<float>(q)) < 0.01f) quarter = q;
    if (quarter < 0) return false;
    // Where it lands, in whole pixels: a quarter turn swaps the sides about the centre.
    SDL_Rect at{Edge(dst.x), Edge(dst.y), Edge(dst.x + dst.w) - Edge(dst.x), Edge(dst.y + dst.h) - Edge(dst.y)};
    // A picture 40 by 20 at (10, 20) has its centre at (30, 30). Turned by a quarter it is 20 by
    // 40, and its corner moves to (20, 10), which keeps that centre.
    if (quarter % 2 == 1) {
        at.w = static_cast<int>(std::lround(dst.h));
        at.h = static_cast<int>(std::lround(dst.w));
        at.x = Edge(dst.x + (dst.w - static_cast<float>(at.w)) * 0.5f);
        at.y = Edge(dst.y + (dst.h - static_cast<float>(at.h)) * 0.5f);
    }
    if (at.w <= 0 || at.h <= 0) return false;
    // In the frame's own texels.
    src.x -= region.src.x;
    src.y -= region.src.y;
    const long areaPixels = static_cast<long>(area_.w) * area_.h, pixels = static_cast<long>(at.w) * at.h;
    // An upright opaque picture at least half as large as the area goes to Backdrop, which scales
    // just the visible part. In an area of 1280 by 720 that starts at 460800 pixels.
    if (region.opaque && color.a == 255 && quarter == 0 && !flipX && !flipY && 2 * pixels >= areaPixels)
        return Backdrop(src, dst, at, color);
    // Transformed renders the whole picture, visible or not, so this bounds the texture: for a
    // 1280 by 720 area at 7372800 pixels, about 29 MB at four bytes each.
    if (pixels > 8 * areaPixels) return false;
    // The key holds what shapes the texels. Position, tint and alpha are left out because they are
    // applied at the copy, so a sprite that moves or fades keeps its texture.
    LookKey key{picture_->sprite, picture_->frame, {src.x, src.y, src.w, src.h}, at.w, at.h, quarter, flipX, flipY};
    // Creates the entry on first sight, before there is a texture; that record is what lets a
    // later draw see that the picture came back.
    Look& look = looks_[key];
    // Has to be read before lastFrame is overwritten. A second draw within the same frame counts
    // too, so a picture shown twice at one size gets its texture straight away.
    const bool seenBefore = look.lastFrame == frame_ - 1 || look.lastFrame == frame_;
    look.lastFrame = frame_;
    if (!look.texture) {
        // Made once a picture is seen at the same size in two frames running, so one that keeps
        // changing size (a growing ring) is not redrawn into a new texture every frame.
        if (!seenBefore || look.failed) return false;
        look.texture = Transformed(region, src, at.w, at.h, quarter, flipX, flipY);
        if (!look.texture) {
            // Remembered so that a picture that cannot be made is not attempted at every draw;
            // DropUnusedLooks forgets it once it goes unused.
            look.failed = true;
            return false;
        }
    }
    SDL_Texture* t = look.texture;
    // Alpha can differ from draw to draw on the same texture, so the blend mode is chosen anew: an
    // opaque picture at alpha 255 is copied, at 254 it is blended.
    SDL_SetTextureBlendMode(t, region.opaque && color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(t, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(t, color.a);
    SDL_RenderCopy(renderer_, t, nullptr, &at);
    ++stats_.drawCalls;
    if (t != lastTexture_) ++stats_.textureChanges;
    lastTexture_ = t;
    return true;
}

// Builds the scaled, turned and flipped picture as a new texture that the caller owns, or returns
// null if it can't. `src` is in the frame's own texels; `width` and `height` are the size after
// the turn.
SDL_Texture* DrawListRenderer::Transformed(const TextureCache::Region& region, SDL_FRect src, int width, int height,
                                           int quarter, bool flipX, bool flipY) {
    // Texels are copied below as raw 32-bit words into an ARGB8888 surface, so these pixels must
    // have that layout.
    SDL_Surface* pixels = textures_.Pixels(picture_->sprite, picture_->frame);
    if (!pixels || src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 ||
        src.x + src.w > static_cast<float>(pixels->w) + 0.01f || src.y + src.h > static_cast<float>(pixels->h) + 0.01f)
        return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Each pixel takes the texel under its centre, as a GPU samples the nearest texel: the pixel's
    // centre is turned back about the picture's centre into the unturned picture.
    const float w = static_cast<float>(quarter % 2 ? height : width), h = static_cast<float>(quarter % 2 ? width : height);
    // Whole-number sines and cosines keep quarter turns exact, where computed ones could push a
    // sample onto the next texel.
    const int cosine[4] = {1, 0, -1, 0}, sine[4] = {0, 1, 0, -1};
    const float cs = static_cast<float>(cosine[quarter]), sn = static_cast<float>(sine[quarter]);
    // First and last texel of the part: from 3 with width 5 they are 3 and 7. A sample rounded up
    // to 8 is pulled back to 7, so the neighbouring texels don't bleed in.
    const int x0 = static_cast<int>(std::floor(src.x)), x1 = static_cast<int>(std::ceil(src.x + src.w)) - 1;
    const int y0 = static_cast<int>(std::floor(src.y)), y1 = static_cast<int>(std::ceil(src.y + src.h)) - 1;
    for (int oy = 0; oy < height; ++oy) {
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + oy * out->pitch);
        const float dy = static_cast<float>(oy) + 0.5f - static_cast<float>(height) * 0.5f;
        for (int ox = 0; ox < width; ++ox) {
            const float dx = static_cast<float>(ox) + 0.5f - static_cast<float>(width) * 0.5f;
            // Undoes the turn. For a 40 by 20 picture turned once to 20 by 40, the top right pixel
            // has dx 9.5 and dy -19.5, giving u 0.0125 and v 0.025: the picture's top left, where
            // a clockwise turn takes it from.
            float u = (dx * cs + dy * sn) / w + 0.5f, v = (-dx * sn + dy * cs) / h + 0.5f;
            // Flips come after the turn is undone, so they mirror the picture along its own axes,
            // as the triangle path does.
            if (flipX) u = 1.f - u;
            if (flipY) v = 1.f - v;
            const int tx = std::clamp(static_cast<int>(std::floor(src.x + u * src.w)), x0, x1);
            const int ty = std::clamp(static_cast<int>(std::floor(src.y + v * src.h)), y0, y1);
            to[ox] = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + ty * pixels->pitch)[tx];
        }
    }
    // An opaque picture in the window's own format is copied as rows of bytes.
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    const Uint32 native = window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    // Limited to opaque pictures because the window's format may have no alpha to hold. If the
    // conversion fails, the ARGB surface is used instead.
    SDL_Surface* converted = region.opaque && native != SDL_PIXELFORMAT_UNKNOWN && native != SDL_PIXELFORMAT_ARGB8888
                                 ? SDL_ConvertSurfaceFormat(out, native, 0)
                                 : nullptr;
    // SDL copies the surface into the texture, so both surfaces can be freed at once.
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, converted ? converted : out);
    if (converted) SDL_FreeSurface(converted);
    SDL_FreeSurface(out);
    return t;
}

// Draws a large opaque picture from a layer holding just its visible part at final size. False
// sends the caller back to plain scaling. `dst` keeps the exact placement for sampling, while `at`
// is the same rectangle in whole pixels.
bool DrawListRenderer::Backdrop(SDL_FRect src, SDL_FRect dst, SDL_Rect at, SDL_Color color) {
    SDL_Rect part;
    if (!SDL_IntersectRect(&at, &area_, &part)) return true;  // nothing of it shows
    SDL_Surface* pixels = textures_.Pixels(picture_->sprite, picture_->frame);
    if (!pixels || src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 ||
        src.x + src.w > static_cast<float>(pixels->w) + 0.01f || src.y + src.h > static_cast<float>(pixels->h) + 0.01f)
        return false;
    Layer* layer = nullptr;
    for (Layer& l : layers_)
        if (l.sprite == picture_->sprite && l.frame == picture_->frame) layer = &l;
    // One layer is kept per sprite and frame, whatever its placement, so a moving backdrop
    // rewrites its layer instead of adding new ones.
    if (!layer) layer = &layers_.emplace_back(Layer{picture_->sprite, picture_->frame});
    layer->lastFrame = frame_;
    const std::array<float, 4> from{src.x, src.y, src.w, src.h}, to{dst.x, dst.y, dst.w, dst.h};
    // Resampling is needed only when the placement or visible part changes; a still backdrop costs
    // one copy a frame. Tint is not compared, since it is applied at the copy.
    if (!layer->texture || layer->from != from || layer->to != to || !SameRect(layer->part, part)) {
        // A texture's size is fixed, so it is replaced when the visible size changes. A backdrop
        // that scrolls while filling the area reuses it.
        if (layer->texture && (layer->part.w != part.w || layer->part.h != part.h)) {
            SDL_DestroyTexture(layer->texture);
            layer->texture = nullptr;
        }
        if (!layer->texture) {
            // Rows of the window's own format are copied as bytes; the frame's pixels have that
            // layout when the window's format is 32-bit RGB.
            SDL_Window* window = SDL_RenderGetWindow(renderer_);
            const Uint32 native = window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
            const Uint32 format = native == SDL_PIXELFORMAT_RGB888 ? native : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
            layer->texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, part.w, part.h);
            if (!layer->texture) return false;
            SDL_SetTextureBlendMode(layer->texture, SDL_BLENDMODE_NONE);
        }
        void* out = nullptr;
        int pitch = 0;
        // A locked texture does not promise to hold its old pixels, so the loop below writes all
        // the rows, not just changed ones.
        if (SDL_LockTexture(layer->texture, nullptr, &out, &pitch) != 0) return false;
        // Each pixel takes the texel under its centre, as a GPU samples the nearest texel; rows
        // that take the same texels are copied.
        const float kx = src.w / dst.w, ky = src.h / dst.h;
        const int x0 = static_cast<int>(std::floor(src.x)), x1 = static_cast<int>(std::ceil(src.x + src.w)) - 1;
        const int y0 = static_cast<int>(std::floor(src.y)), y1 = static_cast<int>(std::ceil(src.y + src.h)) - 1;
        // The source column for each target pixel is worked out once and shared by the rows. With
        // 320 texels over 1280 pixels kx is 0.25, and pixel 5 takes texel floor(5.5 * 0.25) = 1.
        std::vector<int> column(static_cast<size_t>(part.w));
        for (int x = 0; x < part.w; ++x)
            column[static_cast<size_t>(x)] = std::clamp(
                static_cast<int>(std::floor(src.x + (static_cast<float>(part.x + x) + 0.5f - dst.x) * kx)), x0, x1);
        // No texel row is -1, so the first row is sampled and the copy from row y - 1 can't happen
        // at y 0. At four times the size, one row is sampled and the next three are copied from
        // it.
        int last = -1;
        for (int y = 0; y < part.h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + y * pitch);
            const int t = std::clamp(static_cast<int>(std::floor(src.y + (static_cast<float>(part.y + y) + 0.5f - dst.y) * ky)), y0, y1);
            if (t == last) {
                std::copy_n(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(out) + (y - 1) * pitch), part.w, row);
                continue;
            }
            last = t;
            const auto* texels = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) + t * pixels->pitch);
            for (int x = 0; x < part.w; ++x) row[x] = texels[column[static_cast<size_t>(x)]];
        }
        SDL_UnlockTexture(layer->texture);
        layer->from = from;
        layer->to = to;
        layer->part = part;
    }
    // Alpha needs no setting: Cached sends only draws with alpha 255 here.
    SDL_SetTextureColorMod(layer->texture, color.r, color.g, color.b);
    SDL_RenderCopy(renderer_, layer->texture, nullptr, &part);
    ++stats_.drawCalls;
    if (layer->texture != lastTexture_) ++stats_.textureChanges;
    lastTexture_ = layer->texture;
    return true;
}

// Runs before frame_ moves on, so what was drawn in this frame has age 0. An entry last drawn in
// frame 100 survives frame 160 and goes at the end of 161, whether or not it ever got a texture.
void DrawListRenderer::DropUnusedLooks() {
    // Kept a second after their last use.
    constexpr long kKeepFrames = 60;
    for (auto it = looks_.begin(); it != looks_.end();) {
        if (frame_ - it->second.lastFrame <= kKeepFrames) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = looks_.erase(it);
    }
    // Layers hold raw textures, so the test destroys the texture before the entry is erased.
    std::erase_if(layers_, [this](const Layer& l) {
        if (frame_ - l.lastFrame <= kKeepFrames) return false;
        if (l.texture) SDL_DestroyTexture(l.texture);
        return true;
    });
}

// Works out texels, place and tint for a sprite or a fill, then draws through Masked or Quad.
// Nothing is drawn at zero alpha or size.
void DrawListRenderer::Sprite(const DrawCommand& c, int areaHeight) {
    if (c.color.a <= 0 || c.size.x <= 0 || c.size.y <= 0) return;
    // An upright fill needs no texture on a software renderer, so it becomes a plain rectangle,
    // with the same edge rounding as the blits so that it lines up with them.
    if (software_ && c.kind == DrawCommand::Kind::Fill && c.rotation == 0) {
        const Vec2 lo{c.center.x - c.size.x * 0.5f, static_cast<float>(areaHeight) - c.center.y - c.size.y * 0.5f};
        const SDL_Rect d{Edge(lo.x), Edge(lo.y), Edge(lo.x + c.size.x) - Edge(lo.x), Edge(lo.y + c.size.y) - Edge(lo.y)};
        if (d.w <= 0 || d.h <= 0) return;
        UseClip(clipping_ ? std::optional<SDL_Rect>(clip_) : std::nullopt);
        const SDL_Color k = ColorOf(c.color);
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
        SDL_RenderFillRect(renderer_, &d);
        ++stats_.drawCalls;
        return;
    }
    // A fill borrows the white texture and gets its colour from the tint, so it can take the same
    // path as a picture.
    const TextureCache::Region& r = c.kind == DrawCommand::Kind::Fill ? textures_.White() : textures_.Get(c.sprite, c.frame);
    if (!r.texture) return;
    SDL_FRect src = r.src;
    if (c.kind == DrawCommand::Kind::Sprite) {
        // uv is measured from the frame's lower-left corner; texture rows run top-down. The part
        // shown is whole texels, as a gauge fills by pixels.
        Rect uv{std::clamp(c.uv.x, 0.f, 1.f), std::clamp(c.uv.y, 0.f, 1.f), 0, 0};
        // Limited to what is left beyond x, so the part stays within the frame: x 0.75 with width
        // 0.5 is cut to 0.25.
        uv.width = std::clamp(c.uv.width, 0.f, 1.f - uv.x);
        uv.height = std::clamp(c.uv.height, 0.f, 1.f - uv.y);
        float x0 = std::round(uv.x * r.src.w), x1 = std::round((uv.x + uv.width) * r.src.w);
        // Flips the vertical range: the lower quarter of a 16 texel frame, y 0 and height 0.25, is
        // rows 12 to 16.
        float y0 = std::round((1.f - uv.y - uv.height) * r.src.h), y1 = std::round((1.f - uv.y) * r.src.h);
        // A part that rounds to no texels is not drawn: 2% of 16 texels is 0.32, which rounds to
        // 0.
        if (x1 <= x0 || y1 <= y0) return;
        src = {r.src.x + x0, r.src.y + y0, x1 - x0, y1 - y0};
    }
    SDL_FRect dst{c.center.x - c.size.x * 0.5f, static_cast<float>(areaHeight) - c.center.y - c.size.y * 0.5f, c.size.x, c.size.y};
    SDL_Color color = ColorOf(c.color);
    // A large opaque picture (the backdrop) is copied without blending: on a software rasteriser
    // that saves reading back a whole screen of pixels.
    bool copy = r.opaque && color.a == 255 && c.rotation == 0 && dst.w * dst.h >= kOpaqueCopyPixels;
    // Blend mode belongs to the texture, which other sprites may share. Flushing first lets quads
    // already waiting be blended; flushing again before the mode is restored submits this one
    // unblended.
    if (copy) {
        Flush();
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_NONE);
    }
    // Rotation is counter-clockwise with y up; on the y-down target that is a negative angle.
    if (c.kind == DrawCommand::Kind::Sprite) picture_ = &c;
    if (c.mask) Masked(c, r, src, dst, color, areaHeight);
    else Quad(r, src, dst, -c.rotation, c.flipX, c.flipY, color);
    // The pointer is good for this command alone. Left set, it would make a following text look up
    // this sprite's scaled picture.
    picture_ = nullptr;
    if (copy) {
        Flush();
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    }
}

// Cuts a sprite to its mask. With equal turns it is split into pieces that follow the mask's
// opaque texels, or its rectangle; with different turns it is cut by a clip rectangle around the
// mask.
void DrawListRenderer::Masked(const DrawCommand& c, const TextureCache::Region& r, SDL_FRect src, SDL_FRect dst,
                              SDL_Color color, int areaHeight) {
    const DrawMask& m = *c.mask;
    const float h = static_cast<float>(areaHeight);
    const SDL_FPoint mc{m.center.x, h - m.center.y};
    const float angle = -c.rotation;
    // The remainder makes turns that differ by full circles equal: 350 and -10 differ by 360,
    // which gives 0.
    if (std::fabs(std::remainder(c.rotation - m.rotation, 360.f)) > 0.01f) {
        // Turned differently: cut by the mask's upright bounds, through the clip machinery.
        const float rad = m.rotation * 0.017453292f;
        // Half the size of the upright box around the turned mask: 100 by 20 turned 90 degrees
        // gives 10 and 50.
        float hw = 0.5f * (std::fabs(m.size.x * std::cos(rad)) + std::fabs(m.size.y * std::sin(rad)));
        float hh = 0.5f * (std::fabs(m.size.x * std::sin(rad)) + std::fabs(m.size.y * std::cos(rad)));
        SDL_Rect box{static_cast<int>(std::floor(mc.x - hw)), static_cast<int>(std::floor(mc.y - hh)), 0, 0};
        box.w = static_cast<int>(std::ceil(mc.x + hw)) - box.x;
        box.h = static_cast<int>(std::ceil(mc.y + hh)) - box.y;
        SDL_Rect cut = box;
        if (clipping_ && !SDL_IntersectRect(&clip_, &box, &cut)) return;
        if (!clipping_ && !SDL_IntersectRect(&area_, &box, &cut)) return;
        // Draw recomputes the clip only when a command's clip differs from the last, so a narrowed
        // clip left behind would also cut the commands that follow.
        bool wasClipping = clipping_;
        SDL_Rect wasClip = clip_;
        clipping_ = true;
        clip_ = cut;
        Quad(r, src, dst, angle, c.flipX, c.flipY, color);
        clipping_ = wasClipping;
        clip_ = wasClip;
        return;
    }
    // Both share a turn, so in the mask's own upright frame both are rectangles: the sprite is cut
    // into the mask's runs of opaque texels (rows with the same runs merged into one band).
    const float rad = angle * 0.017453292f, cs = std::cos(rad), sn = std::sin(rad);
    // The sprite's centre relative to the mask's, which is the origin of the unturned frame used
    // from here on.
    const float sx = dst.x + dst.w * 0.5f - mc.x, sy = dst.y + dst.h * 0.5f - mc.y;
    const float lx = sx * cs + sy * sn, ly = -sx * sn + sy * cs;  // the sprite's centre, unturned
    const SDL_FRect S{lx - dst.w * 0.5f, ly - dst.h * 0.5f, dst.w, dst.h};
    const SDL_FRect M{-m.size.x * 0.5f, -m.size.y * 0.5f, m.size.x, m.size.y};

    // Takes a rectangle in the mask's unturned frame, cuts it to the sprite, finds the matching
    // texels and draws it back in place.
    auto piece = [&](float x0, float y0, float x1, float y1) {
        x0 = std::max(x0, S.x), x1 = std::min(x1, S.x + S.w);
        y0 = std::max(y0, S.y), y1 = std::min(y1, S.y + S.h);
        if (x1 <= x0 || y1 <= y0) return;
        float u0 = (x0 - S.x) / S.w, u1 = (x1 - S.x) / S.w, v0 = (y0 - S.y) / S.h, v1 = (y1 - S.y) / S.h;
        if (c.flipX) std::tie(u0, u1) = std::make_pair(1 - u1, 1 - u0);
        if (c.flipY) std::tie(v0, v1) = std::make_pair(1 - v1, 1 - v0);
        SDL_FRect part{src.x + u0 * src.w, src.y + v0 * src.h, (u1 - u0) * src.w, (v1 - v0) * src.h};
        // Quad turns a rectangle about its own centre, so only the piece's centre has to be turned
        // back to the target; the same angle then lines the pieces up.
        const float px = (x0 + x1) * 0.5f, py = (y0 + y1) * 0.5f;
        const float wx = mc.x + px * cs - py * sn, wy = mc.y + px * sn + py * cs;
        if (software_ && angle == 0) {
            // Blits sample the whole picture; the piece becomes a clip rectangle instead.
            const float left = wx - (x1 - x0) * 0.5f, top = wy - (y1 - y0) * 0.5f;
            // Rounding both edges makes neighbouring pieces share a pixel edge, so a
            // half-transparent sprite is not blended twice along the joins.
            SDL_Rect cut{Edge(left), Edge(top), Edge(left + x1 - x0) - Edge(left), Edge(top + y1 - y0) - Edge(top)};
            const SDL_Rect& bounds = clipping_ ? clip_ : area_;
            if (cut.w <= 0 || cut.h <= 0 || !SDL_IntersectRect(&bounds, &cut, &cut)) return;
            const bool wasClipping = clipping_;
            const SDL_Rect wasClip = clip_;
            clipping_ = true;
            clip_ = cut;
            // The whole picture is passed, not the part, so the pieces share one scaled texture in
            // Cached and differ just in the clip.
            Quad(r, src, dst, 0, c.flipX, c.flipY, color);
            clipping_ = wasClipping;
            clip_ = wasClip;
            return;
        }
        Quad(r, part, {wx - (x1 - x0) * 0.5f, wy - (y1 - y0) * 0.5f, x1 - x0, y1 - y0}, angle, c.flipX, c.flipY, color);
    };

    const TextureCache::Shape* shape = m.byShape ? &textures_.ShapeOf(m.sprite, m.frame) : nullptr;
    // A shape without texels falls back to the mask's full rectangle, the same as a mask that
    // doesn't go by shape.
    if (!shape || shape->height == 0 || shape->width == 0) {
        piece(M.x, M.y, M.x + M.w, M.y + M.h);
        return;
    }
    const int W = shape->width, H = shape->height;
    // Size of one mask texel on the target: a mask 64 wide with 16 columns has cells of 4, so a
    // run from 3 to 7 covers -20 to -4 about the mask's centre.
    const float cellW = M.w / static_cast<float>(W), cellH = M.h / static_cast<float>(H);
    // Reads rows as they appear on the target: with flipY and 16 rows, row 0 is stored row 15.
    auto runsAt = [&](int screenRow) -> const std::vector<std::pair<int, int>>& {
        return shape->rows[static_cast<size_t>(m.flipY ? H - 1 - screenRow : screenRow)];
    };
    for (int row = 0; row < H;) {
        int end = row + 1;
        while (end < H && runsAt(end) == runsAt(row)) ++end;
        const float y0 = M.y + static_cast<float>(row) * cellH, y1 = M.y + static_cast<float>(end) * cellH;
        // The pair is a copy, so flipping it leaves the stored shape alone. Runs end one past
        // their last texel: of 16 columns, 3 to 7 mirrors to 9 to 13. A row without runs draws
        // nothing.
        for (auto [a, b] : runsAt(row)) {
            if (m.flipX) std::tie(a, b) = std::make_pair(W - b, W - a);
            piece(M.x + static_cast<float>(a) * cellW, y0, M.x + static_cast<float>(b) * cellW, y1);
        }
        row = end;
    }
}

// The text arrives as a texture with its place in whole pixels, and is drawn as an unturned quad
// in the command's colour. If Prepare returns false, nothing is drawn.
void DrawListRenderer::Text(const DrawCommand& c, int areaHeight) {
    SDL_Texture* t = nullptr;
    SDL_Rect where{};
    if (!texts_.Prepare(c, areaHeight, t, where)) return;
    TextureCache::Region r;
    r.texture = t;
    // Quad divides by this size to get texture coordinates, so it has to be filled in first.
    SDL_QueryTexture(t, nullptr, nullptr, &r.textureWidth, &r.textureHeight);
    SDL_FRect src{0, 0, static_cast<float>(r.textureWidth), static_cast<float>(r.textureHeight)};
    SDL_FRect dst{static_cast<float>(where.x), static_cast<float>(where.y), static_cast<float>(where.w), static_cast<float>(where.h)};
    Quad(r, src, dst, 0, false, false, ColorOf(c.color));
}

// Draws one frame. Call it once per frame: the count raised at the end decides which scaled
// pictures are made and when they are dropped.
void DrawListRenderer::Draw(const DrawList& list, int areaWidth, int areaHeight) {
    std::optional<Rect> clip;
    bool clipEmpty = false;
    clipping_ = false;
    stats_ = {};
    lastTexture_ = batchTexture_ = nullptr;
    // Forgetting the mirrored clip goes with clearing SDL's own just below; if the two disagreed,
    // UseClip could skip a change that is needed.
    rendererClip_.reset();
    area_ = {0, 0, areaWidth, areaHeight};
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const DrawCommand& c : list.commands) {
        if (!SameClip(clip, c.clip)) {
            clip = c.clip;
            clipping_ = clip.has_value();
            clipEmpty = false;
            if (clip) {
                // Rounded outwards, so partly covered pixels are kept: x 10.3 with width 20 gives
                // pixels 10 to 31.
                int x0 = static_cast<int>(std::floor(clip->x)), x1 = static_cast<int>(std::ceil(clip->x + clip->width));
                int top = static_cast<int>(std::floor(static_cast<float>(areaHeight) - clip->y - clip->height));
                int bottom = static_cast<int>(std::ceil(static_cast<float>(areaHeight) - clip->y));
                // Limits the clip to the area; one lying wholly outside ends with no width or
                // height and counts as empty.
                x0 = std::clamp(x0, 0, areaWidth);
                x1 = std::clamp(x1, 0, areaWidth);
                top = std::clamp(top, 0, areaHeight);
                bottom = std::clamp(bottom, 0, areaHeight);
                clip_ = {x0, top, x1 - x0, bottom - top};
                // An empty clip hides what it holds (the renderer would take it as no clip).
                clipEmpty = clip_.w <= 0 || clip_.h <= 0;
            }
        }
        if (clipEmpty) continue;
        if (c.kind == DrawCommand::Kind::Text) Text(c, areaHeight);
        else Sprite(c, areaHeight);
    }
    // Needed even though UseClip flushes: that returns early when no clip is set, which would
    // leave the last batch undrawn.
    Flush();
    UseClip(std::nullopt);
    clipping_ = false;
    texts_.EndFrame();
    DropUnusedLooks();
    ++frame_;
}

}  // namespace mw
