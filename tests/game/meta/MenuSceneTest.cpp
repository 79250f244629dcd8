// The menu scene as a whole: it runs on its own, its language is applied by reloading it, and the
// store outlives it (leaving for the game and coming back reads nothing that was freed).
#include "scenes/menu/MenuScene.h"

#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/MainMenu.h"
#include "game/meta/SaveData.h"
#include "game/core/ControlHint.h"
#include "engine/device/Storage.h"
#include "game/meta/SettingsSaveClass.h"
#include "game/meta/SettingsSaveData.h"
#include "MenuSceneFixture.h"

namespace mw::test {
namespace {

class MenuSceneTest : public MenuSceneFixture {
protected:
    // Every localised text of the live scene has been given a text (no key is missing).
    void ExpectEveryLabelFilled() {
        for (Object* root : Scene::Live().roots()) {
            std::vector<TextLocalizerUI*> labels;
            root->GetAllInChildren(labels, true);
            for (TextLocalizerUI* l : labels) {
                if (!l->textField) continue;  // not yet applied: an inactive pop-up
                EXPECT_FALSE(l->textField->text.empty()) << "key " << l->key;
            }
        }
    }
    static std::string TabLabel(int i) {
        return MainMenu::instance->scene.menuBars[i]->object().transform.Find("Label")->object().Get<Text>()->text;
    }
};

TEST_F(MenuSceneTest, RunsForSecondsWithNoInput) {
    LogCapture log;
    MainMenu& m = OpenMenu();
    EXPECT_EQ(log.Count("*** Settings S A V E ***"), 1) << "the first frame writes the settings once";
    Seconds(6);
    EXPECT_EQ(SceneManager::activeIndex(), 0);
    EXPECT_EQ(&m, MainMenu::instance);
    EXPECT_EQ(TabLabel(0), "Play");
    EXPECT_EQ(m.scene.languageValue->textField->text, "English");
    ExpectEveryLabelFilled();
    EXPECT_FALSE(m.scene.loadingPanel->activeSelf());
    EXPECT_FALSE(m.scene.errorMessagePanel->activeSelf());
    EXPECT_FALSE(m.scene.tutorialMessagePanel->activeSelf());
}

TEST_F(MenuSceneTest, LanguageArrowsChangeOnlyTheSelectorUntilApplyReloadsEveryText) {
    MainMenu& m = OpenMenu();
    EXPECT_FALSE(m.scene.applyButton->activeSelf());
    m.LanguageChangeLeft();  // English wraps to Korean
    EXPECT_EQ(m.scene.languageValue->textField->text, "한국어");
    EXPECT_TRUE(m.scene.applyButton->activeSelf());
    EXPECT_EQ(m.currentLanguage, 0) << "not applied yet";
    EXPECT_EQ(LocalizationSystem::language, Language::English) << "nothing else switches";
    EXPECT_EQ(TabLabel(0), "Play");
    m.LanguageChangeRight();  // back to English: nothing to apply
    EXPECT_FALSE(m.scene.applyButton->activeSelf());
    m.LanguageChangeRight();
    EXPECT_EQ(m.scene.languageValue->textField->font, "unifont_jp");

    m.LanguageChangeApply();
    Frames(6);
    ASSERT_NE(MainMenu::instance, nullptr);
    EXPECT_EQ(MainMenu::instance->currentLanguage, 1) << "saved and loaded again";
    EXPECT_EQ(TabLabel(0), "プレイ");
    EXPECT_EQ(MainMenu::instance->scene.languageValue->textField->text, "日本語");
    EXPECT_EQ(MainMenu::instance->scene.level_tier->text, "1 見習い") << "tier names follow the language";
    EXPECT_EQ(MainMenu::instance->scene.level_tier->font, "unifont_jp");
    ExpectEveryLabelFilled();
}

TEST_F(MenuSceneTest, TheBackKeyClosesTheOpenPopUpThenQuits) {
    MainMenu& m = OpenMenu();
    m.CloseTutorialMessage();
    m.ErrorMessageOn("not_enough_coin");
    Frames(1);
    ASSERT_TRUE(m.scene.errorMessagePanel->activeSelf());
    Input::PressBack();
    Frames(1);
    EXPECT_FALSE(m.scene.errorMessagePanel->activeSelf());
    EXPECT_FALSE(Runtime::quitRequested());
    m.ClassGuideOpen();
    Frames(1);
    Input::PressBack();
    Frames(1);
    EXPECT_FALSE(Runtime::quitRequested()) << "the class guide closed first";
    Input::PressBack();
    Frames(1);
    EXPECT_TRUE(Runtime::quitRequested()) << "nothing open: the menu quits";
    EXPECT_FALSE(runtime->Frame());
}

TEST_F(MenuSceneTest, TheFirstGameShowsTheMouseHintOnce) {
    MainMenu& m = OpenMenu();
    m.CloseTutorialMessage();
    m.GameStart(1);
    Frames(8);
    ASSERT_EQ(SceneManager::activeIndex(), 1);
    auto hintBand = [] {
        Object* canvas = Scene::Live().Find("ControlHintCanvas");
        ControlHint* hint = canvas ? canvas->Get<ControlHint>() : nullptr;
        return hint ? hint->band : nullptr;
    };
    Object* band = hintBand();
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->activeSelf());
    EXPECT_TRUE(m.extraSettings.controlHintSeen) << "remembered in the companion settings file";
    SceneManager::LoadScene(1);
    Frames(8);
    band = hintBand();
    ASSERT_NE(band, nullptr);
    EXPECT_FALSE(band->activeSelf()) << "not again";
}

TEST_F(MenuSceneTest, ALanguageNotAppliedNeitherLeaksNorSurvivesLeavingTheSettings) {
    MainMenu& m = OpenMenu();
    m.CloseTutorialMessage();
    m.MenuToMenu(MainMenu::kSettingsPage);
    Seconds(1);
    m.LanguageChangeRight();  // Japanese, not applied
    m.scene.bgmSlider->SetValue(0.3f);  // a settings save in the meantime
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(Storage::ReadFile(SettingsSaveData::kFileName, bytes));
        EXPECT_EQ(SettingsSaveClass::Decode(bytes).value().language, 0) << "the file keeps the applied language";
    }
    m.MenuToMenu(0);
    Seconds(1);
    EXPECT_EQ(m.scene.languageValue->textField->text, "English") << "the selector is back";
    EXPECT_FALSE(m.scene.applyButton->activeSelf());
    m.GameStart(1);
    Frames(8);
    EXPECT_EQ(LocalizationSystem::language, Language::English) << "the game is in the applied language";
}

