// The menu scene as a whole: it runs on its own, its language is applied by reloading it, and the
// store outlives it (leaving for the game and coming back reads nothing that was freed).
#include "scenes/menu/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/MainMenu.h"
#include "game/meta/QuitPrompt.h"
#include "game/meta/ExtraSettings.h"
#include "game/presentation/CameraShake.h"
#include "game/online/OnlineLeaderboard.h"
#include "game/online/OnlineSettings.h"
#include "engine/net/HttpRequest.h"
#include "engine/device/Device.h"
#include "game/core/LiveMode.h"
#include "engine/Time.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SaveData.h"
#include "game/core/ControlHint.h"
#include "game/core/GameManager.h"
#include "game/localisation/LocalizationSystem.h"
#include "engine/device/Storage.h"
#include "game/meta/SettingsSaveClass.h"
#include "game/meta/SettingsSaveData.h"
#include "game/skills/LevelUpPanel.h"
#include "engine/ui/Button.h"
#include "MenuSceneFixture.h"

namespace mw::test {
namespace {

// Drives the real menu and game scenes on the headless runtime: a test opens scene 0, acts through
// the store's methods, taps, the back key or a close request, runs frames, and then reads widgets,
// the store or the saved files. Input and scene changes take effect while frames run, so a check
// placed before them would read the old state. MainMenu::instance is what the steps share. It
// survives the move to scene 1 with its widget pointers cleared, but a later visit to scene 0 can
// replace it, so references must be fetched again after a reload.
class MenuSceneTest : public MenuSceneFixture {
protected:
    // Every localised text of the live scene has been given a text (no key is missing).
    void ExpectEveryLabelFilled() {
        // The list is made afresh for each root, so a label is checked under its own root and not
        // a second time with the next one.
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
        // Goes through MainMenu::instance on each call, so it reads the new tab bar after a
        // reload. It needs the menu scene to be live, because the store forgets its widgets once
        // the menu is left.
        return MainMenu::instance->scene.menuBars[i]->object().transform.Find("Label")->object().Get<Text>()->text;
    }
};

TEST_F(MenuSceneTest, RunsForSecondsWithNoInput) {
    // The capture has to start before OpenMenu(), since the save counted below happens in the
    // first frame, which OpenMenu() itself runs.
    LogCapture log;
    MainMenu& m = OpenMenu();
    EXPECT_EQ(log.Count("*** Settings S A V E ***"), 1) << "the first frame writes the settings once";
    Seconds(6);
    EXPECT_EQ(SceneManager::activeIndex(), 0);
    // The same address after six seconds shows that the menu did not reload itself and build
    // another store.
    EXPECT_EQ(&m, MainMenu::instance);
    EXPECT_EQ(TabLabel(0), "Play");
    EXPECT_EQ(m.scene.languageValue->text, "English");
    ExpectEveryLabelFilled();
    EXPECT_FALSE(m.scene.loadingPanel->activeSelf());
    EXPECT_FALSE(m.scene.errorMessagePanel->activeSelf());
    EXPECT_FALSE(m.scene.tutorialMessagePanel->activeSelf());
}

TEST_F(MenuSceneTest, LanguageArrowsChangeOnlyTheSelectorUntilApplyReloadsEveryText) {
    MainMenu& m = OpenMenu();
    m.MenuToMenu(MainMenu::kSettingsPage);
    Seconds(1);
    EXPECT_FALSE(m.scene.applyButton->activeSelf());
    // English is index 0, so one step left wraps round to the last language, while one step right
    // further down goes to index 1, Japanese.
    m.LanguageChangeLeft();  // English wraps to Korean
    EXPECT_EQ(m.scene.languageValue->text, "한국어");
    EXPECT_TRUE(m.scene.applyButton->activeSelf());
    EXPECT_EQ(m.currentLanguage, 0) << "not applied yet";
    EXPECT_EQ(LocalizationSystem::language, Language::English) << "nothing else switches";
    EXPECT_EQ(TabLabel(0), "Play");
    m.LanguageChangeRight();  // back to English: nothing to apply
    EXPECT_FALSE(m.scene.applyButton->activeSelf());
    // The selector changes its font together with the name, before anything is applied, because
    // the name shown has to be drawable in its own script.
    m.LanguageChangeRight();
    EXPECT_EQ(m.scene.languageValue->font, "unifont_jp");

    m.LanguageChangeApply();
    // Applying reloads the menu scene, which takes some frames. From here the test goes through
    // MainMenu::instance and leaves m alone, because m was taken before the reload.
    Frames(6);
    ASSERT_NE(MainMenu::instance, nullptr);
    EXPECT_EQ(MainMenu::instance->currentLanguage, 1) << "saved and loaded again";
    EXPECT_EQ(MainMenu::instance->currentMenuNumber(), MainMenu::kSettingsPage) << "back on the settings page";
    // The page number alone would not show that the panel was moved into view, so its position is
    // compared with the place where the shown page stands.
    EXPECT_FLOAT_EQ(MainMenu::instance->scene.menuPanels[MainMenu::kSettingsPage]->transform().position().x,
                    MainMenu::instance->mainPosition().x);
    EXPECT_EQ(TabLabel(0), "プレイ");
    EXPECT_EQ(MainMenu::instance->scene.languageValue->text, "日本語");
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
    // Each press gets a frame of its own, because one press is meant to close one layer: first the
    // error message, then the class guide, then on to the quit question.
    Input::PressBack();
    Frames(1);
    EXPECT_FALSE(m.scene.errorMessagePanel->activeSelf());
    EXPECT_FALSE(Runtime::quitRequested());
    m.ClassGuideOpen();
    Frames(1);
    Input::PressBack();
    Frames(1);
    EXPECT_FALSE(Runtime::quitRequested()) << "the class guide closed first";
    QuitPrompt& prompt = *QuitPrompt::instance;
    Input::PressBack();
    Frames(1);
    // This also proves that the press before went to the class guide. Had that press opened the
    // question instead, this one would have taken it back and open() would be false.
    EXPECT_TRUE(prompt.open()) << "nothing open: the menu asks before quitting";
    EXPECT_EQ(prompt.message->key, "quit_message");
    Input::PressBack();
    Frames(1);
    EXPECT_FALSE(prompt.open()) << "the back key takes the question back";
    EXPECT_FALSE(Runtime::quitRequested());
    Input::PressBack();
    Frames(1);
    ASSERT_TRUE(prompt.open());
    Press("QuitButton");
    EXPECT_TRUE(Runtime::quitRequested());
    // Frame() returning false is how the runtime tells its loop to stop once quitting has been
    // requested.
    EXPECT_FALSE(runtime->Frame());
}

TEST_F(MenuSceneTest, TheScreenShakeSwitchIsSavedAndTheGameCameraHonoursIt) {
    MainMenu& m = OpenMenu();
    m.CloseTutorialMessage();
    ASSERT_TRUE(m.scene.screenShakeToggle->activeSelf()) << "on by default";
    m.MenuToMenu(MainMenu::kSettingsPage);
    Seconds(1);
    Press("ScreenShakeToggle");
    EXPECT_FALSE(m.extraSettings.screenShake);
    EXPECT_FALSE(m.scene.screenShakeToggle->activeSelf());
    std::vector<uint8_t> bytes;
    // substr(1) drops the first character of kFileName to get the name inside the data folder. The
    // test calls no save itself, so finding the value in the file shows that the tap alone wrote
    // it.
    ASSERT_TRUE(Storage::ReadFile(std::string(ExtraSettings::kFileName).substr(1), bytes));
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("screenShake=false"), std::string::npos);

