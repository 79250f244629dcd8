/*
 * Turns the sub-weapon by scaled time, keeps its damage in step with the player's and brings in
 * its pieces stage by stage. Two watches feed DamageSetting, one for the player's damage and one
 * for the fraction. Each stage sequence places a pair of pieces and starts a glow loop on this
 * component, so the glow belongs to the sub-weapon even when the stage itself runs elsewhere. The
 * first and third glows drive the same object, and currentSubweaponLevel decides when the first
 * one lets go of it.
 */
#include "game/skills/Subweapon.h"

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Player.h"

namespace mw {

namespace {

void Hide(Object* o) {
    if (o) o->SetActive(false);
}

void Place(SpriteRenderer* piece, Vec3 at) {
    if (!piece) return;
    piece->color = Color::White();
    piece->transform().localPosition = at;
}

// One pulse of a glow: its y scale for the next 0.02 s.
void GlowY(Object* glow, float y) {
    if (glow) glow->transform.localScale.y = y;
}

void ShowGlow(Object* glow, float widthScale) {
    if (!glow) return;
    glow->transform.localScale.x = widthScale;
    glow->SetActive(true);
}

}  // namespace

void Subweapon::Awake() {
    Hide(level1);
    Hide(level2);
    Hide(level1Effect);
    Hide(level2Effect);
    currentSubweaponLevel = 0;
    currentMagnification = 0.3f;
}

void Subweapon::Start() {
    // Kept while the sub-weapon is hidden at a game over, so its damage never falls behind.
    damageWatch_ = object().Watch<float>([] { return Player::instance ? Player::instance->currentDamage : 0.f; },
                                         [this](const float&) { DamageSetting(); }, true);
    magnificationWatch_ =
        object().Watch<float>([this] { return currentMagnification; }, [this](const float&) { DamageSetting(); }, true);
}

// Without a player the damage is 0. With a player damage of 50 and the initial 0.3 the result is
// 15.
void Subweapon::DamageSetting() {
    currentDamage = (Player::instance ? Player::instance->currentDamage : 0.f) * currentMagnification;
}

void Subweapon::Update() {
    rotationDelta += Time::deltaTime;
    // The angle comes from the total active time, not from the last angle: 3 s at 20 gives 60
    // degrees. Changing rotationSpeed midway therefore makes the assembly jump.
    transform().localRotation = rotationDelta * rotationSpeed;
}

Sequence Subweapon::Level1Upgrade() {
    if (level1) level1->SetActive(true);
    Place(level1tr[0], {0, 48, 0});
    Place(level1tr[1], {0, -48, 0});
    StartSequence(Level1Effect());
    co_await NextFrame();
}

Sequence Subweapon::Level2Upgrade() {
    if (level2) level2->SetActive(true);
    Place(level2tr[0], {96, 0, 0});
    Place(level2tr[1], {-96, 0, 0});
    StartSequence(Level2Effect());
    co_await NextFrame();
}

// Shows no new pieces: it moves the first pair from 48 out to 97, so Level1Upgrade must already
// have activated level1.
Sequence Subweapon::Level3Upgrade() {
    Place(level1tr[0], {0, 97, 0});
    Place(level1tr[1], {0, -97, 0});
    StartSequence(Level3Effect());
    co_await NextFrame();
}

// The level is read once per round of four pulses, so after it passes 4 this loop can go on for up
// to about 0.08 s.
Sequence Subweapon::Level1Effect() {
    ShowGlow(level1Effect, 1.5f);
    for (;;) {
        // From the fifth level the wide glow of Level3Effect takes over.
        if (currentSubweaponLevel > 4) co_return;
        GlowY(level1Effect, 0.4f);
        co_await Wait(0.02f);
        GlowY(level1Effect, 0.6f);
        co_await Wait(0.02f);
        GlowY(level1Effect, 0.3f);
        co_await Wait(0.02f);
        GlowY(level1Effect, 0.5f);
        co_await Wait(0.02f);
    }
}

Sequence Subweapon::Level2Effect() {
    ShowGlow(level2Effect, 3.f);
    static constexpr float kSteps[] = {0.4f, 0.6f, 0.3f, 0.5f};
    for (;;)
        for (float y : kSteps) {
            GlowY(level2Effect, y);
            co_await Wait(0.02f);
        }
}

Sequence Subweapon::Level3Effect() {
    ShowGlow(level1Effect, 3.f);
    static constexpr float kSteps[] = {0.4f, 0.6f, 0.3f, 0.5f};
    for (;;)
        for (float y : kSteps) {
            GlowY(level1Effect, y);
            co_await Wait(0.02f);
        }
}

}  // namespace mw
