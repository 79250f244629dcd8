// The tutorial scene as the app opens it: the menu first (for the settings store and the data
// folder), then scene 3, with helpers to follow the script's texts and to trigger a level-up.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/MenuSceneFixture.h"
#include "game/modes/tutorial/TutorialLevelUpPanel.h"
#include "game/modes/tutorial/TutorialManager.h"

namespace mw::test {

// One spawn of the script: its pattern, when, and whether the text box was up after its frame.
struct TutorialSpawn {
    int pattern;
    double at;
    bool boxShown;
};

class TutorialSceneFixture : public MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        Log::SetQuiet(true);
        OpenMenu();
        SceneManager::LoadNow(3);
        Frames(1);
        tm = TutorialManager::instance;
        panel = TutorialLevelUpPanel::instance;
        ASSERT_NE(tm, nullptr);
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        MenuSceneFixture::TearDown();
        Log::SetQuiet(false);
    }

    // The script's key of the text shown (the box may show a variant of it).
    std::string Key() const { return tm ? tm->stepKey : std::string(); }
    std::string ShownKey() const { return tm && tm->tutorialText ? tm->tutorialText->key : std::string(); }
    bool BoxShown() const { return tm && tm->tutorialTextObject && tm->tutorialTextObject->activeSelf(); }

    // Steps frames until `done` holds or `limit` seconds of scaled time have passed; true if it held.
    // Every change of the text's key on the way is written to `keys` with the time it happened, and
    // every spawn to `spawns`.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        const double end = Time::time + limit;
        while (Time::time < end) {
            if (done()) return true;
            Frames(1);
            if (SceneManager::activeIndex() != 3) return done();
            if (Key() != lastKey_) {
                lastKey_ = Key();
                keys.emplace_back(lastKey_, Time::time);
            }
            for (int p = 1; p <= 4; ++p)
                for (; seenCalls_[p] < tm->patternCalls[p]; ++seenCalls_[p]) spawns.push_back({p, Time::time, BoxShown()});
        }
        return done();
    }
    bool RunUntilKey(const std::string& key, double limit = 200) {
        return RunUntil([&] { return Key() == key && BoxShown(); }, limit);
    }

    // Fills the experience gauge: the level-up comes with the next frame's watch.
    void LevelUpNow() {
        tm->currentExp = tm->maxExp;
        Frames(1);
    }

    TutorialManager* tm = nullptr;
    TutorialLevelUpPanel* panel = nullptr;
    std::vector<std::pair<std::string, double>> keys;
    std::vector<TutorialSpawn> spawns;

private:
    std::string lastKey_;
    int32_t seenCalls_[5] = {};
};

}  // namespace mw::test
