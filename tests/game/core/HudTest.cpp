// The game HUD's life row: however many lives there are, the hearts stay on the life panel, clear
// of the score and the pause button.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LifeIconRow.h"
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
