// Localised texts: applied on their first frame and at Apply, with the font of the language; the
// shared font table; the per-scene component that takes the menu's language.
#include "game/localisation/TextLocalizerUI.h"

#include <string>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "game/localisation/CSVLoader.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/MainMenu.h"
#include "game/meta/PlayerStore.h"
#include "support/EngineFixture.h"

namespace mw::test {
namespace {

constexpr const char* kTable =
    "\"key\", \"en\", \"jp\", \"kr\"\n"
    "\"play\", \"Play\", \"プレイ\", \"플레이\"\n";

class TextLocalizerUITest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LocalizationSystem::Reset();
        // Set before any label is made, so the first look-up reads this small table and not the
        // shipped one. The lambda captures nothing and does not depend on the fixture's lifetime.
        CSVLoader::SetTextSource([](std::string_view) { return std::optional<std::string>(kTable); });
    }
    void TearDown() override {
        EngineFixture::TearDown();
        CSVLoader::SetTextSource({});
        LocalizationSystem::Reset();
    }
    // A text with its localiser, as the scene builders make them.
    TextLocalizerUI& Label(const std::string& key) {
        // Text and localiser share one object, since the localiser writes to the Text beside it.
        // The placeholder shows whether the text has been written yet.
        Object& o = CreateObject("Label");
        o.Add<Text>().text = "placeholder";
        return o.Add<TextLocalizerUI>(key);
    }
    // A font table whose entries can be told apart.
    FontFix& Fonts() {
        FontFix& f = CreateObject("FontFix").Add<FontFix>();
        // The position is the font index of a language: 0 English, 2 Korean, 3 Japanese. No
        // language tested here uses entry 1, so its name would show up a wrong index.
        f.fonts = {"font_en", "font_unused", "font_kr", "font_jp"};
        return f;
    }
};

TEST_F(TextLocalizerUITest, FirstFrameAndApplyWriteTextAndTheLanguagesFont) {
    Fonts();
    TextLocalizerUI& label = Label("play");
    Text& text = *label.object().Get<Text>();
    EXPECT_EQ(text.text, "placeholder") << "nothing before the first frame";
    Frames(1);
    EXPECT_EQ(text.text, "Play");
    EXPECT_EQ(text.font, "font_en");

    LocalizationSystem::SetLanguage(2);
    // SetLanguage changes only the shared static state; each label looks its text up again when
    // Apply is called on it.
    EXPECT_EQ(text.text, "Play") << "a language change shows at the next apply";
    label.Apply();
    EXPECT_EQ(text.text, "플레이");
    EXPECT_EQ(text.font, "font_kr") << "Korean takes font entry 2";

    LocalizationSystem::SetLanguage(1);
    label.Apply();
    EXPECT_EQ(text.text, "プレイ");
    EXPECT_EQ(text.font, "font_jp") << "Japanese takes font entry 3";

    // A key found in no column blanks the text, but the language is still valid, so its font
    // stays.
    label.key = "missing";
    label.Apply();
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(text.font, "font_jp");
}

// No FontFix is created here, so the font name comes from the built-in fallback: "unifont_jp" for
// Japanese and "unifont" for Korean.
TEST_F(TextLocalizerUITest, WithoutAFontTableTheBuiltInFontsHaveTheGlyphs) {
    TextLocalizerUI& label = Label("play");
    LocalizationSystem::SetLanguage(1);
    Frames(1);
    EXPECT_EQ(label.textField->font, "unifont_jp");
    LocalizationSystem::SetLanguage(2);
    label.Apply();
    EXPECT_EQ(label.textField->font, "unifont");
}

TEST_F(TextLocalizerUITest, FirstFontFixStaysTheInstanceAndOutlivesItsScene) {
    FontFix& first = Fonts();
    FontFix& later = CreateObject("FontFix2").Add<FontFix>();
    // Checked before any frame has run: adding the component is enough to make the first one the
    // instance and its object persistent. The second neither replaces it nor survives a scene
    // change.
    EXPECT_EQ(FontFix::instance, &first);
    EXPECT_TRUE(first.object().persistent());
    EXPECT_FALSE(later.object().persistent());
    Frames(1);
    EXPECT_TRUE(first.pointFiltered);
}

TEST_F(TextLocalizerUITest, SceneComponentTakesTheMenusLanguage) {
    MainMenu& menu = CreateObject("MainMenu").Add<MainMenu>();
    struct Case { int32_t stored; Language expected; };
    for (const Case& c : {Case{2, Language::Korean}, Case{1, Language::Japanese}, Case{kLanguageCount, Language::English},
                          Case{-1, Language::English}}) {
        // Each round starts from Japanese, so the Korean and English results prove that adding the
        // component set the language. No frame is run in between, so this happens during Add.
        LocalizationSystem::language = Language::Japanese;
        menu.currentLanguage = c.stored;
        CreateObject("LocalizationSystem").Add<LocalizationSystem>();
        EXPECT_EQ(LocalizationSystem::language, c.expected) << c.stored;
    }
    // Both places a language could come from are removed, the menu and the store, before the last
    // component is added.
    menu.object().Destroy();
    PlayerStore::Close();
    Frames(1);
    // Korean and not English, so that a fall back to the default would be noticed.
    LocalizationSystem::language = Language::Korean;
    CreateObject("LocalizationSystem").Add<LocalizationSystem>();
    EXPECT_EQ(LocalizationSystem::language, Language::Korean) << "without a store the language stays";
}

}  // namespace
}  // namespace mw::test
