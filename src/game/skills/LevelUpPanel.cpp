#include "game/skills/LevelUpPanel.h"

#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Planet.h"
#include "game/core/Player.h"
#include "game/core/WeaponEffect.h"
#include "game/enemies/spawn/MapManager.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/MainMenu.h"
#include "game/presentation/WidgetHelpers.h"
#include "game/skills/PlanetFreeze.h"
#include "game/skills/SkillIcon.h"
#include "game/skills/Subweapon.h"

namespace mw {

namespace {

constexpr const char* kSkillInfo[LevelUpPanel::kSkillCount] = {
    "life up | max life + 1",
    "life recovery | current life + 3",
    "damage up | current damage +",
    "sub-weapon | sub weapon upgrade",
    "expansion | movable area expansion",
    "concentration | shorter attack length increases damage",
    "overheat | maintaining an attack increases damage",
    "critical | critical chance, damage +",
    "big bang | detonates when an enemy is destroyed.",
    "fast supply | reduces item supply interval",
    "support attack | supports attack from the planet",
    "corebreaker | destroys enemy in one shot",
    "shock wave | creates a shock wave around when enemy attacks",
    "black hole | creates a black hole attacking an enemy in a random area",
    "three cushion | creates a sphere that attacks enemies 3 times",
    "third party | creates third weapons that move around.",
    "freeze | slows enemies down",
};

// Gives `r` the anchors, pivot and world position of the placeholder `place`.
void CopyPlace(RectTransform* r, RectTransform* place) {
    if (!r || !place) return;
    place->ApplyChain();
    const Vec3 at = place->transform().position();
    r->SetAnchors(place->anchorMin(), place->anchorMax());
    r->SetPivot(place->pivot());
    r->ApplyChain();
    r->transform().SetPosition({at.x, at.y, r->transform().position().z});
}

void LocalY(RectTransform* r, float y) {
    if (r) r->transform().localPosition = {0.f, y, 0.f};
}

// Logs a missing scene reference once per skill, so a half-built scene still plays.
bool Missing(const void* p, int32_t skill, const char* what) {
    if (p) return false;
    static bool warned[LevelUpPanel::kSkillCount] = {};
    if (skill >= 0 && skill < LevelUpPanel::kSkillCount && !warned[skill]) {
        warned[skill] = true;
        Log::Write("LevelUpPanel: skill " + std::to_string(skill) + " has no " + what + " in the scene");
    }
    return true;
}

}  // namespace

void LevelUpPanel::Awake() {
    for (int i = 0; i < kSkillCount; ++i) skillInfoStrings[static_cast<size_t>(i)] = kSkillInfo[i];
    FirstSettings();
    SetActive(levelUpEffect, false);
    SetActive(skillInfoImage, false);
}

void LevelUpPanel::FirstSettings() {
    onSkillSelect = false;
    currentSkillLevels.fill(0);
    pausePanelSkillIconsIndex.fill(-1);
    offeredSkills.assign(skillButtons.size(), -1);
    containerSkillIcons.clear();
    pausePanelSkillIcons.clear();
    if (pooledObject) {
        Object* holder = skillIconContainer ? &skillIconContainer->object() : nullptr;
        for (size_t i = 0; i < upgradeElements.size(); ++i) {
            Object& copy = Scene::Live().Instantiate(pooledObject, holder);
            copy.SetActive(false);
            if (SkillIcon* icon = copy.Get<SkillIcon>()) containerSkillIcons.push_back(icon);
            else Log::Write("LevelUpPanel: the skill icon template has no SkillIcon");
        }
    }
    uiNegative = MainMenu::instance ? MainMenu::instance->settings.uiNegative : false;
    if (uiNegative) {
        CopyPlace(levelUpEffect, negativeLevelUpEffectPosition);
        // The block waits on the far side of its panel in this layout, so it slides in the other way.
        for (RectTransform* r : {skillButtonHome, skillButtonPanel}) {
            if (!r || !negativeSkillButtonHome) continue;
            r->SetAnchors(negativeSkillButtonHome->anchorMin(), negativeSkillButtonHome->anchorMax());
            r->SetPivot(negativeSkillButtonHome->pivot());
            r->SetAnchoredPosition(negativeSkillButtonHome->anchoredPosition());
        }
    }
}

std::array<int32_t, LevelUpPanel::kSkillCount> LevelUpPanel::DrawCandidates(int32_t& available) const {
    std::array<int32_t, kSkillCount> list{};
    for (int32_t i = 0; i < kSkillCount; ++i) list[static_cast<size_t>(i)] = i;
    auto capped = [this](int32_t skill) {
        const int32_t limit = maxSkillLevels[static_cast<size_t>(skill)];
        return limit != -1 && currentSkillLevels[static_cast<size_t>(skill)] >= limit;
    };
    // Capped skills go to the back. The walk ends at the last place not yet taken by a capped
    // skill, so it also ends when every skill is capped.
    int32_t count = 0;
    for (int32_t i = 0; i < kSkillCount - count; ++i) {
        while (i < kSkillCount - count && capped(list[static_cast<size_t>(i)])) {
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(kSkillCount - 1 - count)]);
            ++count;
        }
    }
    available = kSkillCount - count;
    for (int32_t i = 0; i < available; ++i)
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(Random::Range(0, available - 1))]);
    return list;
}