    // The round with the shake on is the control for the round with it off: without it, a camera
    // that stayed still for some other reason would pass as well.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        // The instance is fetched again in each round because the round before ended by loading
        // the menu anew, which also reads the setting from its file.
        MainMenu::instance->extraSettings.screenShake = on;
        MainMenu::instance->GameStart(1);
        Frames(8);
        ASSERT_EQ(SceneManager::activeIndex(), 1);
        ASSERT_NE(CameraShake::instance, nullptr);
        float largest = 0.f;
        CameraShake::instance->SubShake(0.5f, 4.f);
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            // The largest offset over 20 frames is kept, both axes added as absolute values, since
            // a shake can pass through zero in a single frame or move along one axis. An offset of
            // (-0.2, 0.1) counts as 0.3.
            largest = std::max(largest, std::abs(Camera::shake.x) + std::abs(Camera::shake.y));
        }
        EXPECT_EQ(largest > 0.f, on);
        SceneManager::LoadNow(0);
        Frames(1);
    }
}

TEST_F(MenuSceneTest, TheBackKeyOnARankingBoardClosesTheBoardOnly) {
    std::string why;
    // Filler settings that let the rankings open: codes of 44 and 24 repeated letters, and a host
    // under a reserved domain that does not resolve. They are set before the menu is built.
    OnlineSettings::Current() = OnlineSettings::Parse(
        "url = http://rankings.invalid/lb/\nprivate_code = " + std::string(44, 'A') + "\npublic_code = " +
            std::string(24, 'a') + "\nprivate_code_speed = " + std::string(44, 'B') + "\npublic_code_speed = " +
            std::string(24, 'b') + "\n",
        why);
    // The fixture sets the internet to off, so it is switched on here. The responder then answers
    // each request with an empty reply and status 200, and the boards open without a network.
    Device::SetInternetOverride(true);
    HttpRequest::SetResponder([](const HttpRequest::Call&) { return HttpRequest::Reply{"", "", 200}; });
    MainMenu& m = OpenMenu();
    m.CloseTutorialMessage();
    m.OpenOnlineLeaderBoardMainPanel();
    Frames(5);
    ASSERT_TRUE(m.scene.onlineLeaderBoardPanel->activeSelf());
    OnlineLeaderboard& board = *OnlineLeaderboard::instance;
    board.OpenSpeedLeaderBoard();
    Frames(2);
    ASSERT_TRUE(board.speedLeaderBoard->activeSelf());
    // The board lies on top of the rankings panel, so two presses are needed to get back to the
    // menu. A third would be the one to raise the quit question, which is why it must still be
    // closed at the end.
    Input::PressBack();
    Frames(1);
    EXPECT_FALSE(board.speedLeaderBoard->activeSelf());
    EXPECT_TRUE(m.scene.onlineLeaderBoardPanel->activeSelf()) << "the rankings stay, back at the choice of boards";
    Input::PressBack();
    Frames(1);
    EXPECT_FALSE(m.scene.onlineLeaderBoardPanel->activeSelf());
    EXPECT_FALSE(QuitPrompt::instance->open());
    // The responder and the online settings are shared by the whole process, so they are put back
    // here for the tests that follow. The internet override is restored by the fixture.
    HttpRequest::SetResponder(nullptr);
    OnlineSettings::Current().reset();
}

