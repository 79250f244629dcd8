// The system locale, from which the first launch takes its interface language.
#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace mw {
namespace {

TEST(DeviceLanguage, SubtagIsTheLeadingLettersInLowerCase) {
    // The subtag ends at the first character that is not a letter, whether "_", "-", "." or "@".
    // It may have three letters, as "kok" does, and it is empty when the text begins with
    // something else.
    const std::pair<const char*, const char*> cases[] = {
        {"ja", "ja"}, {"ja_JP.UTF-8", "ja"}, {"ja-JP", "ja"}, {"JA_jp", "ja"}, {"ja@latin", "ja"},
        {"kok_IN", "kok"}, {"C.UTF-8", "c"}, {"", ""}, {"_JP", ""},
    };
    for (const auto& [locale, subtag] : cases) EXPECT_EQ(Device::LanguageSubtag(locale), subtag) << '"' << locale << '"';
}

// Environment variables belong to the whole process, so the ones these tests change are saved
// first and put back afterwards. SetUp also clears the two LC_ variables, which would otherwise
// come before LANG.
class DeviceEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // Keeps a variable that is not set apart from one set to an empty text, so that
            // TearDown can bring back exactly what was there.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
    }
    void TearDown() override {
        const char* const* names = kNames;
        // The index pairs a name with the value saved for it, so both loops have to go through
        // kNames in the same order, and the 4 is the number of its entries.
        for (size_t i = 0; i < 4; ++i) {
            if (saved_[i]) ::setenv(names[i], saved_[i]->c_str(), 1);
            else ::unsetenv(names[i]);
        }
        Device::SetPreferredLocales({});
    }
    // A null pointer unsets the variable, while an empty text sets it to nothing. The tests need
    // both cases.
    static void Env(const char* language, const char* lang) {
        language ? ::setenv("LANGUAGE", language, 1) : ::unsetenv("LANGUAGE");
        lang ? ::setenv("LANG", lang, 1) : ::unsetenv("LANG");
    }
    static constexpr const char* kNames[] = {"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DeviceEnvTest, LocaleVariablesAreReadInTheLibrarysOrderAndCNamesNoLanguage) {
    Env(nullptr, "en_US.UTF-8");
    ::setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
    EXPECT_EQ(Device::SystemLocale(), "ko_KR.UTF-8") << "LC_MESSAGES before LANG";
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::SystemLocale(), "ja_JP.UTF-8") << "LC_ALL before LC_MESSAGES";
    ::setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(Device::SystemLocale(), "ko_KR.UTF-8") << "C names no language: the next one is asked";
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
}

TEST_F(DeviceEnvTest, SystemLocalePrefersBackendThenLanguageThenLang) {
    // LANGUAGE is a list parted by colons, so it can name several choices where LANG names one.
    Env("ko:en", "ja_JP.UTF-8");
    Device::SetPreferredLocales({"", "ja_JP", "ko"});
    EXPECT_EQ(Device::SystemLocale(), "ja_JP") << "the first non-empty preference";
    Device::SetPreferredLocales({"fr"});
    EXPECT_EQ(Device::SystemLocale(), "fr") << "a later Korean entry does not count";

    Device::SetPreferredLocales({});
    EXPECT_EQ(Device::SystemLocale(), "ko");
    // The empty first entry is passed over and "ja" is taken, not the locale in LANG.
    Env(":ja", "ko_KR.UTF-8");
    EXPECT_EQ(Device::SystemLocale(), "ja");
    // A LANGUAGE with nothing in it counts as no answer, so LANG is asked next.
    Env("", "ja_JP.UTF-8");
    EXPECT_EQ(Device::SystemLocale(), "ja_JP.UTF-8");
    Env(nullptr, "ko_KR.UTF-8");
    EXPECT_EQ(Device::SystemLocale(), "ko_KR.UTF-8");
    Env(nullptr, nullptr);
    EXPECT_EQ(Device::SystemLocale(), "");
}

TEST(DeviceInternet, SettingForcesTheAnswer) {
    Device::SetInternetOverride(false);
    EXPECT_FALSE(Device::InternetReachable());
    Device::SetInternetOverride(true);
    EXPECT_TRUE(Device::InternetReachable());
    // The setting outlives the test, so it is taken back here and the answer comes from detection
    // again.
    Device::SetInternetOverride(std::nullopt);
    (void)Device::InternetReachable();  // detection itself depends on the machine
}

}  // namespace
}  // namespace mw