void LevelUpPanel::LevelUp() {
    ++levelUps;
    if (closeAtOnce) {
        onSkillSelect = false;
        GameManager::onUpgrade = false;
        if (GameManager::instance) GameManager::instance->ExpBarSetting();
        return;
    }
    if (audioSource && !levelUpAc.empty()) audioSource->PlayOneShot(levelUpAc);
    if (expGauge) expGauge->transform().SetPosition({originalExpPosition.x, originalExpPosition.y, 0.f});
    if (skillButtonPanel)
        skillButtonPanel->transform().SetPosition({originalSkillPosition.x, originalSkillPosition.y, 0.f});
    onSkillSelect = true;

    int32_t available = 0;
    const std::array<int32_t, kSkillCount> list = DrawCandidates(available);
    offeredSkills.assign(skillButtons.size(), -1);
    for (size_t k = 0; k < skillButtons.size(); ++k) {
        const int32_t skill = k < list.size() ? list[k] : -1;
        if (k < skillButtonsImage.size() && skillButtonsImage[k] && skill >= 0)
            skillButtonsImage[k]->sprite = skillIcons[static_cast<size_t>(skill)];
        SkillDelegation(static_cast<int32_t>(k), skill);
        offeredSkills[k] = skill;
    }
    StartSequence(UIMoving());
}

void LevelUpPanel::SkillDelegation(int32_t num, int32_t type) {
    if (num < 0 || num >= static_cast<int32_t>(skillButtons.size()) || !skillButtons[static_cast<size_t>(num)]) return;
    Button& b = *skillButtons[static_cast<size_t>(num)];
    b.onClick.RemoveAllListeners();
    using Handler = void (LevelUpPanel::*)();
    static constexpr Handler kHandlers[kSkillCount] = {
        &LevelUpPanel::Skill00, &LevelUpPanel::Skill01, &LevelUpPanel::Skill02, &LevelUpPanel::Skill03,
        &LevelUpPanel::Skill04, &LevelUpPanel::Skill05, &LevelUpPanel::Skill06, &LevelUpPanel::Skill07,
        &LevelUpPanel::Skill08, &LevelUpPanel::Skill09, &LevelUpPanel::Skill10, &LevelUpPanel::Skill11,
        &LevelUpPanel::Skill12, &LevelUpPanel::Skill13, &LevelUpPanel::Skill14, &LevelUpPanel::Skill15,
        &LevelUpPanel::Skill16};
    if (type < 0 || type >= kSkillCount) return;
    b.onClick.AddListener([this, h = kHandlers[type]] { (this->*h)(); });
}

void LevelUpPanel::Skill00() { SkillHandler(0); }
void LevelUpPanel::Skill01() { SkillHandler(1); }
void LevelUpPanel::Skill02() { SkillHandler(2); }
void LevelUpPanel::Skill03() { SkillHandler(3); }
void LevelUpPanel::Skill04() { SkillHandler(4); }
void LevelUpPanel::Skill05() { SkillHandler(5); }
void LevelUpPanel::Skill06() { SkillHandler(6); }
void LevelUpPanel::Skill07() { SkillHandler(7); }
void LevelUpPanel::Skill08() { SkillHandler(8); }
void LevelUpPanel::Skill09() { SkillHandler(9); }
void LevelUpPanel::Skill10() { SkillHandler(10); }
void LevelUpPanel::Skill11() { SkillHandler(11); }
void LevelUpPanel::Skill12() { SkillHandler(12); }
void LevelUpPanel::Skill13() { SkillHandler(13); }
void LevelUpPanel::Skill14() { SkillHandler(14); }
void LevelUpPanel::Skill15() { SkillHandler(15); }
void LevelUpPanel::Skill16() { SkillHandler(16); }

