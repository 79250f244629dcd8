#include "game/modes/tutorial/TutorialManager.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/MeteoriteBase.h"
#include "game/localisation/DeviceText.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/PlayerStore.h"
#include "game/meta/SettingsSaveData.h"
#include "game/modes/tutorial/TutorialLevelUpPanel.h"
#include "game/modes/tutorial/TutorialMapManager.h"
#include "game/replay/ReplaySession.h"

namespace mw {

namespace {
const char* const kTextSteps9To19[] = {"tutorial_9",  "tutorial_10", "tutorial_11", "tutorial_12",
                                       "tutorial_13", "tutorial_14", "tutorial_15", "tutorial_16",
                                       "tutorial_17", "tutorial_18", "tutorial_19"};
}  // namespace

void TutorialManager::CheckSceneReferences(Wiring::OnMissing onMissing) {
    Wiring w("TutorialManager", onMissing);
    CheckCore(w);
    hud.CheckPlay(w);
    hud.CheckLevelParts(w);
    w.Require("skipButton", skipButton)
        .Require("negativeSkipPosition", negativeSkipPosition)
        .Require("tutorialTextObject", tutorialTextObject)
        .Require("tutorialText", tutorialText);
    w.Done();
}

void TutorialManager::FirstSetting() {
    GameManager::FirstSetting();
    ShowTextBox(false);
    waiting = false;
}

void TutorialManager::Start() {
    GameManager::Start();
    // Entering the tutorial marks it as seen, whether or not the player finishes it; a watched
    // replay of it is not the player's tutorial.
    if (ReplaySession::watching()) return;
    if (PlayerStore* store = PlayerStore::Current()) {
        store->settings.tutorialed = true;
        SettingsSaveData::SaveSettings();
    } else {
        Log::Write("TutorialManager: no menu store; the tutorial is not marked as seen");
    }
}

LevelUpPanel* TutorialManager::Panel() const { return TutorialLevelUpPanel::instance; }

void TutorialManager::PlaceCornerButtons() {
    const float w = static_cast<float>(intervalWidth);
    const float h = static_cast<float>(intervalHeight);
    ShiftWorld(hud.pauseButton, -w, -h + static_cast<float>(realHeight));
    // The inverted layout puts the skip button at the bottom, where the margin is pulled in upwards.
    if (uiNegative) {
        TakePlace(skipButton, negativeSkipPosition);
        ShiftWorld(skipButton, -w, h);
    } else {
        ShiftWorld(skipButton, w, -h);
    }
}

Sequence TutorialManager::UIOpening() {
    co_await GameManager::UIOpening();
    StartSequence(Tutorial());
}

std::string TutorialManager::TextKey(const std::string& key) const {
    std::string variant = key;
    // Praise only for what was done; no word of game over to a player with no hearts, who cannot
    // lose here.
    if (key == "tutorial_5" && MeteoriteBase::destroyedCount == killsBeforeWave_) variant = "tutorial_5_missed";
    if (key == "tutorial_15" && currentLife <= 0) variant = "tutorial_15_none";
    if (key == "tutorial_20" && hitsTaken > hitsBeforeLasers_) variant = "tutorial_20_hit";
    return DeviceKey(variant);
}

void TutorialManager::SwapText(const std::string& key) {
    ShowTextBox(false);
    stepKey = key;
    tutorialText->key = appliedKey_ = TextKey(key);
    tutorialText->Apply();
}

void TutorialManager::Update() {
    // A player who picks up another device gets its controls in the text at once.
    // A text put in the box by other code stays.
    if (stepKey.empty() || !tutorialTextObject->activeSelf() || tutorialText->key != appliedKey_) return;
    if (const std::string key = TextKey(stepKey); key != appliedKey_) {
        tutorialText->key = appliedKey_ = key;
        tutorialText->Apply();
    }
}

void TutorialManager::ShowTextBox(bool on) { tutorialTextObject->SetActive(on); }

void TutorialManager::Pattern(int n) {
    TutorialMapManager* map = TutorialMapManager::instance;
    if (!map) {
        Log::Write("TutorialManager: no TutorialMapManager in the scene; nothing spawns");
        return;
    }
    ++patternCalls[n];
    switch (n) {
        case 1: map->TutorialPattern1(); break;
        case 2: map->TutorialPattern2(); break;
        case 3: map->TutorialPattern3(); break;
        case 4: map->TutorialPattern4(); break;
        default: break;
    }
}

// A text step is: swap the text while hidden, 0.1 s, show, then its own time. Where a spawn and a
// text fall together the spawn comes first.
Sequence TutorialManager::Tutorial() {
    SwapText("tutorial_0");
    ShowTextBox(true);
    co_await Wait(3.f);

    for (const char* key : {"tutorial_1", "tutorial_2", "tutorial_3"}) {
        SwapText(key);
        co_await Wait(0.1f);
        ShowTextBox(true);
        co_await Wait(6.f);
    }

    SwapText("tutorial_4");
    killsBeforeWave_ = MeteoriteBase::destroyedCount;
    co_await Wait(0.1f);
    ShowTextBox(true);
    for (int i = 0; i < 3; ++i) {
        Pattern(1);
        co_await Wait(2.f);
    }
    co_await Wait(6.f);

    ShowTextBox(false);
    for (int i = 0; i < 3; ++i) {
        Pattern(1);
        co_await Wait(2.f);
    }
    SwapText("tutorial_5");
    co_await Wait(0.1f);
    ShowTextBox(true);
    co_await Wait(2.f);

    SwapText("tutorial_6");
    co_await Wait(0.1f);
    ShowTextBox(true);
    co_await Wait(6.f);

    SwapText("tutorial_7");
    co_await Wait(0.1f);
    ShowTextBox(true);
    waiting = true;
    co_await Wait(6.f);
    ShowTextBox(false);

    // Until the player levels up (ExpBarSetting clears the flag), one more meteorite a second.
    while (waiting) {
        Pattern(1);
        co_await Wait(1.f);
    }

    SwapText("tutorial_8");
    co_await Wait(0.1f);
    ShowTextBox(true);
    co_await Wait(6.f);
    for (const char* key : kTextSteps9To19) {
        SwapText(key);
        co_await Wait(0.1f);
        ShowTextBox(true);
        co_await Wait(6.f);
    }

    ShowTextBox(false);
    hitsBeforeLasers_ = hitsTaken;
    for (int i = 0; i < 4; ++i) {
        Pattern(2);
        co_await Wait(4.f);
    }
    SwapText("tutorial_20");
    co_await Wait(0.1f);
    ShowTextBox(true);
    co_await Wait(3.f);

    SwapText("tutorial_21");
    co_await Wait(0.1f);
    ShowTextBox(true);
    co_await Wait(6.f);
    SwapText("tutorial_22");
    co_await Wait(0.1f);
    ShowTextBox(true);
    co_await Wait(2.f);

    // Bonus meteorites, three at a time 2 s apart, each group closed by its text: lives, damage
    // bonuses, then both with a warning about the beam.
    struct BonusRound {
        int patterns[3];
        const char* key;
        float seconds;
    };
    static constexpr BonusRound kBonusRounds[] = {
        {{3, 3, 3}, "tutorial_23", 2.f}, {{4, 4, 4}, "tutorial_24", 2.f}, {{4, 3, 4}, "tutorial_25", 6.f}};
    for (const BonusRound& round : kBonusRounds) {
        Pattern(round.patterns[0]);
        co_await Wait(2.f);
        Pattern(round.patterns[1]);
        co_await Wait(2.f);
        Pattern(round.patterns[2]);
        SwapText(round.key);
        co_await Wait(0.1f);
        ShowTextBox(true);
        co_await Wait(round.seconds);
    }

    SwapText("tutorial_26");
    co_await Wait(0.1f);
    ShowTextBox(true);
    co_await Wait(6.f);

    ShowTextBox(false);
    Time::timeScale = 1.f;
    StartSequence(LoadAsynchronously(kMenuSceneIndex));
}

}  // namespace mw
