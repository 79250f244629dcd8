// The companion settings file: saved beside the settings file, loaded into the menu store, and
// defaults whenever it is missing or damaged, without touching the settings file's record.
#include "game/meta/ExtraSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Log.h"
#include "game/meta/MainMenu.h"
#include "game/meta/SettingsSaveClass.h"
#include "game/meta/SettingsSaveData.h"
#include "game/meta/SaveFixture.h"

namespace mw::test {
namespace {

// Settings live in the menu store; SettingsSaveData writes them out as key=value lines on Save and
// fills the store again on Load. The fixture tests go through real files and compare their
// contents, while the decoding test hands strings straight to ExtraSettings::Decode and needs no
// scene. The menu has to exist before the manager is added, because adding the manager already
// loads into it.
constexpr const char* kFile = "settingsextra.txt";

class ExtraSettingsTest : public SaveFixture {
protected:
    // A menu store and its settings manager, as the menu scene makes them: both files are loaded.
    MainMenu& Open() {
        MainMenu& menu = MakeMenu();
        CreateObject("SettingsSaveData").Add<SettingsSaveData>();
        return menu;
    }
    void PutText(const std::string& text) const { PutFile(kFile, Bytes(text.begin(), text.end())); }
    std::string FileText() const {
        const Bytes b = FileBytes(kFile);
        return std::string(b.begin(), b.end());
    }
};

TEST_F(ExtraSettingsTest, SavedBesideTheSettingsFileAndLoadedBack) {
    MainMenu& menu = Open();
    EXPECT_FALSE(Exists(kFile)) << "a first launch writes only the settings file";
    EXPECT_EQ(menu.extraSettings, ExtraSettings{}) << "no file: defaults";
    // Taken after Open, which has already written the settings file, so the later comparison
    // covers the Save call alone.
    const Bytes record = FileBytes("settingssavedata.ren");

    // Both values are the opposite of their defaults (false and true), so neither can pass by
    // being left unset.
    menu.extraSettings.controlHintSeen = true;
    menu.extraSettings.screenShake = false;
    SettingsSaveData::sd->Save();
    EXPECT_NE(FileText().find("controlHintSeen=true\n"), std::string::npos);
    EXPECT_NE(FileText().find("screenShake=false\n"), std::string::npos);
    EXPECT_EQ(FileBytes("settingssavedata.ren"), record) << "the five-member record is untouched";

    // Back to defaults, so the values checked below can only come from the file.
    menu.extraSettings = {};
    SettingsSaveData::sd->Load();
    EXPECT_TRUE(menu.extraSettings.controlHintSeen);
    EXPECT_FALSE(menu.extraSettings.screenShake);
}

// Walks the one list of members, so a setting added to it is covered without an edit here: each
// member alone away from its default is written and read back, the others staying at theirs.
TEST(ExtraSettingsDecode, EveryMemberAwayFromItsDefaultIsReadBack) {
    size_t count = 0;
    ExtraSettings all;
    ExtraSettings::Fields(all, [&](std::string_view, const auto&) { ++count; });
    ASSERT_GT(count, 0u);
    for (size_t changed = 0; changed < count; ++changed) {
        ExtraSettings s;
        size_t at = 0;
        std::string key;
        ExtraSettings::Fields(s, [&](std::string_view k, auto& value) {
            if (at++ != changed) return;
            key = std::string(k);
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>) value = !value;
            // Every byte a settings line would lose: blanks at its ends, comment marks, "=", "%".
            else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) value = " Ace #1; a=b %41\t星 ";
            else ADD_FAILURE() << key << ": give this test a value away from the default for its type";
        });
        SCOPED_TRACE(key);
        const std::string text = ExtraSettings::Encode(s);
        EXPECT_NE(text.find(key + "="), std::string::npos);
        EXPECT_EQ(ExtraSettings::Decode(text), s);
        EXPECT_NE(ExtraSettings::Decode(text), ExtraSettings{});
    }
}

TEST(ExtraSettingsDecode, DamagedFilesGiveDefaultsSettingBySettingAndAtMostOneLogLine) {
    const struct Case {
        const char* name;
        std::string text;
        bool hintSeen, shake;
    } cases[] = {
        {"empty", "", false, true},
        {"binary", std::string("\x00\xff\x13garbage\x00\n\x01\x02", 14), false, true},
        {"bad value keeps that default", "controlHintSeen=true\nscreenShake=maybe\n", true, true},
        {"no equals sign", "controlHintSeen\nscreenShake=false\n", false, false},
        {"spaces and CRLF", "  screenShake = false \r\n# a comment\r\n", false, false},
        {"last value of a repeated key", "screenShake=false\nscreenShake=true\n", false, true},
        {"inline comment", "screenShake=false  # no shaking\ncontrolHintSeen=true ; seen\n", true, false},
        {"byte-order mark", "\xEF\xBB\xBFscreenShake=false\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const ExtraSettings s = ExtraSettings::Decode(c.text);
        EXPECT_EQ(s.controlHintSeen, c.hintSeen);
        EXPECT_EQ(s.screenShake, c.shake);
        EXPECT_LE(log.Count("settingsextra.txt"), 1);
    }
}

TEST(ExtraSettingsDecode, TheLogLineShowsTheFirstLineNotRead) {
    LogCapture log;
    ExtraSettings::Decode("controlHintSeen=true\nscreenShake=maybe\nscreenShake=\x1b[2J\n");
    EXPECT_EQ(log.Count("2 line(s) not read (the first: line 2 \"screenShake=maybe\")"), 1);
}

// A huge or hostile file of unknown keys costs a few KB, and what is kept holds no control
// characters, so the rewrite at each save stays small and clean.
TEST(ExtraSettingsDecode, UnknownLinesAreBoundedAndKeepNoControlCharacters) {
    std::string text = "screenShake=false\n";
    const std::string tail("\x1b\x07=v\0x\n", 7);
    for (int i = 0; i < 200000; ++i) text += "k" + std::to_string(i) + tail;
    LogCapture log;
    const ExtraSettings s = ExtraSettings::Decode(text);
    EXPECT_FALSE(s.screenShake);
    ASSERT_FALSE(s.unknown.empty());
    EXPECT_LE(s.unknown.size(), ExtraSettings::kMaxUnknownLines);
    EXPECT_EQ(s.unknown.front(), (std::pair<std::string, std::string>{"k0", "vx"}));
    const std::string saved = ExtraSettings::Encode(s);
    EXPECT_LE(saved.size(), ExtraSettings::kMaxUnknownBytes + 512);
    EXPECT_EQ(std::count_if(saved.begin(), saved.end(),
                            [](char c) { return c != '\n' && static_cast<unsigned char>(c) < 0x20; }),
              0);
    EXPECT_EQ(log.Count("are dropped"), 1);
}

TEST_F(ExtraSettingsTest, KeysOfANewerVersionAreKeptWhenSaving) {
    // The file has to be in place before Open, which loads it.
    PutText("screenShake=false\nreplaySpeed=2\n");
    MainMenu& menu = Open();
    EXPECT_FALSE(menu.extraSettings.screenShake);
    SettingsSaveData::sd->Save();
    // Decode has no setting for this key, so Save must carry the line over from the file and not
    // write the known settings alone.
    EXPECT_NE(FileText().find("replaySpeed=2\n"), std::string::npos);
    EXPECT_NE(FileText().find("screenShake=false\n"), std::string::npos);
}

}  // namespace
}  // namespace mw::test