TEST_F(MenuSceneTest, TheCloseButtonAsksDuringAGameOnly) {
    MainMenu& m = OpenMenu();
    m.CloseTutorialMessage();
    m.GameStart(1);
    Frames(8);
    ASSERT_EQ(SceneManager::activeIndex(), 1);
    Seconds(5);  // past the countdown, the game on
    GameManagerBase& gm = *LiveMode::Manager();
    backend.RequestClose();
    // A true result means the close request was turned into a question and the loop goes on. The
    // test stops here otherwise, since the steps below need a running game.
    ASSERT_TRUE(runtime->Frame()) << "a game in progress is not ended by the close button";
    QuitPrompt& prompt = *QuitPrompt::instance;
    EXPECT_TRUE(prompt.open());
    EXPECT_EQ(prompt.message->key, "quit_message_game");
    EXPECT_EQ(Time::timeScale, 0.f) << "the game waits for the answer";
    EXPECT_TRUE(gm.hud.pausePanel->activeSelf());
    Press("CancelButton");
    EXPECT_FALSE(prompt.open());
    EXPECT_TRUE(gm.hud.pausePanel->activeSelf()) << "cancelled, the game stays paused";
    // Cancelling must also drop the close request itself: if it were still pending, this frame
    // would end the run.
    EXPECT_TRUE(runtime->Frame());

    // The cancelled question counts for nothing, so two requests are needed again: the first one
    // asks, and the second, made while the question is open, quits.
    backend.RequestClose();
    ASSERT_TRUE(runtime->Frame());
    backend.RequestClose();
    EXPECT_FALSE(runtime->Frame()) << "closing again while asked quits";
}

