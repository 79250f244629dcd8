// The settings manager: first launch and the device language, clamped values, damaged files, and a
// load that never writes half-applied settings.
#include "game/meta/SettingsSaveData.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Storage.h"
#include "engine/serial/NrbfWriter.h"
#include "game/meta/MainMenu.h"
#include "game/meta/SettingsSaveClass.h"
#include "game/meta/SaveFixture.h"
#include "support/SettingsRecord.h"

namespace mw::test {
namespace {

// Runs the settings manager against real files in the test folder and compares three things: the
// menu store, the file and the log. Creating the manager performs the load, so the file, the
// locale and the menu must be in place before MakeManager. From then on SaveSettings writes the
// store back to the same file, which Stored decodes again.
class SettingsSaveDataTest : public SaveFixture {
protected:
    SettingsSaveData& MakeManager() { return CreateObject("SettingsSaveData").Add<SettingsSaveData>(); }
    SettingsSaveClass Stored() {
        auto d = SettingsSaveClass::Decode(FileBytes("settingssavedata.ren"));
        EXPECT_TRUE(d.ok()) << d.reason();
        // A failed decode is already recorded above; the default record lets the remaining checks
        // run instead of reading a value that is not there.
        return d.ok() ? d.value() : SettingsSaveClass{};
    }
    static Bytes Settings(float bgm, float sfx, bool negative, int32_t language, bool tutorialed) {
        return test::SettingsRecord(bgm, sfx, negative, language, tutorialed);
    }
};

TEST_F(SettingsSaveDataTest, FirstLaunchStoresDefaultsAndTheDeviceLanguage) {
    const struct {
        const char* locale;
        int32_t language;
    } cases[] = {{"en_US.UTF-8", 0}, {"ja_JP.UTF-8", 1}, {"ko-KR", 2}, {"fr_FR", 0}, {"zh_CN", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // From the second locale on, the file saved by the previous pass would be loaded and hide
        // the first launch, so it has to go. On the first pass the folder may not exist yet.
        if (std::filesystem::exists(dir)) EmptyFolder();
        Device::SetPreferredLocales({c.locale});
        LogCapture log;
        MainMenu& menu = MakeMenu();
        MakeManager();

        const SettingsSaveClass stored = Stored();
        EXPECT_EQ(stored.language, c.language);
        EXPECT_EQ(stored.bgmVolume, 0.2f);
        EXPECT_EQ(stored.sfxVolume, 1.0f);
        EXPECT_FALSE(stored.uiNegative);
        EXPECT_FALSE(stored.tutorialed);
        EXPECT_EQ(menu.currentLanguage, c.language);
        EXPECT_EQ(menu.BgmVolume(), 0.2f);
        EXPECT_EQ(menu.SfxVolume(), 1.0f);
        EXPECT_FALSE(menu.settings.uiNegative);
        EXPECT_FALSE(menu.settings.tutorialed);
        // The whole log is compared, so the order counts: the defaults are saved first and a load
        // follows, with no further save.
        const std::vector<std::string> want{"*** First Settings Save ***", "*** Settings L O A D ***"};
        EXPECT_EQ(log.lines(), want);
    }
}

TEST_F(SettingsSaveDataTest, StoredValuesReachTheStoreClampedAndSaveBack) {
    const struct {
        float bgm, sfx;
        int32_t language;
        float wantBgm, wantSfx;
        int32_t wantLanguage;
    } cases[] = {
        {0.75f, 0.f, 2, 0.75f, 0.f, 2},
        {3.f, -1.f, 1, 1.f, 0.f, 1},
        {0.5f, 0.5f, 7, 0.5f, 0.5f, 1},  // unknown language: the device's (Japanese here)
        {0.5f, 0.5f, -1, 0.5f, 0.5f, 1},
    };
    // Japanese is language 1, so the fallback for 7 and -1 cannot be mistaken for the plain
    // default 0.
    Device::SetPreferredLocales({"ja_JP"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        PutFile("settingssavedata.ren", Settings(c.bgm, c.sfx, true, c.language, true));
        MainMenu& menu = MakeMenu();
        MakeManager();
        EXPECT_EQ(menu.BgmVolume(), c.wantBgm);
        EXPECT_EQ(menu.SfxVolume(), c.wantSfx);
        EXPECT_EQ(menu.currentLanguage, c.wantLanguage);
        EXPECT_TRUE(menu.settings.uiNegative);
        EXPECT_TRUE(menu.settings.tutorialed);

        // Saving writes what the store holds, so the repaired values replace the bad ones on disk:
        // a volume of 3 comes back as 1, and -1 as 0.
        SettingsSaveData::SaveSettings();
        const SettingsSaveClass stored = Stored();
        EXPECT_EQ(stored.bgmVolume, c.wantBgm);
        EXPECT_EQ(stored.sfxVolume, c.wantSfx);
        EXPECT_EQ(stored.language, c.wantLanguage);
        EXPECT_TRUE(stored.uiNegative && stored.tutorialed);
    }
}

TEST_F(SettingsSaveDataTest, LoadingRunsTheSliderHandlersButNeverWritesTheFile) {
    const Bytes file = Settings(0.5f, 0.3f, true, 2, true);
    PutFile("settingssavedata.ren", file);
    MainMenu& menu = MakeMenu();
    // Besides the menu's own handlers, each move saves at once and notes what it saw applied.
    struct Seen {
        int calls = 0;
        bool negative = false;
        int32_t language = -1;
    } seen;
    // This stands for the worst case, a handler that saves while the load is still moving the
    // sliders. Without a guard the first slider's move could write the file before the second
    // volume was applied.
    AddSliders(menu, [&seen, &menu] {
        ++seen.calls;
        seen.negative = menu.settings.uiNegative;
        seen.language = menu.currentLanguage;
        SettingsSaveData::SaveSettings();
    });
    LogCapture log;
    MakeManager();

    // One call per slider: the load moves each of them exactly once.
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(menu.BgmVolume(), 0.5f);
    EXPECT_EQ(menu.SfxVolume(), 0.3f);
    EXPECT_TRUE(seen.negative) << "handlers see the whole file applied";
    EXPECT_EQ(seen.language, 2);
    EXPECT_EQ(log.Count("*** Settings S A V E ***"), 0);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"*** Settings L O A D ***"});
    // Both handler calls asked for a save, yet the file must keep its exact bytes; the log check
    // above shows that no save was reported either.
    EXPECT_EQ(FileBytes("settingssavedata.ren"), file);

    menu.scene.sfxSlider->SetValue(0.9f);  // after the load a move saves
    EXPECT_EQ(log.Count("*** Settings S A V E ***"), 1);
    EXPECT_EQ(Stored().sfxVolume, 0.9f);
}

TEST_F(SettingsSaveDataTest, UnreadableFileIsMovedAsideAndFirstLaunchSettingsApply) {
    Bytes truncated = Settings(0.5f, 0.3f, true, 2, true);
    // Dropping the last 8 bytes leaves the start of the record intact, so the damage shows only
    // further into the read.
    truncated.resize(truncated.size() - 8);
    const NrbfClassRecord otherClass{"SaveClass", "Lib", {NrbfMember::Int32("level", 3)}};
    const std::pair<const char*, Bytes> cases[] = {
        {"truncated", truncated},
        {"garbage", Bytes(64, 0xEE)},
        {"another record", NrbfWriter::Write(otherClass)},
        {"empty", Bytes{}},
    };
    // Korean is language 2, which sets the device fallback apart from the default 0.
    Device::SetPreferredLocales({"ko_KR"});
    for (const auto& [what, damaged] : cases) {
        SCOPED_TRACE(what);
        // A .bad file left by the previous case could otherwise pass for this one's.
        EmptyFolder();
        PutFile("settingssavedata.ren", damaged);
        LogCapture log;
        MainMenu& menu = MakeMenu();
        MakeManager();
        EXPECT_EQ(FileBytes("settingssavedata.ren.bad"), damaged);
        EXPECT_TRUE(log.Contains("settingssavedata.ren cannot be read"));
        EXPECT_TRUE(log.Contains("kept as settingssavedata.ren.bad"));
        // The main file exists again, now holding first-launch settings, so the next start reads
        // normally.
        EXPECT_EQ(Stored(), SettingsSaveClass::FirstLaunch(2));
        EXPECT_EQ(menu.currentLanguage, 2);
        EXPECT_EQ(menu.BgmVolume(), 0.2f);
    }
}

TEST_F(SettingsSaveDataTest, AWriteThatFailsMidwayLeavesTheOldFile) {
    MainMenu& menu = MakeMenu();
    MakeManager();
    // The first launch has just written this file; it is the good copy that the failed save must
    // leave alone.
    const Bytes before = FileBytes("settingssavedata.ren");
    menu.settings.uiNegative = true;
    // The failure is armed for one write only. The second save succeeds with the same unsaved
    // change, so a failed save does not lose what the store holds.
    Storage::FailNextWriteAfter(20);
    SettingsSaveData::SaveSettings();
    EXPECT_EQ(FileBytes("settingssavedata.ren"), before);
    SettingsSaveData::SaveSettings();
    EXPECT_TRUE(Stored().uiNegative);
}

// No menu or manager is made here, so the call has to work from the file alone. A missing or
// unreadable file gives 0, not the first-launch volume of 1, and unlike a manager's load it does
// not move the bad file aside.
TEST_F(SettingsSaveDataTest, ReturnSfxVolumeReadsTheFileOnly) {
    EXPECT_EQ(SettingsSaveData::ReturnSfxVolume(), 0.f);
    PutFile("settingssavedata.ren", Bytes(10, 1));
    EXPECT_EQ(SettingsSaveData::ReturnSfxVolume(), 0.f);
    EXPECT_TRUE(Exists("settingssavedata.ren")) << "left where it was";
    PutFile("settingssavedata.ren", Settings(0.1f, 0.6f, false, 0, false));
    EXPECT_EQ(SettingsSaveData::ReturnSfxVolume(), 0.6f);
}

}  // namespace
}  // namespace mw::test
