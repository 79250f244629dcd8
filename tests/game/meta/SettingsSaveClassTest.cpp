// The settings record against files written by the standard serializer, and its clamped decoding.
#include "game/meta/SettingsSaveClass.h"

#include "engine/serial/NrbfReader.h"
#include "game/localisation/Language.h"
#include "engine/serial/NrbfWriter.h"
#include "support/NrbfFixture.h"
#include "support/SettingsRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace mw {
namespace {

using Bytes = std::vector<uint8_t>;

// Fixes both flags at true and varies just the volumes and the language, so the clamping test can
// also see that correcting one of those leaves the flags alone.
Bytes Settings(float bgm, float sfx, int32_t language) {
    return test::SettingsRecord(bgm, sfx, true, language, true);
}

TEST(SettingsSaveClass, FixturesDecodeToTheirValuesAndEncodeBackByteForByte) {
    // Each field differs from the first-launch record of the other case (0.75 against 0.2, 0
    // against 1, and so on), so a field that decoding leaves at its first-launch value fails the
    // comparison.
    SettingsSaveClass custom;
    custom.bgmVolume = 0.75f;
    custom.sfxVolume = 0.0f;
    custom.uiNegative = true;
    custom.language = 2;
    custom.tutorialed = true;
    const struct {
        const char* file;
        SettingsSaveClass expected;
    } cases[] = {
        {"settings-default.bin", SettingsSaveClass::FirstLaunch(0)},
        {"settings-custom.bin", custom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes bytes = test::ReadNrbfFixture(c.file);
        const auto d = SettingsSaveClass::Decode(bytes);
        // ASSERT leaves the test here, because value() below needs a successful decode. It also
        // ends the loop, so later files are not tried after a failure.
        ASSERT_TRUE(d.ok()) << d.reason();
        EXPECT_EQ(d.value(), c.expected);
        // Encodes what was decoded, so a change in record layout or member order shows up even
        // when Decode would still accept it.
        EXPECT_EQ(SettingsSaveClass::Encode(d.value()), bytes);
    }
}

TEST(SettingsSaveClass, FirstLaunchTakesTheSystemLanguage) {
    // kLanguageCount is the first id past the end and -1 the nearest below the start; both must be
    // stored as 0, while ids in range are kept.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 2}, {kLanguageCount, 0}, {-1, 0}};
    for (const auto& [system, stored] : cases) {
        const SettingsSaveClass s = SettingsSaveClass::FirstLaunch(system);
        EXPECT_EQ(s.language, stored) << system;
        EXPECT_EQ(s.bgmVolume, 0.2f);
        EXPECT_EQ(s.sfxVolume, 1.0f);
        EXPECT_FALSE(s.uiNegative);
        EXPECT_FALSE(s.tutorialed);
    }
}

TEST(SettingsSaveClass, VolumesAndLanguageAreClampedOnDecode) {
    // NaN compares false with every number, so bounds checks alone would not catch it. It must
    // give the first-launch volumes 0.2 and 1.0, whereas the infinities go to the nearest end, 1
    // or 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float bgm, sfx;
        int32_t language;
        float wantBgm, wantSfx;
        int32_t wantLanguage;
    } cases[] = {
        {0.5f, 0.25f, 1, 0.5f, 0.25f, 1}, {nan, nan, 2, 0.2f, 1.0f, 2},   {1.5f, -0.5f, 0, 1.0f, 0.0f, 0},
        {inf, -inf, 0, 1.0f, 0.0f, 0},    {0.0f, 1.0f, kLanguageCount, 0.0f, 1.0f, 1},  // out-of-range language: the first-launch
                                                                           // language (1 here)
        {0.0f, 1.0f, -7, 0.0f, 1.0f, 1},
    };
    for (const auto& c : cases) {
        // The fallback language passed is 1 and not 0, so a decoder that simply reset a bad id to
        // zero would fail the last two cases.
        const auto d = SettingsSaveClass::Decode(Settings(c.bgm, c.sfx, c.language), 1);
        ASSERT_TRUE(d.ok()) << d.reason();
        EXPECT_EQ(d.value().bgmVolume, c.wantBgm) << c.bgm;
        EXPECT_EQ(d.value().sfxVolume, c.wantSfx) << c.sfx;
        EXPECT_EQ(d.value().language, c.wantLanguage) << c.language;
        EXPECT_TRUE(d.value().uiNegative);
        EXPECT_TRUE(d.value().tutorialed);
    }
}

TEST(SettingsSaveClass, DamagedOrForeignFilesAreRejected) {
    // The truncated case takes the first 150 bytes of this file, so the fixture must stay longer
    // than that.
    const Bytes base = test::ReadNrbfFixture("settings-custom.bin");
    // The class name is the right one, so the refusal has to come from the type of bgmVolume, an
    // integer where a float belongs.
    NrbfClassRecord wrongType{"SettingsSaveClass", "Lib", {NrbfMember::Int32("bgmVolume", 1)}};
    const struct {
        const char* what;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"truncated", Bytes(base.begin(), base.begin() + 150), "exceeds the bytes left"},
        {"progress file", test::ReadNrbfFixture("progress-default.bin"), "not SettingsSaveClass"},
        {"volume as an integer", NrbfWriter::Write(wrongType), "'bgmVolume'"},
    };
    for (const auto& c : cases) {
        const auto d = SettingsSaveClass::Decode(c.bytes);
        ASSERT_FALSE(d.ok()) << c.what;
        // Looks for a fragment of the reason, which ties each refusal to its own cause and leaves
        // the rest of the wording free to change.
        EXPECT_NE(d.reason().find(c.reason), std::string::npos) << c.what << ": " << d.reason();
    }
}

}  // namespace
}  // namespace mw