void LevelUpPanel::SkillHandler(int32_t n) {
    if (!onSkillSelect || n < 0 || n >= kSkillCount) return;
    const int32_t level = ++currentSkillLevels[static_cast<size_t>(n)];
    ApplySkill(n, level);
    UpgradeComplete(n);
}

void LevelUpPanel::ApplySkill(int32_t n, int32_t level) {
    GameManager* gm = GameManager::instance;
    Player* player = Player::instance;
    WeaponEffect* beam = WeaponEffect::instance;
    Planet* planet = Planet::instance;
    switch (n) {
        case 0:
            if (!Missing(gm, n, "game manager")) gm->UnlimitRecovery();
            break;
        case 1:
            if (!Missing(gm, n, "game manager"))
                for (int i = 0; i < 3; ++i) gm->Recovery();
            break;
        case 2:
            if (!Missing(player, n, "player")) player->currentDamage *= 1.1f;
            break;
        case 3: {
            Subweapon* sub = Subweapon::instance;
            if (Missing(sub, n, "sub-weapon")) break;
            sub->currentSubweaponLevel += 1;
            sub->currentMagnification += 0.1f;
            if (level == 1) StartSequence(sub->Level1Upgrade());
            else if (level == 3) StartSequence(sub->Level2Upgrade());
            else if (level == 5) StartSequence(sub->Level3Upgrade());
            break;
        }
        case 4:
            if (!Missing(player, n, "player")) StartSequence(player->MovableAreaExpansion());
            break;
        case 5:
            if (Missing(beam, n, "beam")) break;
            beam->activeLengthDamage = true;
            beam->currentLengthMagnification += 0.2f;
            beam->lengthConst += 0.2f;
            break;
        case 6:
            if (Missing(beam, n, "beam")) break;
            beam->activeOverheat = true;
            beam->currentOverheatMagnification += 0.3f;
            break;
        case 7:
            if (Missing(player, n, "player")) break;
            player->currentCriticalChance += 0.1f;
            player->currentCriticalDamage += 0.05f;
            break;
        case 8:
            break;  // the damage model reads the level
        case 9:
            if (!Missing(MapManager::instance, n, "spawn director")) MapManager::instance->bonusItemDelay -= 1.f;
            break;
        case 10:
            if (Missing(planet, n, "planet")) break;
            if (level == 1) StartSequence(planet->PlanetLaser());
            planet->planetLaserDelay -= 0.3f;
            break;
        case 11:
            if (!Missing(player, n, "player")) player->currentCoreBreakChance += 0.01f;
            break;
        case 12:
            if (!Missing(player, n, "player")) player->currentShockwaveChance += 0.1f;
            break;
        case 13:
            if (Missing(player, n, "player")) break;
            if (level == 1) StartSequence(player->BlackholeOn());
            if (level == 3) player->blackholeCount += 1;
            player->blackholeDelay -= 0.5f;
            break;
        case 14:
            if (!Missing(player, n, "player")) player->currentThreeCushionChance += 0.05f;
            break;
        case 15:
            if (Missing(gm, n, "game manager")) break;
            gm->currentThirdPartyLevel += 1;
            if (!Missing(gm->thirdParty, n, "third party")) gm->thirdParty->SetActive(true);
            break;
        case 16:
            if (Missing(planet, n, "planet")) break;
            if (level == 1) StartSequence(PlanetFreeze::Freeze(*planet));
            if (level % 2 == 0) planet->freezeCount += 1;
            planet->freezeDelay -= 0.5f;
            break;
        default:
            break;
    }
}

void LevelUpPanel::UpgradeComplete(int32_t skillIndex) {
    onSkillSelect = false;
    // A skill taken while the blocks still slide in redraws the gauge now, not at the next kill.
    GameManager::onUpgrade = false;
    if (audioSource && !skillSelectAc.empty()) audioSource->PlayOneShot(skillSelectAc);
    if (GameManager::instance) GameManager::instance->ExpBarSetting();
    if (skillIndex >= 0 && skillIndex < kSkillCount) {
        StartSequence(SkillInfo(skillIndex));
        PausePanelSetting(skillIndex);
    }
    // A level-up reached meanwhile has just opened the next choice from the home positions;
    // sliding back now would pull the blocks past their homes until its own slide starts.
    if (!onSkillSelect) StartSequence(UIClosing());
}

