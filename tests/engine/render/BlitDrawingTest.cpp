// Drawing by blits (each picture scaled, turned and flipped once, then copied texel for pixel)
// shows the texels a GPU shows, on the pixels it shows them: scaled by a fraction, turned by
// quarters and mirrored, cut by a clip, and a backdrop larger than the area, in the frames after
// the first, when the kept copies are used. A sprite lands on whole pixels; the backdrop keeps
// its exact place.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteFolder.h"
#include "engine/sdl/DrawListRenderer.h"

namespace mw::test {
namespace {

constexpr int kW = 96, kH = 64;

// A small picture whose texels all differ, so a texel landing on the wrong pixel shows.
void SavePatch(const std::filesystem::path& file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<Uint8>(40 + 50 * x), p[1] = static_cast<Uint8>(30 + 60 * y), p[2] = static_cast<Uint8>(200 - 20 * (x + y));
            p[3] = 255;
        }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
    SDL_FreeSurface(s);
}

struct Frame {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<DrawListRenderer> drawer;
    explicit Frame(DrawListRenderer::Way way) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        drawer = std::make_unique<DrawListRenderer>(renderer, way);
    }
    ~Frame() {
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void Draw(const DrawList& list) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        drawer->Draw(list, kW, kH);
        SDL_RenderPresent(renderer);
    }
    Uint32 At(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; }
};

// What a GPU shows of a picture of w x h texels (the patch's colours): each pixel whose centre
// the turned rectangle covers takes the texel under that centre; -1 where nothing is drawn.
int64_t Reference(const DrawCommand& c, int w, int h, int x, int row) {
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(kH - 1 - row) + 0.5f;  // y up
    if (c.clip && (px < c.clip->x || px >= c.clip->x + c.clip->width || py < c.clip->y || py >= c.clip->y + c.clip->height))
        return -1;
    const float r = c.rotation * 0.017453292f, dx = px - c.center.x, dy = py - c.center.y;
    float u = (dx * std::cos(r) + dy * std::sin(r)) / c.size.x + 0.5f;
    float v = (-dx * std::sin(r) + dy * std::cos(r)) / c.size.y + 0.5f;  // from the bottom
    if (u < 0 || u >= 1 || v < 0 || v >= 1) return -1;
    if (c.flipX) u = 1 - u;
    if (!c.flipY) v = 1 - v;  // texel rows run from the top
    const int tx = static_cast<int>(u * static_cast<float>(w)), ty = static_cast<int>(v * static_cast<float>(h));
    return ((40 + 50 * tx) & 0xff) << 16 | ((30 + 60 * ty) & 0xff) << 8 | ((200 - 20 * (tx + ty)) & 0xff);
}

TEST(BlitDrawingTest, BlitsShowTheTexelsAGpuShows) {
    SpriteFolder folder("patch 1 5 3 0.5 0.5 0 0\nsky 1 8 6 0.5 0.5 0 0\n");
    SavePatch(folder.path() / "patch.png", 5, 3);
    SavePatch(folder.path() / "sky.png", 8, 6);
    auto sprite = [](const char* name, Vec2 centre, Vec2 size) {
        DrawCommand c;
        c.sprite = name;
        c.center = centre;
        c.size = size;
        return c;
    };
    struct Case {
        const char* name;
        DrawCommand command;
        bool snapped;  // a sprite lands on whole pixels; the backdrop keeps its exact place
    };
    DrawCommand turned = sprite("patch", {40.3f, 30.6f}, {16.875f, 10.125f});
    turned.rotation = 90;
    turned.flipX = true;
    DrawCommand halfTurned = sprite("patch", {50.5f, 20.25f}, {25, 15});
    halfTurned.rotation = 180;
    halfTurned.flipY = true;
    DrawCommand clipped = sprite("patch", {30.2f, 30.7f}, {40, 24});
    clipped.clip = Rect{20, 25, 30, 12};
    const Case cases[] = {
        {"scaled by a fraction at a fractional place", sprite("patch", {20.3f, 15.7f}, {16.875f, 10.125f}), true},
        {"quarter turned and mirrored", turned, true},
        {"half turned and flipped", halfTurned, true},
        {"cut by a clip", clipped, true},
        {"backdrop larger than the area", sprite("sky", {kW * 0.5f + 0.375f, kH * 0.5f - 1.125f}, {kW * 2.25f, kH * 2.25f}), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        DrawList list, expected;
        list.commands.push_back(k.command);
        expected.commands.push_back(k.command);  // where the picture is expected
        if (k.snapped) {
            // The edges moved to the pixel edges a rasteriser puts them on.
            DrawCommand& e = expected.commands.back();
            const bool across = static_cast<int>(e.rotation) % 180 != 0;
            const float w = across ? e.size.y : e.size.x, h = across ? e.size.x : e.size.y;
            auto edge = [](float v) { return std::ceil(v - 0.5f); };
            const float x0 = across ? edge(e.center.x - std::round(w) * 0.5f) : edge(e.center.x - w * 0.5f);
            const float y0 = across ? edge(e.center.y - std::round(h) * 0.5f) : edge(e.center.y - h * 0.5f);
            const float x1 = across ? x0 + std::round(w) : edge(e.center.x + w * 0.5f);
            const float y1 = across ? y0 + std::round(h) : edge(e.center.y + h * 0.5f);
            e.center = {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
            e.size = across ? Vec2{y1 - y0, x1 - x0} : Vec2{x1 - x0, y1 - y0};
        }
        Frame blits(DrawListRenderer::Way::Blits);
        for (int frame = 0; frame < 3; ++frame) blits.Draw(list);
        const bool sky = k.command.sprite == "sky";
        int differ = 0, lit = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int64_t want = Reference(expected.commands.back(), sky ? 8 : 5, sky ? 6 : 3, x, y);
                Uint8 r = 0, g = 0, b = 0;
                SDL_GetRGB(blits.At(x, y), blits.surface->format, &r, &g, &b);
                differ += (want < 0 ? 0 : want) != (r << 16 | g << 8 | b);
                lit += want >= 0;
            }
        EXPECT_GT(lit, 50);
        EXPECT_EQ(differ, 0);
    }
}

}  // namespace
}  // namespace mw::test