// Unlike the back key, which asks first in the menu too, the close button ends the run in the very
// next frame here, as no game is in progress.
TEST_F(MenuSceneTest, TheCloseButtonInTheMenuQuitsAtOnce) {
    OpenMenu();
    backend.RequestClose();
    EXPECT_FALSE(runtime->Frame());
}

// The first game's hint: a large card with the controls of the device in hand while the countdown
// runs, changing with the device, out of the way of the pause panel, then the band once play is on.
TEST_F(MenuSceneTest, TheFirstGameShowsTheControlsAsACardDuringTheCountdown) {
    MainMenu& m = OpenMenu();
    m.CloseTutorialMessage();
    // The device is set before the game starts, so the card is built with the keyboard lines and
    // the later change to the pad is a real change.
    Input::NoteDevice(InputDevice::Keys);
    m.GameStart(1);
    Frames(8);
    ASSERT_NE(GameManager::instance, nullptr);
    ControlHint& hint = *Scene::Live().Find("ControlHintCanvas")->Get<ControlHint>();
    // Measured anew on each call, because the same band object is the tall card first and the low
    // band later.
    auto rect = [&] { return hint.band->Get<RectTransform>()->worldRect(); };
    // Guards the checks below: they concern the countdown, and if the HUD were already shown the
    // hint would have turned into the band.
    ASSERT_FALSE(GameManager::instance->hudShown());
    EXPECT_TRUE(hint.band->activeInHierarchy());
    EXPECT_TRUE(hint.AsCard());
    EXPECT_NE(hint.text->text.find(LocalizationSystem::GetLocalizedValue("control_hint_keys_1").text), std::string::npos);
    const float cardHeight = rect().height;
    Input::NoteDevice(InputDevice::Pad);
    Frames(1);
    EXPECT_NE(hint.text->text.find(LocalizationSystem::GetLocalizedValue("control_hint_pad_1").text), std::string::npos)
        << "the card follows the device picked up";
    // Paused during the countdown (the window or the tab left): the card does not cover the panel.
    GameManager::instance->OnApplicationPause(true);
    Frames(1);
    EXPECT_FALSE(hint.band->activeInHierarchy()) << "the card gives way to the pause panel";
    GameManager::instance->ResumeButton();
    Frames(1);
    EXPECT_TRUE(hint.band->activeInHierarchy()) << "and comes back with the countdown";
    while (!GameManager::instance->hudShown()) Frames(1);
    // One more frame after hudShown() turns true gives the hint time to notice it and change its
    // shape before it is measured.
    Frames(1);
    EXPECT_FALSE(hint.AsCard());
    EXPECT_TRUE(hint.band->activeInHierarchy());
    EXPECT_LT(rect().height * 2, cardHeight) << "the band is a line or two, the card a block";
    EXPECT_EQ(hint.text->text.find(LocalizationSystem::GetLocalizedValue("control_hint_title").text), std::string::npos);
}