Sequence LevelUpPanel::SkillInfo(int32_t index) {
    if (!skillInfoImage) co_return;
    skillInfoImage->color = Color::White();
    const std::string& english = skillInfoStrings[static_cast<size_t>(index)];
    if (skillInfoText) skillInfoText->text = english;
    if (skillInfoLocalizer) {
        skillInfoLocalizer->key = "skill_" + std::to_string(index);
        skillInfoLocalizer->Apply();
    }
    // A table without the key leaves the English description.
    if (skillInfoText && skillInfoText->text.empty()) skillInfoText->text = english;
    skillInfoImage->object().SetActive(true);
    co_await Wait(0.05f);
    skillInfoImage->color = {0, 0, 0, 0.5f};
    co_await Wait(4.f);
    skillInfoImage->color = Color::White();
    co_await Wait(0.05f);
    skillInfoImage->object().SetActive(false);
}

void LevelUpPanel::PausePanelSetting(int32_t skillIndex) {
    const int32_t level = currentSkillLevels[static_cast<size_t>(skillIndex)];
    if (level == 1) {
        size_t slot = 0;
        while (slot < pausePanelSkillIconsIndex.size() && pausePanelSkillIconsIndex[slot] != -1) ++slot;
        if (containerSkillIcons.empty() || slot >= pausePanelSkillIconsIndex.size()) {
            Log::Write("LevelUpPanel: no spare skill icon for skill " + std::to_string(skillIndex));
            return;
        }
        SkillIcon* icon = containerSkillIcons.front();
        containerSkillIcons.erase(containerSkillIcons.begin());
        Object& o = icon->object();
        if (skillIconContent) o.transform.SetParent(&skillIconContent->transform(), false);
        o.transform.localScale = {1, 1, 1};
        if (RectTransform* r = o.Get<RectTransform>()) {
            const int32_t n = static_cast<int32_t>(pausePanelSkillIcons.size());
            const int32_t columns = iconColumns > 0 ? iconColumns : 1;
            r->SetAnchoredPosition({iconFirstPosition.x + iconSpacing.x * static_cast<float>(n % columns),
                                    iconFirstPosition.y - iconSpacing.y * static_cast<float>(n / columns)});
        }
        if (icon->icon) icon->icon->sprite = skillIcons[static_cast<size_t>(skillIndex)];
        if (icon->level) icon->level->text = "1";
        pausePanelSkillIcons.push_back(icon);
        pausePanelSkillIconsIndex[slot] = skillIndex;
        o.SetActive(true);
        return;
    }
    for (size_t i = 0; i < pausePanelSkillIconsIndex.size(); ++i) {
        if (pausePanelSkillIconsIndex[i] != skillIndex) continue;
        if (i < pausePanelSkillIcons.size() && pausePanelSkillIcons[i]->level)
            pausePanelSkillIcons[i]->level->text = std::to_string(level);
        return;
    }
}

Sequence LevelUpPanel::UIMoving() {
    const float m = LayoutSign();
    const float g = expGauge ? expGauge->transform().localPosition.y : 0.f;
    const float b = skillButtonPanel ? skillButtonPanel->transform().localPosition.y : 0.f;
    SetActive(levelUpEffect, true);
    co_await Wait(levelUpEffectTime);
    SetActive(levelUpEffect, false);
    for (int i = 0; i <= 17; ++i) {
        const float f = static_cast<float>(i);
        LocalY(expGauge, g - f * m);
        LocalY(skillButtonPanel, b + 3.f * f * m);
        co_await Wait(uiMovingSpeed);
    }
    GameManager::onUpgrade = false;
}

Sequence LevelUpPanel::UIClosing() {
    const float m = LayoutSign();
    const float g = expGauge ? expGauge->transform().localPosition.y : 0.f;
    const float b = skillButtonPanel ? skillButtonPanel->transform().localPosition.y : 0.f;
    for (int i = 0; i <= 17; ++i) {
        const float f = static_cast<float>(i);
        LocalY(expGauge, g + f * m);
        LocalY(skillButtonPanel, b - 3.f * f * m);
        co_await Wait(uiMovingSpeed);
    }
}

}  // namespace mw
