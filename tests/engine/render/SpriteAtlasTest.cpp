// Sprites drawn from an atlas page: the page's part is what shows (not the frame's own file), an
// entry that disagrees with the manifest falls back to the file, flips and gauges pick the right
// texels, and pictures that share the page go to the renderer in one call when drawn as triangles.
// Both ways of drawing are run.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/sdl/DrawListRenderer.h"
#include "engine/render/DrawingWays.h"

namespace mw::test {
namespace {

namespace fs = std::filesystem;
constexpr int kW = 64, kH = 32;

SDL_Surface* Picture(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32); }
void Put(SDL_Surface* s, int x, int y, SDL_Color c) {
    auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}
void Save(SDL_Surface* s, const fs::path& p) {
    ASSERT_EQ(IMG_SavePNG(s, p.string().c_str()), 0);
    SDL_FreeSurface(s);
}

class SpriteAtlasTest : public ::testing::TestWithParam<DrawListRenderer::Way> {
protected:
    void SetUp() override {
        const SDL_Color red{255, 0, 0, 255}, blue{0, 0, 255, 255}, yellow{255, 255, 0, 255}, white{255, 255, 255, 255};
        dir = fs::temp_directory_path() / ("mw_atlas_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "manifest.txt")
            << "pixel 1 1 1 0.5 0.5 0 0\nduo 1 2 1 0.5 0.5 0 0\nstale 1 3 3 0.5 0.5 0 0\ndot 1 4 4 0.5 0.5 0 0\n";
        // A mask: a 4x4 disc without its corners (read from its own file).
        SDL_Surface* dot = Picture(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if ((x != 0 && x != 3) || (y != 0 && y != 3)) Put(dot, x, y, white);
        Save(dot, dir / "dot.png");
        // The frames' own files: a duo the atlas must win over, and the stale sprite's real picture.
        SDL_Surface* duo = Picture(2, 1);
        Put(duo, 0, 0, yellow), Put(duo, 1, 0, yellow);
        Save(duo, dir / "duo.png");
        SDL_Surface* stale = Picture(3, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) Put(stale, x, y, yellow);
        Save(stale, dir / "stale.png");
        // The page: pixel at (1,1), duo at (4,1) red|blue, a stale 2x2 entry in black at (1,4).
        SDL_Surface* page = Picture(8, 8);
        Put(page, 1, 1, white);
        Put(page, 4, 1, red), Put(page, 5, 1, blue);
        for (int y = 4; y < 6; ++y)
            for (int x = 1; x < 3; ++x) Put(page, x, y, {0, 0, 0, 255});
        Save(page, dir / "atlas_0.png");
        std::ofstream(dir / "atlas.txt") << "# comment\npixel 0 0 1 1 1 1 1\nduo 0 0 4 1 2 1 1\nstale 0 0 1 4 2 2 1\nbroken line\n";
        SpriteCatalog::SetFolder(dir.string());

        surface = Picture(kW, kH);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        drawer = std::make_unique<DrawListRenderer>(renderer, GetParam());
    }
    void TearDown() override {
        drawer.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        SpriteCatalog::SetFolder(std::string(METEORWARD_ASSET_DIR) + "/sprites");
        fs::remove_all(dir);
    }
    SDL_Color At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + (kH - 1 - y) * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    static DrawCommand Sprite(const std::string& name, Rect r) {
        DrawCommand d;
        d.sprite = name;
        d.center = r.center();
        d.size = {r.width, r.height};
        return d;
    }
    void Draw(const DrawList& list) {
        drawer->Draw(list, kW, kH);
        SDL_RenderPresent(renderer);
    }

    fs::path dir;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<DrawListRenderer> drawer;
};

TEST_P(SpriteAtlasTest, PagePartsShowAndShareOneCall) {
    DrawList list;
    list.commands.push_back(Sprite("duo", {0, 0, 16, 8}));
    DrawCommand flipped = Sprite("duo", {0, 8, 16, 8});
    flipped.flipX = true;
    list.commands.push_back(flipped);
    DrawCommand gauge = Sprite("duo", {0, 16, 8, 8});
    gauge.uv = {0, 0, 0.5f, 1};  // the left half of the frame only
    list.commands.push_back(gauge);
    DrawCommand fill;
    fill.kind = DrawCommand::Kind::Fill;
    fill.center = {40, 4};
    fill.size = {8, 8};
    fill.color = {0, 1, 0, 1};
    list.commands.push_back(fill);
    Draw(list);

    EXPECT_EQ(At(2, 4).r, 255);    // the atlas's red, not the file's yellow
    EXPECT_EQ(At(2, 4).g, 0);
    EXPECT_EQ(At(13, 4).b, 255);
    EXPECT_EQ(At(2, 12).b, 255);   // mirrored
    EXPECT_EQ(At(13, 12).r, 255);
    EXPECT_EQ(At(4, 20).r, 255);   // the gauge's half is red throughout
    EXPECT_EQ(At(7, 20).b, 0);
    EXPECT_EQ(At(40, 4).g, 255);   // fills tint the atlas's white texel
    // Triangles batch the page's pictures into one call; blits copy each one.
    EXPECT_EQ(drawer->stats().drawCalls, GetParam() == DrawListRenderer::Way::Triangles ? 1 : 4);
}

TEST_P(SpriteAtlasTest, EntryThatDisagreesWithTheManifestFallsBackToTheFile) {
    DrawList list;
    list.commands.push_back(Sprite("stale", {20, 8, 12, 12}));
    Draw(list);
    SDL_Color c = At(26, 14);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 255);
}

TEST_P(SpriteAtlasTest, MasksCutBySpriteShapeOrRect) {
    struct Case {
        const char* name;
        bool byShape;
        float maskRotation;
        bool corner, centre, outside;  // lit: a corner of the mask, its centre, beyond the mask
    };
    for (const Case& k : {Case{"by shape", true, 0, false, true, false}, Case{"by rectangle", false, 0, true, true, false},
                          Case{"mask turned alone: its bounds", true, 90, true, true, false}}) {
        SCOPED_TRACE(k.name);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        DrawList list;
        // A strip wider than the mask (16x16 at 8..24, 8..24), as a surface tile is.
        DrawCommand strip = Sprite("duo", {0, 8, 40, 16});
        strip.mask = DrawMask{"dot", 0, {16, 16}, {16, 16}, k.maskRotation, false, false, k.byShape};
        list.commands.push_back(strip);
        Draw(list);
        auto lit = [&](int x, int y) { SDL_Color c = At(x, y); return c.r > 128 || c.b > 128; };
        EXPECT_EQ(lit(9, 9), k.corner);
        EXPECT_EQ(lit(16, 16), k.centre);
        EXPECT_EQ(lit(6, 16), k.outside);
        EXPECT_EQ(lit(26, 16), k.outside);
        EXPECT_TRUE(lit(9, 16));  // the disc's widest rows reach its edge
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, SpriteAtlasTest,
                         ::testing::Values(DrawListRenderer::Way::Triangles, DrawListRenderer::Way::Blits),
                         [](const auto& info) { return WayName(info.param); });

}  // namespace
}  // namespace mw::test
