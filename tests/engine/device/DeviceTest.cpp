// The system language decides the first launch's interface language.
#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace mw {
namespace {

// The language is what stands before the first separator, matched without regard to case.
// Three-letter codes such as jav and kok begin like ja and ko but are other languages, and
// whatever is neither Japanese nor Korean counts as English.
TEST(DeviceLanguage, FromLocaleStrings) {
    struct Case {
        const char* locale;
        int32_t language;
    };
    const Case cases[] = {
        {"ja", Device::kJapanese},         {"ja_JP.UTF-8", Device::kJapanese},
        {"ja-JP", Device::kJapanese},      {"JA_jp", Device::kJapanese},
        {"ja@latin", Device::kJapanese},   {"ko", Device::kKorean},
        {"ko_KR.UTF-8", Device::kKorean},  {"ko-KR", Device::kKorean},
        {"en_US.UTF-8", Device::kEnglish}, {"fr_FR", Device::kEnglish},
        {"zh_CN", Device::kEnglish},       {"C", Device::kEnglish},
        {"C.UTF-8", Device::kEnglish},     {"POSIX", Device::kEnglish},
        {"", Device::kEnglish},            {"jv_ID", Device::kEnglish},
        {"jav", Device::kEnglish},         {"kok_IN", Device::kEnglish},
        {"_JP", Device::kEnglish},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << '"' << c.locale << '"';
}

// Saves the four locale variables before a test and puts them back afterwards, so the machine's
// own settings neither decide a result nor get lost. The two LC_ variables start out unset; the
// other two are set by the tests through Env.
class DeviceEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // Copied into a string because a later setenv may invalidate what getenv returned. The
            // optional keeps an unset variable apart from one set to nothing.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
    }
    void TearDown() override {
        const char* const* names = kNames;
        // The bound is the length of kNames, and saved_ was filled in the same order, so both
        // share the index.
        for (size_t i = 0; i < 4; ++i) {
            if (saved_[i]) ::setenv(names[i], saved_[i]->c_str(), 1);
            else ::unsetenv(names[i]);
        }
        // The preferred locales outrank the environment and outlive the fixture, so a list left
        // here would decide later tests.
        Device::SetPreferredLocales({});
    }
    // A null pointer unsets the variable.
    static void Env(const char* language, const char* lang) {
        language ? ::setenv("LANGUAGE", language, 1) : ::unsetenv("LANGUAGE");
        lang ? ::setenv("LANG", lang, 1) : ::unsetenv("LANG");
    }
    static constexpr const char* kNames[] = {"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DeviceEnvTest, LocaleVariablesAreReadInTheLibrarysOrderAndCNamesNoLanguage) {
    // LANGUAGE is unset because it is asked before LANG and would hide the order tested here.
    Env(nullptr, "en_US.UTF-8");
    ::setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), Device::kKorean) << "LC_MESSAGES before LANG";
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), Device::kJapanese) << "LC_ALL before LC_MESSAGES";
    ::setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), Device::kKorean) << "C names no language: the next one is asked";
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
}

TEST_F(DeviceEnvTest, SystemLanguagePrefersBackendThenLanguageThenLang) {
    // LANGUAGE is a colon-separated list in order of preference, so ko decides here once the
    // backend has nothing to say.
    Env("ko:en", "ja_JP.UTF-8");
    Device::SetPreferredLocales({"", "ja_JP", "ko"});
    EXPECT_EQ(Device::SystemLanguage(), Device::kJapanese) << "the first non-empty preference";
    // French is a definite answer and maps to English; the search does not go on to the ko in
    // LANGUAGE.
    Device::SetPreferredLocales({"fr"});
    EXPECT_EQ(Device::SystemLanguage(), Device::kEnglish) << "a later Korean entry does not count";

    Device::SetPreferredLocales({});
    EXPECT_EQ(Device::SystemLanguage(), Device::kKorean);
    // The blank entry before the colon is passed over, and ja is taken before LANG is looked at.
    Env(":ja", "ko_KR.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), Device::kJapanese);
    Env("", "ja_JP.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), Device::kJapanese);
    Env(nullptr, "ko_KR.UTF-8");
    EXPECT_EQ(Device::SystemLanguage(), Device::kKorean);
    Env(nullptr, nullptr);
    EXPECT_EQ(Device::SystemLanguage(), Device::kEnglish);
}

TEST(DeviceInternet, SettingForcesTheAnswer) {
    Device::SetInternetOverride(false);
    EXPECT_FALSE(Device::InternetReachable());
    Device::SetInternetOverride(true);
    EXPECT_TRUE(Device::InternetReachable());
    // The override is kept for the whole process; clearing it hands the answer back to detection.
    Device::SetInternetOverride(std::nullopt);
    (void)Device::InternetReachable();  // detection itself depends on the machine
}

}  // namespace
}  // namespace mw
