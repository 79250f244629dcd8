/*
 * Holds the player's attack statistics and drives the kill combo, along with sequences that widen
 * the drag area and place black holes. Awake resets the numbers and stores the text positions that
 * PopComboText moves between. AddCombo raises the count and refills the time window, Update drains
 * that window and clears the combo once it is empty, and a watch on the count rewrites the text
 * after either change.
 */
#include "game/core/Player.h"

#include <string>
#include <type_traits>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LiveMode.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponController.h"
#include "game/enemies/pools/O_Blackhole.h"

namespace mw {

namespace {

// The text's rect (a stand-in text has none).
RectTransform* RectOf(Text* t) { return t->object().Get<RectTransform>(); }

// The pool hands out plain objects until the black hole has its own component.
template <class T>
Object& ObjectOf(T* t) {
    if constexpr (std::is_same_v<T, Object>) return *t;
    else return t->object();
}

template <class T>
void SetRemainTime(T* hole, float seconds) {
    if constexpr (requires { hole->remainTime; }) hole->remainTime = seconds;
}

}  // namespace

void Player::Awake() {
    currentDamage = 1.f;
    // Static, so a value from an earlier scene would otherwise carry over.
    WeaponController::maxDistance = 96.f;
    blackholeCount = 1;
    blackholeDelay = 8.f;
    maxComboDelay = 3.f;
    multipleMaxComboDelay = 0.33333334f;
    currentCriticalChance = 0.1f;
    currentCriticalDamage = 1.5f;
    currentCoreBreakChance = 0.f;
    currentShockwaveChance = 0.f;
    currentThreeCushionChance = 0.f;
    comboBonusScore = 1.f;
    for (Object* fx : comboBonusEffects) fx->SetActive(false);
    if (RectTransform* r = RectOf(comboText)) {
        originalComboTextPosition = r->anchoredPosition();
        popUpComboTextPosition = originalComboTextPosition + Vec2{0, 8};
    }
}

// Update and AddCombo use the combo references without null checks, so they must be filled before
// play starts.
void Player::CheckSceneReferences(Wiring::OnMissing onMissing) {
    Wiring("Player", onMissing)
        .Require("movableAreaExpansionObj", movableAreaExpansionObj)
        .Require("areas", areas)
        .Require("comboBonusEffects", comboBonusEffects)
        .Require("comboPanel", comboPanel)
        .Require("comboText", comboText)
        .Require("comboBox", comboBox)
        .Done();
}

void Player::Start() {
    comboWatch_ = object().Watch<int32_t>([this] { return currentCombo; }, [this](const int32_t&) { ComboUISetting(); });
}

void Player::Update() {
    if (comboDelay > 0.f) {
        comboDelay -= Time::deltaTime;
        // The multiplier is 1/3, the inverse of the 3-second window: 1.5 s left gives 1.5 / 3 * 32
        // = 16 units. A change to maxComboDelay needs a matching multiplier.
        float width = comboDelay * multipleMaxComboDelay * 32.f;
        comboBox->SetSizeDelta({width > 0.f ? width : 0.f, 5.f});
    } else {
        comboPanel->SetActive(false);
        // Damage gained from the combo stays; the count and the score bonus go back.
        currentCombo = 0;
        comboBonusScore = 1.f;
    }
}

void Player::AddCombo() {
    currentCombo += 1;
    if (currentCombo == 1) {
        comboPanel->SetActive(true);
    } else if (currentCombo % 50 == 0) {
        comboBonusScore += 0.2f;
        // Steps at 50, at 100 and 150, from 200 to 350, and from 400 up. The factors compound:
        // reaching 150 multiplies damage by 1.05 * 1.1 * 1.1, about 1.27.
        float factor = currentCombo <= 99 ? 1.05f : currentCombo <= 199 ? 1.1f : currentCombo <= 399 ? 1.15f : 1.2f;
        currentDamage *= factor;
        if (GameManager* gm = LiveMode::Game()) gm->StartSequence(gm->InfoText(gm->hud.comboBonusText));
        for (Object* fx : comboBonusEffects) fx->SetActive(true);
    }
    StartSequence(PopComboText());
    comboDelay = maxComboDelay;
}

// Lifts the text by 8 for one frame. Both positions are the stored ones, so overlapping pops
// cannot make the text drift.
Sequence Player::PopComboText() {
    RectTransform* r = RectOf(comboText);
    if (!r) co_return;
    r->SetAnchoredPosition(popUpComboTextPosition);
    co_await NextFrame();
    r->SetAnchoredPosition(originalComboTextPosition);
}

void Player::ComboUISetting() {
    comboText->text = std::to_string(currentCombo);
}

Sequence Player::MovableAreaExpansion() {
    movableAreaExpansionObj->SetActive(true);
    auto paint = [this](Color c) {
        for (SpriteRenderer* a : areas) a->color = c;
    };
    for (float f = 0.f; f < 0.56f; f += 0.04f) {
        paint({1, 1, 1, f});
        co_await Wait(0.04f);
    }
    paint(Color::White());
    co_await Wait(0.04f);
    paint({0.5f, 0.5f, 1, 0.56f});
    // Comes last, so the wider drag limit, 96 to 112 for the first expansion, applies once the
    // fade is over.
    TouchControl::maxDistance += 16.f;
}

Sequence Player::BlackholeOn() {
    // Read once, so a later change to blackholeDelay does not reach a running loop.
    const float delay = blackholeDelay;
    for (;;) {
        co_await Wait(delay);
        for (int i = 0; i < 2; ++i) {
            if (!O_Blackhole::instance) continue;
            auto* hole = O_Blackhole::instance->GetPooledObject();
            if (!hole) continue;
            float x = static_cast<float>(Random::Range(-60, 59));
            float y = static_cast<float>(Random::Range(-120, 119));
            ObjectOf(hole).transform.SetPosition({x, y, 10});
            SetRemainTime(hole, 3.f);
            // Activated last, with the position and remaining time already in place.
            ObjectOf(hole).SetActive(true);
        }
    }
}

}  // namespace mw
