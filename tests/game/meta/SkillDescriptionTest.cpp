// The menu's skill list pop-up: built the first time it is shown, in skill order, in the loaded
// language.
#include "game/meta/SkillDescription.h"

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/TextLocalizerUI.h"
#include "MenuSceneFixture.h"

namespace mw::test {
namespace {

// Drives the skill list through the real menu: open it, let frames pass, then read the entries
// back from the panel's children. Entries is called afresh after each step, so the same check sees
// the empty panel, the built list, the reopened list and the list of the menu that comes after a
// language change. That last menu is fetched through MainMenu::instance, because the test no
// longer relies on the reference it opened with.
class SkillDescriptionTest : public MenuSceneFixture {
protected:
    static std::vector<SkillDescriptionObject*> Entries(MainMenu& m) {
        std::vector<SkillDescriptionObject*> out;
        m.scene.skillDescriptionPanel->GetAllInChildren(out, true);
        return out;
    }
};

TEST_F(SkillDescriptionTest, ListsEverySkillInOrderOnceAndFollowsTheLanguage) {
    MainMenu& m = OpenMenu();
    EXPECT_FALSE(m.scene.skillDescriptionPanel->activeSelf());
    EXPECT_TRUE(Entries(m).empty()) << "built when first shown";

    m.OpenSkillDescription();
    Frames(2);
    std::vector<SkillDescriptionObject*> entries = Entries(m);
    ASSERT_EQ(entries.size(), static_cast<size_t>(kSkillCount));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->icon->sprite, "skill_" + std::to_string(i));
        EXPECT_EQ(entries[i]->localizer->key, "skill_" + std::to_string(i));
    }
    // The shown text joins the skill's name and its effect with a bar; entry 2 is checked here in
    // English and again below in Japanese.
    EXPECT_EQ(entries[2]->localizer->textField->text, "Damage Up | Damage +10%");
    const auto* list = m.scene.skillDescriptionPanel->Get<SkillDescription>();
    EXPECT_FLOAT_EQ(list->containerTransform->rect().height, kSkillCount * 36.f + 4.f) << "616 for 17 skills";
    // Entries stack 36 units apart from the top of the list.
    const float top0 = entries[0]->transform().position().y, top1 = entries[1]->transform().position().y;
    // Positions are in world space, so the gap is divided by the container's scale to get back to
    // layout units. y grows upwards, which makes entry 0 minus entry 1 positive.
    EXPECT_NEAR((top0 - top1) / list->containerTransform->transform().lossyScale().y, 36.f, 1e-3f);

    m.CloseSkillDescription();
    m.OpenSkillDescription();
    Frames(1);
    // Building again on each opening would leave twice kSkillCount entries here.
    EXPECT_EQ(Entries(m).size(), static_cast<size_t>(kSkillCount)) << "later openings show the same entries";

    m.LanguageChangeRight();  // Japanese
    m.LanguageChangeApply();
    Frames(6);
    ASSERT_NE(MainMenu::instance, nullptr);
    MainMenu& again = *MainMenu::instance;
    again.OpenSkillDescription();
    Frames(2);
    entries = Entries(again);
    ASSERT_EQ(entries.size(), static_cast<size_t>(kSkillCount));
    EXPECT_EQ(entries[2]->localizer->textField->text, "攻撃力アップ | 攻撃力 +10%");
    EXPECT_EQ(entries[2]->localizer->textField->font, "unifont_jp");
}

}  // namespace
}  // namespace mw::test
