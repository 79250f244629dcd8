// The game HUD: however many lives there are, the hearts stay on the life panel; a change of the
// screen's size at any moment leaves every panel where the new size puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LifeIconRow.h"
#include "game/meta/MainMenu.h"
#include "game/core/CoreSceneFixture.h"

namespace mw {
namespace {

class LifeRowTest : public test::CoreSceneFixture {
protected:
    // What the row shows: hearts drawn, and the counts' texts where shown.
    struct Shown {
        int hearts = 0, empty = 0;
        std::string lifeCount, voidCount;
    };
    Shown Look() {
        Frames(1);
        Shown s;
        const Rect panel = gm->hud.lifePanel->worldRect();
        auto inside = [&](RectTransform* r, const std::string& what) {
            const Rect b = r->worldRect();
            EXPECT_GE(b.x, panel.x - 0.5f) << what;
            EXPECT_LE(b.x + b.width, panel.x + panel.width + 0.5f) << what << " runs past the life panel";
        };
        auto count = [&](const std::vector<Object*>& icons, int& n) {
            for (Object* o : icons)
                if (o->Get<Image>()->enabled()) {
                    ++n;
                    inside(o->Get<RectTransform>(), o->name);
                }
        };
        count(gm->lifes, s.hearts);
        count(gm->voidLifes, s.empty);
        LifeIconRow& row = *core.lifeRow->Get<LifeIconRow>();
        for (auto [text, out] : {std::pair{row.lifeCount, &s.lifeCount}, std::pair{row.voidCount, &s.voidCount}})
            if (text->object().activeInHierarchy()) {
                *out = text->text;
                inside(text->object().Get<RectTransform>(), "count " + text->text);
            }
        return s;
    }
};

struct RowCase {
    const char* name;
    int extraLives, crashes;
    int hearts, empty;
    const char* lifeCount;
    const char* voidCount;
};
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class LifeRowCases : public LifeRowTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(LifeRowCases, HeartsFitTheRowOrOneOfEachKindShowsItsCount) {
    const RowCase& c = GetParam();
    for (int i = 0; i < c.extraLives; ++i) gm->UnlimitRecovery();
    gm->Crashed(c.crashes);
    const Shown s = Look();
    EXPECT_EQ(s.hearts, c.hearts);
    EXPECT_EQ(s.empty, c.empty);
    EXPECT_EQ(s.lifeCount, c.lifeCount);
    EXPECT_EQ(s.voidCount, c.voidCount);
}

INSTANTIATE_TEST_SUITE_P(
    Lives, LifeRowCases,
    ::testing::Values(RowCase{"Five", 0, 0, 5, 0, "", ""}, RowCase{"SixFillTheRow", 1, 0, 6, 0, "", ""},
                      RowCase{"SixWithTwoLost", 1, 2, 4, 2, "", ""},
                      RowCase{"SevenAreCounted", 2, 0, 1, 0, "\xC3\x97" "7", ""},
                      RowCase{"TwelveWithThreeLost", 7, 3, 1, 1, "\xC3\x97" "9", "\xC3\x97" "3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifeRowTest, LivesWonBackLeaveTheCountForTheRow) {
    for (int i = 0; i < 3; ++i) gm->UnlimitRecovery();
    gm->Crashed(3);
    ASSERT_EQ(Look().voidCount, "\xC3\x97" "3");
    gm->Crashed(1);
    for (int i = 0; i < 4; ++i) gm->Recovery();
    Shown s = Look();
    EXPECT_EQ(s.lifeCount, "\xC3\x97" "8");
    EXPECT_EQ(s.voidCount, "");
    // Down to six icons again: every heart is drawn in the row.
    for (int i = 0; i < 2; ++i) {
        gm->lifes.back()->SetActive(false);
        gm->lifes.pop_back();
    }
    s = Look();
    EXPECT_EQ(s.hearts, 6);
    EXPECT_EQ(s.lifeCount, "");
}

}  // namespace
}  // namespace mw

namespace mw {
namespace {

// A game started at one size and resized at a given frame ends with the HUD a game started at the
// new size has: each sliding element where the new layout puts it, none over another.
struct ResizeCase {
    const char* name;
    int fromW, fromH, toW, toH;
    bool inverted;
};
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class HudResize : public test::EngineFixture, public ::testing::WithParamInterface<ResizeCase> {
protected:
    struct Rects {
        Rect life, score, pause, exp, skills;
    };
    // A fresh game at w x h; resized to the case's new size at frame `resizeAt` (never when 0),
    // then played until the opening has long ended.
    Rects Play(int w, int h, int resizeAt) {
        Runtime::ResetAll();
        backend.Resize(w, h);
        runtime = std::make_unique<Runtime>(backend);
        if (GetParam().inverted) {
            Scene::BuildScope scope;
            CreateObject("Menu").Add<MainMenu>().settings.uiNegative = true;
        }
        test::BuildCoreScene();
        for (int f = 1; f <= kFrames; ++f) {
            if (f == resizeAt) backend.Resize(GetParam().toW, GetParam().toH);
            Frames(1);
        }
        GameManager& gm = *GameManager::instance;
        return {gm.hud.lifePanel->worldRect(), gm.hud.scorePanel->worldRect(), gm.hud.pauseButton->worldRect(),
                gm.hud.expPanel->worldRect(), gm.hud.skillsPanel->worldRect()};
    }
    static constexpr int kFrames = 60 * 7;  // the countdown and the opening take under 5 s
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_P(HudResize, EveryMomentOfTheOpeningEndsWithTheHudOfTheNewSize) {
    const ResizeCase& c = GetParam();
    const Rects want = Play(c.toW, c.toH, 0);
    ASSERT_FALSE(Overlap(want.score, want.pause));
    ASSERT_FALSE(Overlap(want.life, want.score));
    auto same = [](const Rect& a, const Rect& b) {
        return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f && std::abs(a.width - b.width) < 0.5f &&
               std::abs(a.height - b.height) < 0.5f;
    };
    // From the first frame to past the end of the opening slide (about 4.7 s).
    int wrong = 0;
    for (int at = 1; at <= 60 * 5; ++at) {
        const Rects got = Play(c.fromW, c.fromH, at);
        const bool ok = same(got.life, want.life) && same(got.score, want.score) && same(got.pause, want.pause) &&
                        same(got.exp, want.exp) && same(got.skills, want.skills);
        if (!ok && ++wrong <= 3)
            ADD_FAILURE() << "resized at frame " << at << ": pause at " << got.pause.x << "," << got.pause.y
                          << " (want " << want.pause.x << "," << want.pause.y << "), life at " << got.life.y
                          << " (want " << want.life.y << ")";
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudResize,
                         ::testing::Values(ResizeCase{"WindowToFullScreen", 540, 1080, 608, 1080, false},
                                           ResizeCase{"FullScreenToWindow", 608, 1080, 540, 1080, false},
                                           ResizeCase{"PhoneTurnsTaller", 1080, 1920, 1080, 2160, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mw
