// The tutorial's texts against what is on the screen and what the player did when each shows,
// through the whole script: nobody playing (with each kind of device in hand) and the bot playing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayBackend.h"
#include "engine/Object.h"
#include "engine/input/Input.h"
#include "game/enemies/MeteoriteBase.h"
#include "game/localisation/DeviceText.h"
#include "game/modes/tutorial/O_TutorialDirectMeteorite.h"
#include "game/modes/tutorial/TutorialDirectMeteorite.h"
#include "game/modes/tutorial/TutorialLevelUpPanel.h"
#include "game/modes/tutorial/TutorialManager.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/MenuSceneFixture.h"

namespace mw::test {
namespace {

// One text as the player met it: the moment its box showed.
struct Seen {
    std::string step, shown;
    int32_t lives = 0;
    int32_t kills = 0;       // since the first wave began
    int32_t laserHits = 0;   // since the lasers began
    int32_t spawned = 0;     // straight meteorites so far
    int32_t flying = 0;      // straight meteorites on the screen
};

int32_t Flying() {
    int32_t n = 0;
    if (O_TutorialDirectMeteorite::instance)
        for (auto* m : O_TutorialDirectMeteorite::instance->pooledObjects) n += m && m->object().activeInHierarchy();
    return n;
}

struct Run {
    const char* name;
    InputDevice device;
    bool botPlays;
};

class TutorialTextsTest : public MenuSceneFixture, public ::testing::WithParamInterface<Run> {
protected:
    // Plays the script to its end and returns every text shown, in order.
    std::vector<Seen> PlayScript() {
        if (GetParam().botPlays) {
            bot = std::make_unique<AutoplayBackend>(backend);
            runtime = std::make_unique<Runtime>(*bot);
        }
        OpenMenu();
        Input::NoteDevice(GetParam().device);
        SceneManager::LoadNow(3);
        Frames(1);
        TutorialManager* tm = TutorialManager::instance;
        EXPECT_NE(tm, nullptr);
        std::vector<Seen> seen;
        int32_t killsAtWave = 0, hitsAtLasers = 0;
        std::string last;
        for (int frame = 0; frame < 60 * 260 && SceneManager::activeIndex() == 3; ++frame) {
            Frames(1);
            if (!TutorialManager::instance) break;
            const std::string shown = tm->tutorialText->key;
            if (!tm->tutorialTextObject->activeSelf() || shown == last) continue;
            last = shown;
            if (tm->stepKey == "tutorial_4") killsAtWave = MeteoriteBase::destroyedCount;
            if (tm->stepKey == "tutorial_19") hitsAtLasers = tm->hitsTaken;
            seen.push_back({tm->stepKey, shown, tm->currentLife, MeteoriteBase::destroyedCount - killsAtWave,
                            tm->hitsTaken - hitsAtLasers, tm->patternCalls[1], Flying()});
            // Nobody playing: the level-up the script waits for comes from the gauge.
            if (!GetParam().botPlays && tm->stepKey == "tutorial_7") tm->currentExp = tm->maxExp;
        }
        return seen;
    }
    static const Seen* Find(const std::vector<Seen>& seen, const std::string& step) {
        for (const Seen& s : seen)
            if (s.step == step) return &s;
        return nullptr;
    }
    std::unique_ptr<AutoplayBackend> bot;
};

TEST_P(TutorialTextsTest, EachTextFitsWhatIsOnTheScreenAndWhatWasDone) {
    const std::vector<Seen> seen = PlayScript();
    ASSERT_NE(Find(seen, "tutorial_26"), nullptr) << "the script ran to its end";
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.shown);
        // The controls are taught, holding both ends too, before the first meteorite comes; the
        // texts before then speak of meteorites only as coming.
        if (s.step <= "tutorial_3" && s.step.size() == 10) {
            EXPECT_EQ(s.spawned, 0);
            EXPECT_EQ(s.flying, 0);
        }
        if (s.step == "tutorial_2" || s.step == "tutorial_3") EXPECT_EQ(s.shown, DeviceKey(s.step, GetParam().device));
        if (s.step == "tutorial_4") EXPECT_GT(s.flying, 0) << "\"here they come\" with one on the screen";
        // Praise only for what was done.
        if (s.step == "tutorial_5") EXPECT_EQ(s.shown == "tutorial_5", s.kills > 0);
        if (s.step == "tutorial_20") EXPECT_EQ(s.shown == "tutorial_20", s.laserHits == 0);
        // No word of the game ending to a player with no hearts, who cannot lose here.
        if (s.step == "tutorial_15") EXPECT_EQ(s.shown == "tutorial_15_none", s.lives == 0);
    }
    if (GetParam().botPlays) {
        EXPECT_EQ(Find(seen, "tutorial_5")->shown, "tutorial_5") << "the bot destroys some of the first wave";
    } else {
        EXPECT_EQ(Find(seen, "tutorial_5")->shown, "tutorial_5_missed");
        EXPECT_EQ(Find(seen, "tutorial_15")->shown, "tutorial_15_none") << "every heart lost by then";
        EXPECT_EQ(Find(seen, "tutorial_20")->shown, "tutorial_20_hit");
    }
}

INSTANTIATE_TEST_SUITE_P(, TutorialTextsTest,
                         ::testing::Values(Run{"NobodyWithTouch", InputDevice::Touch, false},
                                           Run{"NobodyWithMouse", InputDevice::Mouse, false},
                                           Run{"NobodyWithKeys", InputDevice::Keys, false},
                                           Run{"NobodyWithPad", InputDevice::Pad, false},
                                           Run{"BotWithTouch", InputDevice::Touch, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using TutorialDeviceTest = MenuSceneFixture;

TEST_F(TutorialDeviceTest, TheTextFollowsThePlayerToAnotherDevice) {
    OpenMenu();
    Input::NoteDevice(InputDevice::Mouse);
    SceneManager::LoadNow(3);
    Frames(1);
    TutorialManager* tm = TutorialManager::instance;
    while (tm->stepKey != "tutorial_3" || !tm->tutorialTextObject->activeSelf()) Frames(1);
    EXPECT_EQ(tm->tutorialText->key, "tutorial_3_mouse");
    Input::NoteDevice(InputDevice::Pad);
    Frames(1);
    EXPECT_EQ(tm->tutorialText->key, "tutorial_3_pad");
}

}  // namespace
}  // namespace mw::test
