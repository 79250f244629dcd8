// The display-name field of the settings page, driven as a player types: through the headless
// backend's text events into the engine's text input, the field, the shared name rule and the
// settings the upload reads.
#include "game/meta/NameSetting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/input/TextInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/MainMenu.h"
#include "game/meta/SettingsSaveData.h"
#include "MenuSceneFixture.h"

namespace mw::test {
namespace {

class NameSettingTest : public MenuSceneFixture {
protected:
    MainMenu& OpenSettings() {
        MainMenu& m = OpenMenu();
        m.MenuToMenu(MainMenu::kSettingsPage);
        Frames(90);
        return m;
    }
    TextField& Field() { return *Scene::Live().Find("NameField")->Get<TextField>(); }
    std::string Shown() { return Field().textComponent->text; }
    std::string Reason() { return Scene::Live().Find("Reason")->Get<TextLocalizerUI>()->key; }
    std::string Count() { return Scene::Live().Find("Count")->Get<Text>()->text; }
    // Takes the keyboard and clears what the field holds.
    void StartTyping() {
        Press("NameField");
        Frames(1);  // the backend hears of it at the next frame's start
        ASSERT_TRUE(backend.textInputOn());
        backend.Erase(64);
        Frames(1);
    }
};

struct Typing {
    const char* name;
    std::function<void(HeadlessBackend&)> keys;  // what the player does once the field is clear
    std::string text;                            // the field's text then
    const char* reason;                          // the line under it
    std::string kept;                            // the player's name after Enter ("" none)
};
void PrintTo(const Typing& c, std::ostream* os) { *os << c.name; }

class Typed : public NameSettingTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(Typed, TheRuleIsCheckedAsTypedAndOnlyAGoodNameIsKept) {
    const Typing& c = GetParam();
    MainMenu& m = OpenSettings();
    const std::string before = m.id;
    EXPECT_EQ(before, "") << "no online settings: no deployment name";
    StartTyping();
    c.keys(backend);
    Frames(1);
    EXPECT_EQ(Field().text(), c.text);
    EXPECT_EQ(Reason(), c.reason);
    EXPECT_EQ(Count(), std::to_string(c.text.size()) + "/32");

    backend.Submit();
    Frames(1);
    EXPECT_FALSE(backend.textInputOn()) << "Enter lets the keyboard go";
    EXPECT_EQ(m.extraSettings.playerName, c.kept);
    const std::string inUse = c.kept.empty() ? before : c.kept;
    EXPECT_EQ(m.id, inUse) << "the upload's name";
    EXPECT_EQ(Field().text(), inUse) << "the field shows the name in use";
}

INSTANTIATE_TEST_SUITE_P(
    Names, Typed,
    ::testing::Values(
        Typing{"Latin", [](HeadlessBackend& b) { b.Type("Ace #1"); }, "Ace #1", "settings_name_hint", "Ace #1"},
        // The input method's composition shows but is not the text until it is committed.
        Typing{"JapaneseThroughComposition",
               [](HeadlessBackend& b) {
                   b.Compose("ほし");
                   b.Type("星");
                   b.Compose("");
               },
               "星", "settings_name_hint", "星"},
        Typing{"KoreanErasedByCharacter",
               [](HeadlessBackend& b) {
                   b.Type("별빛");
                   b.Erase();
               },
               "별", "settings_name_hint", "별"},
        Typing{"PastedControlCharacter", [](HeadlessBackend& b) { b.Type("Ace\tOne"); }, "Ace\tOne",
               "name_fault_control", ""},
        Typing{"Bar", [](HeadlessBackend& b) { b.Type("A|B"); }, "A|B", "name_fault_bar", ""},
        Typing{"OnlyBlanks", [](HeadlessBackend& b) { b.Type("   "); }, "   ", "name_fault_invisible", ""},
        Typing{"DirectionOverride", [](HeadlessBackend& b) { b.Type("a\u202Eb"); }, "a\u202Eb", "name_fault_direction", ""},
        // Typing stops at the limit, between characters: eleven Korean letters are 33 bytes.
        Typing{"CutAtTheLimit", [](HeadlessBackend& b) { b.Type("가나다라마바사아자차카"); }, "가나다라마바사아자차",
               "name_fault_long", "가나다라마바사아자차"},
        Typing{"EmptyGivesTheDeploymentNameBack", [](HeadlessBackend&) {}, "", "name_fault_empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The keyboard is on only while the field has it: text typed before is dropped; the back key and a
// tap elsewhere let it go without leaving the page; the name is saved and wins at the next visit.
TEST_F(NameSettingTest, TheKeyboardIsTheFieldsOnlyWhileItHasIt) {
    MainMenu& m = OpenSettings();
    backend.Type("lost");
    Frames(2);
    EXPECT_FALSE(backend.textInputOn());
    EXPECT_EQ(Field().text(), m.id);

    StartTyping();
    EXPECT_EQ(Shown(), "|") << "a caret while it has the keyboard";
    backend.Type("Nova");
    backend.Compose("ㅎ");
    Frames(1);
    EXPECT_EQ(Shown(), "Novaㅎ|");
    backend.PressBack();
    Frames(2);
    EXPECT_FALSE(backend.textInputOn());
    EXPECT_FALSE(TextInput::active());
    EXPECT_EQ(m.currentMenuNumber(), MainMenu::kSettingsPage) << "the back key closed the keyboard only";
    EXPECT_EQ(m.id, "Nova");

    StartTyping();
    backend.Type("Vega");
    Frames(1);
    Press("Title");  // a tap elsewhere on the page
    EXPECT_FALSE(backend.textInputOn());
    EXPECT_EQ(m.id, "Vega");

    // A new visit reads the saved name.
    SceneManager::LoadNow(0);
    Frames(1);
    EXPECT_EQ(MainMenu::instance->extraSettings.playerName, "Vega");
    EXPECT_EQ(MainMenu::instance->id, "Vega");
}

// A saved name that breaks the rule (an edited file) is not used: one log line, and the
// deployment's name is.
TEST(NameSettingRule, AStoredNameThatBreaksTheRuleIsNotUsed) {
    ExtraSettings extras;
    extras.playerName = "Ace|One";
    LogCapture log;
    EXPECT_EQ(NameSetting::NameInUse(extras, "Pilot"), "Pilot");
    EXPECT_TRUE(log.Contains("playerName holds a \"|\"; the deployment's name is used"));
    extras.playerName = "Ace";
    EXPECT_EQ(NameSetting::NameInUse(extras, "Pilot"), "Ace") << "the player's own name wins";
    extras.playerName = "";
    EXPECT_EQ(NameSetting::NameInUse(extras, "Pilot"), "Pilot");
}

}  // namespace
}  // namespace mw::test
