// The window's drawing, on a software renderer: fills, clips, sprite rows and aligned texts land on
// the pixels the draw list names (lower-left origin, y up).
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/DrawListRenderer.h"
#include "engine/render/DrawingWays.h"
#include "engine/sdl/TextRenderer.h"

#include <unistd.h>

#include <filesystem>

namespace mw::test {
namespace {

constexpr int kW = 200, kH = 100;

class DrawListRendererTest : public ::testing::TestWithParam<DrawListRenderer::Way> {
protected:
    void SetUp() override {
        // What an earlier test's run already reported (a missing font) is forgotten.
        Runtime::ResetAll();
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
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
        TextRenderer::fontFolder = "/usr/share/fonts/opentype/unifont";
    }
    void Draw(const DrawList& list) {
        drawer->Draw(list, kW, kH);
        SDL_RenderPresent(renderer);
    }
    // The pixel at play-area point (x, y), y up.
    SDL_Color At(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface->pixels) + (kH - 1 - y) * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    bool Lit(int x, int y) const {
        SDL_Color c = At(x, y);
        return c.r > 128 || c.g > 128 || c.b > 128;
    }
    // Bounds of the lit pixels: x0, y0 (lower-left) and x1, y1 (exclusive).
    SDL_Rect LitBounds() const {
        int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (Lit(x, y)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x + 1);
                    y1 = std::max(y1, y + 1);
                }
        if (x1 < 0) return {0, 0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static DrawCommand Fill(Rect r, Color c) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Fill;
        d.center = r.center();
        d.size = {r.width, r.height};
        d.color = c;
        return d;
    }
    static DrawCommand Label(const std::string& text, Rect box, TextAlign align, float size = 16) {
        DrawCommand d;
        d.kind = DrawCommand::Kind::Text;
        d.text = text;
        d.box = box;
        d.align = align;
        d.fontSize = size;
        return d;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<DrawListRenderer> drawer;
};

TEST_P(DrawListRendererTest, FillsCoverTheirRectangleAndClipsCutThem) {
    DrawList list;
    list.commands.push_back(Fill({10, 20, 30, 40}, {1, 0, 0, 1}));
    DrawCommand clipped = Fill({100, 0, 100, 100}, {0, 1, 0, 1});
    clipped.clip = Rect{150, 50, 20, 10};
    list.commands.push_back(clipped);
    DrawCommand text = Label("WWWWWWWWWWWW", {0, 0, 200, 100}, TextAlign::MiddleCenter, 32);
    text.color = {0, 0, 1, 1};
    text.clip = Rect{90, 0, 20, 100};  // cuts through the scaled text
    list.commands.push_back(text);
    DrawCommand hidden = Fill({0, 0, 200, 100}, {0, 0, 1, 1});
    hidden.clip = Rect{300, 300, 10, 10};  // outside the area: shows nothing
    list.commands.push_back(hidden);
    Draw(list);
    EXPECT_EQ(At(10, 20).r, 255);
    EXPECT_EQ(At(39, 59).r, 255);
    EXPECT_EQ(At(40, 20).r, 0);
    EXPECT_EQ(At(10, 60).r, 0);
    EXPECT_EQ(At(9, 20).r, 0);
    EXPECT_EQ(At(150, 50).g, 255);
    EXPECT_EQ(At(169, 59).g, 255);
    EXPECT_EQ(At(149, 50).g, 0);
    EXPECT_EQ(At(150, 60).g, 0);
    int blueOutside = 0, blueInside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) (x >= 90 && x < 110 ? blueInside : blueOutside) += At(x, y).b > 128;
    EXPECT_GT(blueInside, 0);
    EXPECT_EQ(blueOutside, 0);
}

TEST_P(DrawListRendererTest, SpritesCrossingTheEdgeOrTurnedStillDraw) {
    DrawList list;
    list.commands.push_back(Fill({-20, 40, 40, 20}, {1, 0, 0, 1}));  // half off the left edge
    DrawCommand turned = Fill({140, 30, 40, 40}, {0, 1, 0, 1});
    turned.rotation = 45;
    list.commands.push_back(turned);
    Draw(list);
    EXPECT_EQ(At(0, 50).r, 255);
    EXPECT_EQ(At(19, 50).r, 255);
    EXPECT_EQ(At(20, 50).r, 0);
    EXPECT_EQ(At(160, 50).g, 255);
    EXPECT_EQ(At(160, 77).g, 255);  // a corner of the diamond reaches past the square's top
    EXPECT_EQ(At(141, 31).g, 0);    // the square's corner is cut off
}

TEST_P(DrawListRendererTest, TextsSitInTheirBoxByAlignmentAtTheSizeAsked) {
    struct Case {
        const char* what;
        TextAlign align;
        float size;
        SDL_Rect bounds;  // lit pixels must lie inside, touching the named sides
        bool left, right, top, bottom;
    } cases[] = {
        {"upper left", TextAlign::UpperLeft, 16, {20, 10, 160, 80}, true, false, true, false},
        {"lower right", TextAlign::LowerRight, 16, {20, 10, 160, 80}, false, true, false, true},
        {"twice the size", TextAlign::MiddleCenter, 32, {20, 10, 160, 80}, false, false, false, false},
        {"one and a half", TextAlign::MiddleCenter, 24, {20, 10, 160, 80}, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        DrawList list;
        list.commands.push_back(Label("HI", {20, 10, 160, 80}, c.align, c.size));
        Draw(list);
        SDL_Rect lit = LitBounds();
        ASSERT_GT(lit.w, 0) << "the text drew nothing";
        EXPECT_GE(lit.x, c.bounds.x);
        EXPECT_LE(lit.x + lit.w, c.bounds.x + c.bounds.w);
        EXPECT_GE(lit.y, c.bounds.y);
        EXPECT_LE(lit.y + lit.h, c.bounds.y + c.bounds.h);
        // unifont glyphs keep a pixel or two of margin inside their 8 x 16 cell
        float scale = c.size / 16.f;
        if (c.left) {
            EXPECT_LE(lit.x - c.bounds.x, 2 * scale);
        }
        if (c.right) {
            EXPECT_LE(c.bounds.x + c.bounds.w - (lit.x + lit.w), 2 * scale);
        }
        if (c.top) {
            EXPECT_LE(c.bounds.y + c.bounds.h - (lit.y + lit.h), 4 * scale);
        }
        if (c.bottom) {
            EXPECT_LE(lit.y - c.bounds.y, 4 * scale);
        }
        if (scale > 1) {
            EXPECT_NEAR(lit.x + lit.w * 0.5, 100, 2);
            EXPECT_NEAR(lit.y + lit.h * 0.5, 50, 4);
            // Capitals are 10 of a 16 px line: drawn at the size asked, not a whole step up.
            EXPECT_NEAR(lit.h, 10 * scale, 2);
        }
    }
}

TEST_P(DrawListRendererTest, LongLabelsShrinkToOneLineAndTallBoxesWrap) {
    DrawList list;
    // Twelve 16 px glyphs of 8 px are 96 px: a 60 px box one line high shrinks them.
    list.commands.push_back(Label("WWWWWWWWWWWW", {10, 10, 60, 20}, TextAlign::MiddleCenter, 16));
    Draw(list);
    SDL_Rect one = LitBounds();
    EXPECT_GE(one.x, 10);
    EXPECT_LE(one.x + one.w, 70);
    EXPECT_GT(one.w, 40);
    EXPECT_LE(one.h, 12);  // still one line

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    list.commands = {Label("WWW WWW WWW", {100, 10, 60, 80}, TextAlign::MiddleCenter, 16)};
    Draw(list);
    SDL_Rect tall = LitBounds();
    EXPECT_GE(tall.x, 100);
    EXPECT_LE(tall.x + tall.w, 160);
    EXPECT_GT(tall.h, 20);  // two lines ("WWW WWW", "WWW") at the size asked
    EXPECT_LT(tall.h, 32);
}

TEST_P(DrawListRendererTest, KanaHangulAndColourReachThePixels) {
    DrawList list;
    DrawCommand jp = Label("あいう 한국", {0, 0, 200, 100}, TextAlign::MiddleCenter);
    jp.font = "unifont_jp";
    jp.color = {0, 1, 0, 1};
    list.commands.push_back(jp);
    Draw(list);
    SDL_Rect lit = LitBounds();
    EXPECT_GT(lit.w, 60);  // five 16 px glyphs and a space, not blanks
    bool red = false;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) red |= At(x, y).r > 0;
    EXPECT_FALSE(red);
}

TEST_P(DrawListRendererTest, MissingFontLogsOnceAndDrawsNothing) {
    TextRenderer::fontFolder = "/nonexistent/fonts";
    DrawListRenderer fresh(renderer);
    LogCapture log;
    DrawList list;
    list.commands.push_back(Label("HELLO", {0, 0, 200, 100}, TextAlign::MiddleCenter));
    fresh.Draw(list, kW, kH);
    fresh.Draw(list, kW, kH);
    SDL_RenderPresent(renderer);
    EXPECT_EQ(LitBounds().w, 0);
    EXPECT_EQ(log.Count("font not found"), 1);
}

// A page starts on a cut-down face and writes the whole one over it later: once told, the
// renderer opens the faces again and draws its strings anew, though each was cached.
TEST_P(DrawListRendererTest, ReplacedFontFilesAreUsedOnceReopened) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mw-late-fonts-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    TextRenderer::fontFolder = folder.string();
    DrawListRenderer fresh(renderer);
    LogCapture log;
    DrawList list;
    list.commands.push_back(Label("HELLO", {0, 0, 200, 100}, TextAlign::MiddleCenter));
    fresh.Draw(list, kW, kH);
    SDL_RenderPresent(renderer);
    EXPECT_EQ(LitBounds().w, 0);