TEST_F(MenuSceneTest, TheFirstGameShowsTheMouseHintOnce) {
    MainMenu& m = OpenMenu();
    m.CloseTutorialMessage();
    m.GameStart(1);
    Frames(8);
    ASSERT_EQ(SceneManager::activeIndex(), 1);
    // Looks the canvas up again on each call, since loading the scene builds new objects and an
    // old band pointer would dangle. A missing canvas or hint gives null, which the ASSERT_NE
    // reports instead of a crash.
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
    // Moving the slider saves the settings as a side effect, which writes the file while the
    // language choice is still pending.
    m.scene.bgmSlider->SetValue(0.3f);  // a settings save in the meantime
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(Storage::ReadFile(SettingsSaveData::kFileName, bytes));
        EXPECT_EQ(SettingsSaveClass::Decode(bytes).value().language, 0) << "the file keeps the applied language";
    }
    m.MenuToMenu(0);
    Seconds(1);
    EXPECT_EQ(m.scene.languageValue->text, "English") << "the selector is back";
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
    // These three calls would normally touch menu widgets. With the menu gone they have to cope
    // with the cleared pointers, and the class check has to answer false.
    EXPECT_FALSE(m.ClassUpCheck());
    m.ErrorMessageOn("network_error");
    m.MenuToMenu(2);
    SaveData::SaveProgress();
    Seconds(2);

    SceneManager::LoadScene(0);
    Frames(3);
    ASSERT_NE(MainMenu::instance, nullptr);
    // From here on m must not be used: this visit built a new store and the old object went with
    // its scene.
    MainMenu& again = *MainMenu::instance;
    EXPECT_EQ(again.progress.coin, 30);
    EXPECT_EQ(again.scene.coinText->text, "30");
    EXPECT_FLOAT_EQ(again.BgmVolume(), 0.4f);
    // Read by the new store, so this shows that the mark reached the settings file and not just
    // the memory of the old store.
    EXPECT_TRUE(again.settings.tutorialed);
    EXPECT_EQ(Scene::Live().Find("MainMenu"), &again.object()) << "the old store is gone";
    Seconds(2);
}


// The menu reads the files on every visit, so it shows what is on disk; but when this run's
// records could not be written, the files are older than the store, and a visit keeps the store.
TEST_F(MenuSceneTest, AMenuVisitReadsTheFilesUnlessTheyAreOlderThanWhatThisRunCouldNotSave) {
    struct Case { const char* name; bool writes; int32_t coinShown; bool invertedShown; };
    for (const Case& c : {Case{"the folder takes no writes: the run's records stay", false, 30, true},
                          Case{"saved: the files are read again", true, 77, false}}) {
        SCOPED_TRACE(c.name);
        // The reset starts the case like a new run, so the data folder and the scenes are set up
        // again. Each case has a subfolder of its own, or the second would start with the files of
        // the first.
        Runtime::ResetAll();
        Storage::SetDataDir((dir / (c.writes ? "writes" : "blocked")).string());
        RegisterScenes();
        MainMenu& m = OpenMenu();
        // Writes are blocked after the menu has opened, so the settings written in its first frame
        // are on disk and become older than the store as soon as the run changes something.
        if (!c.writes) Storage::BlockWrites("another copy of the game holds the data folder");
        m.progress.coin += 30;  // a game's winnings, then its result panel saves
        SaveData::SaveProgress();
        // Turns uiNegative from false to true. The store then holds 30 coins and true, while the
        // files written below hold 77 and false, so the values shown tell which of the two the
        // visit used.
        m.UINegativeSettings();
        if (c.writes) {
            // Changed behind the game's back: a visit that reads the files shows this.
            SaveClass other = m.progress;
            other.coin = 77;
            ASSERT_TRUE(Storage::WriteFile("savedata.ren", SaveClass::Encode(other)));
            SettingsSaveClass plain = m.settings;
            plain.uiNegative = false;
            ASSERT_TRUE(Storage::WriteFile("settingssavedata.ren", SettingsSaveClass::Encode(plain)));
        }
        SceneManager::LoadScene(0);
        Frames(3);
        ASSERT_NE(MainMenu::instance, nullptr);
        EXPECT_EQ(MainMenu::instance->progress.coin, c.coinShown);
        EXPECT_EQ(MainMenu::instance->scene.coinText->text, std::to_string(c.coinShown));
        EXPECT_EQ(MainMenu::instance->settings.uiNegative, c.invertedShown);
        // The block is not tied to one menu or scene, so it is lifted before the next case, which
        // has to write.
        Storage::BlockWrites("");
    }
}