TEST_F(MenuSceneTest, LeavingForTheGameKeepsTheStoreAndComingBackReloadsIt) {
    MainMenu& m = OpenMenu();
    m.CloseTutorialMessage();
    m.scene.bgmSlider->SetValue(0.4f);
    m.GameStart(1);
    Frames(8);
    ASSERT_EQ(SceneManager::activeIndex(), 1);

    // The store is still there with its data; the widgets it knew are gone and forgotten.
    ASSERT_EQ(MainMenu::instance, &m);
    EXPECT_EQ(m.scene.bgmSlider, nullptr);
    EXPECT_EQ(m.scene.coinText, nullptr);
    EXPECT_EQ(m.scene.menuScene, nullptr);
    EXPECT_FLOAT_EQ(m.BgmVolume(), 0.4f);
    m.progress.coin += 30;  // as a game's end does: the store changes, then the result panel saves
    EXPECT_FALSE(m.ClassUpCheck());
    m.ErrorMessageOn("network_error");
    m.MenuToMenu(2);
    SaveData::SaveProgress();
    Seconds(2);

    SceneManager::LoadScene(0);
    Frames(3);
    ASSERT_NE(MainMenu::instance, nullptr);
    MainMenu& again = *MainMenu::instance;
    EXPECT_EQ(again.progress.coin, 30);
    EXPECT_EQ(again.scene.coinText->text, "30");
    EXPECT_FLOAT_EQ(again.BgmVolume(), 0.4f);
    EXPECT_TRUE(again.settings.tutorialed);
    EXPECT_EQ(Scene::Live().Find("MainMenu"), &again.object()) << "the old store is gone";
    Seconds(2);
}

}  // namespace
}  // namespace mw::test