    std::filesystem::copy_file("/usr/share/fonts/opentype/unifont/unifont.otf", folder / "unifont.otf");
    fresh.Draw(list, kW, kH);
    SDL_RenderPresent(renderer);
    EXPECT_EQ(LitBounds().w, 0) << "drawn before being told: the test shows nothing";

    TextRenderer::ReopenFonts();
    fresh.Draw(list, kW, kH);
    SDL_RenderPresent(renderer);
    EXPECT_GT(LitBounds().w, 20);
    TextRenderer::fontFolder = "/usr/share/fonts/opentype/unifont";
    TextRenderer::ReopenFonts();
    std::filesystem::remove_all(folder);
}

TEST_P(DrawListRendererTest, UnknownSpriteDrawsTheMagentaChecker) {
    DrawList list;
    DrawCommand d;
    d.sprite = "no_such_sprite_at_all";
    d.center = {100, 50};
    d.size = {64, 64};
    list.commands.push_back(d);
    LogCapture log;
    Draw(list);
    // Either the asset placeholder or the one drawn in code: both are magenta somewhere.
    bool magenta = false;
    for (int y = 18; y < 82; ++y)
        for (int x = 68; x < 132; ++x) {
            SDL_Color c = At(x, y);
            magenta |= c.r > 200 && c.g < 60 && c.b > 200;
        }
    EXPECT_TRUE(magenta);
    EXPECT_FALSE(Lit(60, 50));
}

INSTANTIATE_TEST_SUITE_P(BothWays, DrawListRendererTest,
                         ::testing::Values(DrawListRenderer::Way::Triangles, DrawListRenderer::Way::Blits),
                         [](const auto& info) { return WayName(info.param); });

}  // namespace
}  // namespace mw::test