// ---- layout at every window size ----

struct ScreenSize {
    int width, height;
};

// Takes half a unit off each side, so that cards which touch or overlap by rounding do not count.
// Spans 0 to 100 and 99.5 to 200 overlap by half a unit, but shrunk to 0.5 to 99.5 and 100 to
// 199.5 they do not.
Rect Shrunk(Rect r) { return {r.x + 0.5f, r.y + 0.5f, r.width - 1, r.height - 1}; }
// The comparisons are strict, so rectangles that share just an edge do not overlap: a span ending
// at 100 and one starting at 100 give 100 < 100, which is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
// Allows half a unit beyond each edge, because layout works in fractions and windows in whole
// pixels. In a width of 540, a right edge at 540.4 passes and one at 540.6 fails.
bool Inside(const Rect& r, int width, int height) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= width + 0.5f && r.y + r.height <= height + 0.5f;
}

// The shown page's cards (its drawn children) and the header and the tab bar.
std::vector<RectTransform*> Cards(RectTransform& page) {
    std::vector<RectTransform*> out;
    for (Transform* c : page.transform().children()) {
        auto* r = c->object().Get<RectTransform>();
        // Takes direct children that are active and draw something themselves. Hidden ones and
        // bare containers are left out, as they would report overlaps nobody can see.
        if (r && c->object().activeSelf() && c->object().Get<Graphic>()) out.push_back(r);
    }
    return out;
}

