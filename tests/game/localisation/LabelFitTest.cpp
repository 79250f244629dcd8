// Every label of the menu and the game (a text one line high, or on a button), in every language
// and at several screen sizes, fits its box on one line at a readable size, through the layout
// the window draws with; every taller text breaks its lines between words only (a word is never
// split while a smaller size holds it whole). Every page and pop-up is opened
// for the check, so hidden panels are measured too.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/device/Device.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/MenuSceneFixture.h"

namespace mw::test {
namespace {

// unifont is drawn from 16 px cells; a label shrunk below this is hard to read.
constexpr int kReadablePixels = 12;

struct Case {
    const char* name;
    const char* locale;
    int width, height;  // the play area in pixels
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A letter of a word: Latin letters and digits, hangul, and katakana with its long vowel mark.
bool WordLetter(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xac00 && c <= 0xd7a3) ||
           (c >= 0x30a1 && c <= 0x30fa) || c == 0x30fc;
}
char32_t Decode(std::string_view s, bool last) {
    size_t i = 0;
    if (last) {
        i = s.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80) --i;
    }
    auto b = static_cast<unsigned char>(s[i]);
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
    char32_t c = n == 1 ? b : (b & (0x7f >> n));
    for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3f);
    return c;
}
// The first line break of `lines` that splits a word of `text` (no space or newline between two
// letters of a word), or an empty string.
std::string SplitWord(const std::string& text, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const size_t found = text.find(lines[i], at);
        if (found == std::string::npos) return "";
        if (i > 0 && found == at && !lines[i - 1].empty() && WordLetter(Decode(lines[i - 1], true)) &&
            WordLetter(Decode(lines[i], false)))
            return lines[i - 1] + " | " + lines[i];
        at = found + lines[i].size();
    }
    return "";
}

class LabelFitTest : public MenuSceneFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        sized = std::make_unique<HeadlessBackend>(GetParam().width, GetParam().height);
        runtime.reset();
        runtime = std::make_unique<Runtime>(*sized);
    }
    std::unique_ptr<HeadlessBackend> sized;

    // Opens every object of the live scene so that every label is laid out and localised.
    static void OpenEverything(Object& o) {
        o.SetActive(true);
        for (Transform* child : o.transform.children()) OpenEverything(child->object());
    }
    // Every label, that is every text whose box holds one line at the size asked, and every text
    // on a button.
    void CheckLabels(const std::string& sceneName) {
        int checked = 0;
        for (Object* root : Scene::Live().roots()) {
            std::vector<Text*> texts;
            root->GetAllInChildren(texts, true);
            std::vector<Button*> buttons;
            root->GetAllInChildren(buttons, true);
            std::set<const Text*> onButtons;
            for (Button* b : buttons) {
                std::vector<Text*> inside;
                b->object().GetAllInChildren(inside, true);
                onButtons.insert(inside.begin(), inside.end());
            }
            for (Text* t : texts) {
                RectTransform* rt = t->object().Get<RectTransform>();
                if (!rt || t->text.empty()) continue;
                DrawCommand cmd;
                cmd.kind = DrawCommand::Kind::Text;
                cmd.text = t->text;
                cmd.font = t->font;
                cmd.fontSize = t->fontSize * std::fabs(t->transform().lossyScale().y);
                cmd.box = rt->worldRect();
                bool label = cmd.box.height < 2 * cmd.fontSize && t->text.find('\n') == std::string::npos;
                TextFit fit = TextRenderer::Fit(cmd);
                SCOPED_TRACE(sceneName + ": '" + t->text + "' in " + t->object().name);
                ASSERT_GT(fit.pixels, 0) << "no font";
                EXPECT_EQ(SplitWord(t->text, fit.lines), "") << "at " << fit.pixels << " px";
                if (!label && !onButtons.count(t)) continue;
                ++checked;
                EXPECT_EQ(fit.lines.size(), 1u);
                EXPECT_GE(fit.pixels, std::min(kReadablePixels, static_cast<int>(std::lround(cmd.fontSize))))
                    << "asked " << cmd.fontSize << " px, box " << cmd.box.width << " x " << cmd.box.height;
            }
        }
        EXPECT_GT(checked, 3) << sceneName << " has labels to check";
    }
};

TEST_P(LabelFitTest, LabelsFitOnOneLine) {
    Device::SetPreferredLocales({GetParam().locale});
    LocalizationSystem::Reset();
    for (int scene : {0, 1, 2}) {
        SceneManager::LoadNow(scene);
        Frames(2);
        for (Object* root : std::vector<Object*>(Scene::Live().roots())) OpenEverything(*root);
        Frames(2);
        CheckLabels("scene " + std::to_string(scene));
    }
}

INSTANTIATE_TEST_SUITE_P(
    LanguagesAndSizes, LabelFitTest,
    ::testing::Values(Case{"English540x1080", "en_US", 540, 1080}, Case{"Japanese540x1080", "ja_JP", 540, 1080},
                      Case{"Korean540x1080", "ko_KR", 540, 1080}, Case{"Japanese1080x2160", "ja_JP", 1080, 2160},
                      Case{"Korean1080x1920", "ko_KR", 1080, 1920}, Case{"Japanese360x720", "ja_JP", 360, 720},
                      Case{"English420x1100", "en_US", 420, 1100}, Case{"Japanese420x1100", "ja_JP", 420, 1100},
                      Case{"Korean420x1100", "ko_KR", 420, 1100}, Case{"English480x960", "en_US", 480, 960},
                      Case{"Japanese480x960", "ja_JP", 480, 960}, Case{"Korean480x960", "ko_KR", 480, 960}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mw::test
