// The tutorial's game manager: a game of the original mode that cannot be lost, whose meteorites come
// only from a fixed script that explains each stage in a text box and ends in the menu.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "game/core/GameManager.h"

namespace mw {

class Object;
class RectTransform;
class TextLocalizerUI;

class TutorialManager : public GameManager, public Singleton<TutorialManager> {
public:
    using Singleton<TutorialManager>::instance;
    // True from a level-up until the tutorial level-up panel has slid in.
    static inline bool onUpgrade = false;
    // True while the script waits for the player's level-up.
    static inline bool waiting = false;

    // Scene references, all required, besides the HUD's (which has no results and no level-up
    // homes here).
    RectTransform* skipButton = nullptr;
    // Where the skip button goes in the inverted layout, clear of the skill buttons that slide in
    // at the top there.
    RectTransform* negativeSkipPosition = nullptr;
    Object* tutorialTextObject = nullptr;     // the text box, hidden at creation
    TextLocalizerUI* tutorialText = nullptr;  // the text in the box

    void CheckSceneReferences(Wiring::OnMissing onMissing = Wiring::Default()) override;

    void Start() override;
    void FirstSetting() override;
    Sequence UIOpening() override;
    // The script, from the first text to the return to the menu (182.6 s of scaled time without
    // the wait for the level-up).
    Sequence Tutorial();

    // Spawns made by the script so far, by pattern 1 to 4 (index 0 unused).
    int32_t patternCalls[5] = {};
    // The script's key of the text in the box ("tutorial_0" to "tutorial_26"). The box shows the
    // variant of it that fits the moment (what the player did, the hearts left) and the device in
    // use, and follows the player to another device while it shows.
    std::string stepKey;
    // The key of the text that `stepKey` stands for now.
    std::string TextKey(const std::string& key) const;

    void Update() override;

protected:
    bool& UpgradeFlag() override { return onUpgrade; }
    LevelUpPanel* Panel() const override;
    void LeveledUp() override { waiting = false; }
    GameMode OwnMode() const override { return GameMode::Tutorial; }
    // No game over: the lives may stay at 0 until a recovery.
    void LastLifeLost() override {}
    void PlaceCornerButtons() override;

private:
    // Hides the box and puts the text of `key` in it.
    void SwapText(const std::string& key);
    void ShowTextBox(bool on);
    void Pattern(int n);
    // What the player did in the first wave and against the lasers, for the texts that follow.
    int32_t killsBeforeWave_ = 0;
    int32_t hitsBeforeLasers_ = 0;
    std::string appliedKey_;  // the key this manager last put in the box
};

}  // namespace mw