// Play areas of 540x1080, 900x900 and 420x1100 windows and of full screens, then back: every
// page fits between the header and the tab bar with no two cards overlapping, the others wait
// outside, and the pop-ups lie inside the play area, before and after the round trip.
TEST_F(MenuSceneTest, EveryPageFitsAtEachSizeBeforeAndAfterARoundTrip) {
    MainMenu& m = OpenMenu();
    // The resizes below do not reload the scene, so these pointers stay good throughout. The
    // rectangles do change, and are therefore read again for each page.
    Object* root = m.scene.menuScene;
    auto* header = root->transform.Find("Header")->object().Get<RectTransform>();
    auto* bar = root->transform.Find("MenuBar")->object().Get<RectTransform>();
    // 576x1024 and 607x1080: full screen on 1280x1024 and 1920x1080 displays.
    for (ScreenSize s : {ScreenSize{540, 1080}, ScreenSize{506, 900}, ScreenSize{420, 840}, ScreenSize{576, 1024},
                         ScreenSize{540, 1080}, ScreenSize{607, 1080}, ScreenSize{506, 900}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        backend.Resize(s.width, s.height);
        Frames(2);
        for (int page = 0; page < MainMenu::kPageCount; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            m.MenuToMenu(page);
            // The page slides into place, so it is measured after the slide has had time to end.
            Seconds(1.0);
            ASSERT_EQ(m.currentMenuNumber(), page);
            const Rect top = header->worldRect(), bottom = bar->worldRect();
            EXPECT_TRUE(Inside(top, s.width, s.height));
            EXPECT_TRUE(Inside(bottom, s.width, s.height));
            const std::vector<RectTransform*> cards = Cards(*m.scene.menuPanels[page]);
            for (size_t i = 0; i < cards.size(); ++i) {
                const Rect a = Shrunk(cards[i]->worldRect());
                const std::string name = cards[i]->object().name;
                // The card is already shrunk by half a unit and Inside() allows another half, so a
                // card may stick out by one unit in all before this fails.
                EXPECT_TRUE(Inside(a, s.width, s.height)) << name;
                EXPECT_FALSE(Overlap(a, top)) << name << " under the header";
                EXPECT_FALSE(Overlap(a, bottom)) << name << " under the tab bar";
                for (size_t j = i + 1; j < cards.size(); ++j)
                    EXPECT_FALSE(Overlap(a, Shrunk(cards[j]->worldRect()))) << name << " and " << cards[j]->object().name;
            }
            for (int other = 0; other < MainMenu::kPageCount; ++other) {
                if (other == page) continue;
                // The other pages, lower and higher numbers alike, have to wait beyond the right
                // edge. One parked on the left would have a negative x and fail, and one unit is
                // allowed for rounding.
                EXPECT_GE(m.scene.menuPanels[other]->worldRect().x, s.width - 1.f) << "page " << other << " shows";
            }
            // The backdrop (320 x 640 at its scale) reaches both edges of the play area.
            const Transform& backdrop = Scene::Live().Find("Background")->transform;
            // Half of the 320 units of width is 160, so a scale of 2 reaches 320 units to each
            // side of the centre. The edges are in world units and go through the camera before
            // being compared with pixels.
            const float halfWidth = 160.f * backdrop.localScale.x;
            const Vec3 at = backdrop.position();
            EXPECT_LE(Camera::WorldToScreen({at.x - halfWidth, at.y, 0}).x, 0.f) << "left edge shows";
            EXPECT_GE(Camera::WorldToScreen({at.x + halfWidth, at.y, 0}).x, static_cast<float>(s.width)) << "right edge shows";
        }
        // Each pop-up's window, and its dimmer over the whole area (nothing shows beside it).
        for (Object* popUp : {m.scene.skillDescriptionPanel, m.scene.confirmMessagePanel, m.scene.errorMessagePanel,
                              m.scene.onlineLeaderBoardPanel, m.scene.tutorialMessagePanel}) {
            ASSERT_NE(popUp, nullptr);
            SCOPED_TRACE(popUp->name);
            // Switched on directly and not through the menu's own methods, so this checks the
            // layout alone, without the conditions under which each pop-up would open.
            popUp->SetActive(true);
            Frames(2);
            auto* window = popUp->transform.Find("Window")->object().Get<RectTransform>();
            EXPECT_TRUE(Inside(window->worldRect(), s.width, s.height));
            const Rect dimmer = popUp->Get<RectTransform>()->worldRect();
            // Lying inside the area and matching its size within one unit together mean that the
            // dimmer covers it; either check alone would let a small or a shifted one pass.
            EXPECT_TRUE(Inside(dimmer, s.width, s.height));
            EXPECT_NEAR(dimmer.width, s.width, 1.f);
            EXPECT_NEAR(dimmer.height, s.height, 1.f);
            popUp->SetActive(false);
        }
    }
}

// The game's pause panel, changed in size while it is open (full screen on and off), and the
// result panel after it: their windows lie inside the play area at every size.
TEST_F(MenuSceneTest, TheGamesPanelsFitAWindowChangedWhileTheyAreOpen) {
    SceneManager::LoadNow(1);
    Frames(1);
    ASSERT_NE(GameManager::instance, nullptr);
    GameManager& gm = *GameManager::instance;
    Seconds(4.0);  // past "READY"
    // The child's name is a parameter because the pause panel calls its frame "Window" and the
    // result panel "MainPanel".
    const auto window = [](Object* panel, const char* name) {
        return panel->transform.Find(name)->object().Get<RectTransform>()->worldRect();
    };
    gm.PauseButton();
    for (ScreenSize s : {ScreenSize{576, 1024}, ScreenSize{540, 1080}, ScreenSize{607, 1080}, ScreenSize{420, 840},
                         ScreenSize{540, 1080}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        backend.Resize(s.width, s.height);
        Frames(10);
        EXPECT_TRUE(Inside(window(gm.hud.pausePanel, "Window"), s.width, s.height));
    }
    gm.ResumeButton();
    backend.Resize(576, 1024);
    Frames(2);
    gm.GameOver();
    Seconds(3.0);
    ASSERT_TRUE(gm.hud.resultPanel->activeInHierarchy());
    EXPECT_TRUE(Inside(window(gm.hud.resultPanel, "MainPanel"), 576, 1024));
    // The result panel is already open at this point, so it has to follow the new size by itself
    // and not just be laid out properly when it opens.
    backend.Resize(540, 1080);
    Frames(10);
    EXPECT_TRUE(Inside(window(gm.hud.resultPanel, "MainPanel"), 540, 1080));
}

// The first game's mouse hint at 540x1080, 480x960 and full screen on a 1280x1024 display: it
// shows over play, but covers neither the level-up choice's cards nor the pause and result
// panels, and comes back once they are gone.
TEST_F(MenuSceneTest, TheMouseHintCoversNoChoiceNorPanel) {
    MainMenu& m = OpenMenu();
    m.CloseTutorialMessage();
    m.GameStart(1);
    Frames(8);
    ASSERT_NE(GameManager::instance, nullptr);
    GameManager& gm = *GameManager::instance;
    LevelUpPanel& panel = *LevelUpPanel::instance;
    Object* band = Scene::Live().Find("ControlHintCanvas")->Get<ControlHint>()->band;
    const auto shown = [&] { return band->activeInHierarchy(); };
    // A hidden band or a hidden object covers nothing, so positions matter only while both show.
    // The object is shrunk, so edges that merely touch are not reported.
    const auto covers = [&](Object& o) {
        return shown() && o.activeInHierarchy() &&
               Overlap(band->Get<RectTransform>()->worldRect(), Shrunk(o.Get<RectTransform>()->worldRect()));
    };
    Seconds(3.5);  // past "READY"
    for (ScreenSize s : {ScreenSize{540, 1080}, ScreenSize{480, 960}, ScreenSize{576, 1024}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        backend.Resize(s.width, s.height);
        for (int i = 0; i < 5; ++i) gm.Recovery();  // no game over meanwhile
        Frames(2);
        EXPECT_TRUE(shown());
        panel.LevelUp();
        // Checked in each of the 90 frames and not just at the end, because the cards move in and
        // the hint must be out of their way from the first moment they could meet.
        for (int f = 0; f < 90; ++f) {  // till the cards are in
            Frames(1);
            for (Button* card : panel.skillButtons)
                ASSERT_FALSE(covers(card->object())) << card->object().name << " at frame " << f;
        }
        // Choosing the first card through its click handler ends the choice, which the next size
        // needs in order to begin with the hint showing and no cards up.
        panel.skillButtons[0]->onClick.Invoke();
        Seconds(0.8);
        EXPECT_TRUE(shown()) << "back once the cards are gone";
    }
    // Had the game ended during the loop, the hint could be hidden for that reason, and the pause
    // and result checks below would prove nothing.
    ASSERT_EQ(gm.gameOverCount, 0);
    gm.PauseButton();
    Frames(2);
    EXPECT_FALSE(shown()) << "under the pause panel";
    gm.ResumeButton();
    Frames(2);
    EXPECT_TRUE(shown()) << "its seconds ran only while it showed";
    gm.GameOver();
    Seconds(3.0);
    ASSERT_TRUE(gm.hud.resultPanel->activeInHierarchy());
    EXPECT_FALSE(shown()) << "under the result panel";
}

}  // namespace
}  // namespace mw::test
