// The tutorial's texts in their box: every one fits at the two phone screens in all three
// languages, measured with the game's own text renderer. With MW_SHOT_DIR set, the tutorial scene
// is also drawn in a real window with each text and saved there, to look at.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/DrawList.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/modes/tutorial/TutorialManager.h"
#include "scenes/Scenes.h"

namespace mw::test {
namespace {

// Loads scene 3 at two portrait sizes and puts the numbered tutorial texts through the tutorial's
// text box in languages 0 to 2. The first test needs no window: it copies the box and font size
// from the loaded scene into one draw command, then has the text renderer lay out each string and
// compares the pixel size with the box. The second opens a window, stops the tutorial's script and
// saves a picture per text. Both take their keys from the same helper, and both reset the static
// runtime and localisation state around each screen, since scenes, time and language live there.
struct ScreenSize {
    int width, height;
};
// Picture names carry only the height, so two entries of equal height would overwrite each other's
// files.
constexpr ScreenSize kScreens[] = {{1080, 1920}, {1080, 2340}};
// Every text of the script, with the variants for the moment and the device: the table's keys
// "tutorial_" and a number, with or without a suffix.
std::vector<std::string> TutorialKeys() {
    if (!LocalizationSystem::isInit) LocalizationSystem::Init();
    std::vector<std::string> keys;
    // The prefix is 9 characters long, so key[9] is the first one after it and the size test must
    // come before that read. "tutorial_12" passes; a key with a letter there does not.
    for (const auto& [key, text] : LocalizationSystem::localized.front())
        if (key.rfind("tutorial_", 0) == 0 && key.size() > 9 && std::isdigit(static_cast<unsigned char>(key[9])))
            keys.push_back(key);
    // The order is by character, not by number: "tutorial_10" comes before "tutorial_2".
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(TutorialTextTest, EveryTextFitsItsBoxInEachLanguageOnBothScreens) {
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 1080, 2340, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(canvas);
    ASSERT_NE(renderer, nullptr);
    {
        // The inner scope destroys the text renderer before the SDL renderer it was built on.
        TextRenderer texts(renderer);
        for (ScreenSize screen : kScreens) {
            Runtime::ResetAll();
            LocalizationSystem::Reset();
            HeadlessBackend backend(screen.width, screen.height);
            Runtime runtime(backend);
            RegisterScenes();
            SceneManager::LoadNow(3);
            runtime.Frame();
            TutorialManager* tm = TutorialManager::instance;
            ASSERT_NE(tm, nullptr);
            RectTransform& rect = *tm->tutorialText->object().Get<RectTransform>();
            rect.ApplyChain();
            Text& field = *tm->tutorialText->object().Get<Text>();
            const Rect box = rect.worldRect();
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Text;
            // The box is in world units, so the font size is scaled to match: size 40 under a
            // scale of 0.5 is measured at 20.
            cmd.fontSize = field.fontSize * std::fabs(field.transform().lossyScale().y);
            cmd.box = box;
            cmd.color = Color::White();
            for (int language = 0; language < 3; ++language) {
                LocalizationSystem::SetLanguage(language);
                const std::vector<std::string> keys = TutorialKeys();
                // Guards against passing on an empty or shrunken table, where the loop below would
                // check little or nothing.
                ASSERT_GE(keys.size(), 27u);
                for (const std::string& key : keys) {
                    LocalizedText t = LocalizationSystem::GetLocalizedValue(key);
                    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " language " +
                                 std::to_string(language) + " " + key + ": " + t.text);
                    // An empty string would fit any box, so it has to fail here.
                    ASSERT_FALSE(t.text.empty());
                    cmd.text = t.text;
                    cmd.font = t.fontIndex ? FontFix::FontFor(*t.fontIndex) : "unifont";
                    SDL_Texture* texture = nullptr;
                    SDL_Rect where{};
                    ASSERT_TRUE(texts.Prepare(cmd, screen.height, texture, where));
                    // The cast drops the fraction: in a box 500.9 wide a text may take 500 pixels
                    // at most.
                    EXPECT_LE(where.w, static_cast<int>(box.width));
                    EXPECT_LE(where.h, static_cast<int>(box.height));
                }
            }
            Runtime::ResetAll();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(canvas);
    LocalizationSystem::Reset();
}

// Not a check: pictures of the text box for a person to look at (MW_SHOT_DIR=folder).
TEST(TutorialTextTest, ScreenshotsForReview) {
    const char* out = std::getenv("MW_SHOT_DIR");
    if (!out) GTEST_SKIP() << "set MW_SHOT_DIR to write the pictures";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<std::string> only = [] {
        std::vector<std::string> keys;
        if (const char* k = std::getenv("MW_SHOT_KEYS")) {
            std::string s = k;
            // "a,b" gives "a", then moves past the comma and takes the rest, "b". A trailing comma
            // adds nothing. With the variable unset or empty the list stays empty, which selects
            // every key.
            for (size_t at = 0; at < s.size();) {
                size_t comma = s.find(',', at);
                keys.push_back(s.substr(at, comma - at));
                at = comma == std::string::npos ? s.size() : comma + 1;
            }
        }
        return keys;
    }();
    for (ScreenSize screen : kScreens) {
        Runtime::ResetAll();
        LocalizationSystem::Reset();
        auto backend = SdlBackend::Create();
        ASSERT_NE(backend, nullptr);
        SDL_SetWindowSize(SDL_GetWindowFromID(1), screen.width, screen.height);
        Runtime runtime(*backend);
        runtime.Frame();
        RegisterScenes();
        SceneManager::LoadNow(3);
        // Past the countdown and the panels' slide-in.
        while (Time::time < 5) runtime.Frame();
        TutorialManager* tm = TutorialManager::instance;
        ASSERT_NE(tm, nullptr);
        tm->StopAllSequences();  // the script would change the text meanwhile
        for (int language = 0; language < 3; ++language) {
            LocalizationSystem::SetLanguage(language);
            // The button's label is applied again by hand so that it follows the language just
            // set.
            tm->skipButton->object().GetInChildren<TextLocalizerUI>()->Apply();
            for (const std::string& key : TutorialKeys()) {
                if (!only.empty() && std::find(only.begin(), only.end(), key) == only.end()) continue;
                tm->tutorialText->key = key;
                tm->tutorialText->Apply();
                tm->tutorialTextObject->SetActive(true);
                // The new text has to be drawn by a frame before the picture is taken.
                runtime.Frame();
                // For example "2340_1_tutorial_3.png": height, language, key.
                std::string name = std::string(out) + "/" + std::to_string(screen.height) + "_" +
                                   std::to_string(language) + "_" + key + ".png";
                EXPECT_TRUE(backend->SaveScreenshot(name));
            }
        }
        Runtime::ResetAll();
    }
    LocalizationSystem::Reset();
}

}  // namespace
}  // namespace mw::test
