/*
 * Opens a choice of skills, takes the one tapped and closes again. LevelUp fills and binds the
 * buttons and starts the slide out; a tap reaches SkillHandler, which raises the level, applies
 * the effect and hands over to UpgradeComplete for the banner, the pause-panel icon and the slide
 * back. A tap counts only while onSkillSelect is set. Both slides share slideSteps_, so the second
 * can start wherever the first was stopped. Awake has to run first, since it builds the
 * descriptions and the spare icons.
 */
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
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/PlayerStore.h"
#include "game/presentation/WidgetHelpers.h"
#include "game/skills/SkillIcon.h"

namespace mw {

namespace {

// Gives `r` the anchors, pivot and world position of the placeholder `place`.
void CopyPlace(RectTransform* r, RectTransform* place) {
    // Both chains are applied before a position is read or written, because anchors and pivot
    // decide where a rect stands. `r` keeps its own z, so its depth does not follow the
    // placeholder.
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

}  // namespace

void LevelUpPanel::Awake() {
    for (const SkillEntry& e : Skills()) skillInfoStrings[Index(e.skill)] = SkillInfoLine(e.skill);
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
        // One hidden spare per skill is enough, because a skill takes an icon only at level 1 and
        // later levels reuse it.
        for (size_t i = 0; i < upgradeElements.size(); ++i) {
            Object& copy = Scene::Live().Instantiate(pooledObject, holder);
            copy.SetActive(false);
            if (SkillIcon* icon = copy.Get<SkillIcon>()) containerSkillIcons.push_back(icon);
            else Log::Warn("LevelUpPanel: the skill icon template has no SkillIcon");
        }
    }
    uiNegative = PlayerStore::Current() && PlayerStore::Current()->settings.uiNegative;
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

std::array<int32_t, kSkillCount> LevelUpPanel::DrawCandidates(int32_t& available) const {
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
        // The skill swapped in from the back may be capped too, so the same place is tested again
        // before moving on. With skills 3 and 16 of 17 capped, place 3 first receives 16, then 15,
        // and 15 skills remain available.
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
        UpgradeFlag() = false;
        if (GameManager* gm = Manager()) gm->ExpBarSetting();
        return;
    }
    if (audioSource && !levelUpAc.empty()) audioSource->PlayOneShot(levelUpAc);
    PlaceBlocksAtHome();
    SetActive(skillButtonPanel, true);
    onSkillSelect = true;

    int32_t available = 0;
    const std::array<int32_t, kSkillCount> list = DrawCandidates(available);
    offeredSkills.assign(skillButtons.size(), -1);
    for (size_t k = 0; k < skillButtons.size(); ++k) {
        const int32_t skill = k < list.size() ? list[k] : -1;
        if (k < skillButtonsImage.size() && skillButtonsImage[k] && skill >= 0)
            skillButtonsImage[k]->sprite = skillIcons[static_cast<size_t>(skill)];
        if (k < skillButtonsName.size() && skillButtonsName[k])
            skillButtonsName[k]->text = skill >= 0 ? SkillShortName(static_cast<Skill>(skill)) : std::string();
        if (k < skillButtonsEffect.size() && skillButtonsEffect[k])
            skillButtonsEffect[k]->text = skill >= 0 ? SkillCardLine(static_cast<Skill>(skill)) : std::string();
        SkillDelegation(static_cast<int32_t>(k), skill);
        offeredSkills[k] = skill;
    }
    StartSlide(UIMoving());
}

GameManager* LevelUpPanel::Manager() const { return GameManager::instance; }

bool& LevelUpPanel::UpgradeFlag() const { return GameManager::onUpgrade; }

void LevelUpPanel::PlaceBlocksAtHome() {
    // The count must change together with the positions: GaugeHome and ButtonsHome work the homes
    // out from both, and a stale count would shift them.
    slideSteps_ = 0;
    if (expGauge) expGauge->transform().SetPosition({originalExpPosition.x, originalExpPosition.y, 0.f});
    if (skillButtonPanel)
        skillButtonPanel->transform().SetPosition({originalSkillPosition.x, originalSkillPosition.y, 0.f});
}

void LevelUpPanel::SkillDelegation(int32_t num, int32_t type) {
    if (num < 0 || num >= static_cast<int32_t>(skillButtons.size()) || !skillButtons[static_cast<size_t>(num)]) return;
    Button& b = *skillButtons[static_cast<size_t>(num)];
    // The button still carries the handler of the last level-up; left in place, one tap would also
    // call SkillHandler for the old skill.
    b.onClick.RemoveAllListeners();
    if (!IsSkillNumber(type)) return;
    b.onClick.AddListener([this, s = static_cast<Skill>(type)] { SkillHandler(s); });
}

void LevelUpPanel::SkillHandler(Skill s) {
    if (!onSkillSelect || !IsSkillNumber(Number(s))) return;
    // Raised before the effect runs, because catalogue effects test the level just reached: a
    // timer skill starts its sequence at level 1.
    const int32_t level = ++currentSkillLevels[Index(s)];
    if (Acts(s)) SkillOf(s).apply({s, level, *this, Manager()});
    UpgradeComplete(Number(s));
}

void LevelUpPanel::UpgradeComplete(int32_t skillIndex) {
    // Cleared before the steps below, because a level-up that arrives during them sets it again,
    // and the check at the end relies on that to leave the new choice's slide alone.
    onSkillSelect = false;
    // The slide-in stops where it is; the closing below starts from there.
    if (slide_.running()) slide_.Stop();
    // A skill taken while the blocks still slide in redraws the gauge now, not at the next kill.
    UpgradeFlag() = false;
    if (audioSource && !skillSelectAc.empty()) audioSource->PlayOneShot(skillSelectAc);
    if (GameManager* gm = Manager()) gm->ExpBarSetting();
    if (IsSkillNumber(skillIndex)) {
        StartSequence(SkillInfo(skillIndex));
        PausePanelSetting(skillIndex);
    }
    // A level-up reached meanwhile has just opened the next choice from the home positions;
    // sliding back now would pull the blocks past their homes until its own slide starts.
    if (!onSkillSelect) StartSlide(UIClosing());
}

Sequence LevelUpPanel::SkillInfo(int32_t index) {
    if (!skillInfoImage) co_return;
    // The banner is white for 0.05 s, dark for 4 s and white for 0.05 s, about 4.1 s in all.
    skillInfoImage->color = Color::White();
    const std::string& english = skillInfoStrings[static_cast<size_t>(index)];
    if (skillInfoText) skillInfoText->text = english;
    if (skillInfoLocalizer) {
        skillInfoLocalizer->key = SkillOf(static_cast<Skill>(index)).infoKey;
        skillInfoLocalizer->Apply();
    }
    // A table without the key leaves the English description.
    if (skillInfoText && skillInfoText->text.empty()) skillInfoText->text = english;
    // Laid out last, since the fit depends on the final wording. "life up | max life + 1" is 22
    // columns, 110 units wide at font size 10; in a width of 100 it breaks into two lines at the
    // separator.
    if (skillInfoText && skillInfoText->rectTransform())
        skillInfoText->text = SkillInfoLayout(skillInfoText->text, skillInfoText->fontSize,
                                              skillInfoText->rectTransform()->sizeDelta().x);
    ShowInfo(true);
    co_await Wait(0.05f);
    // Dark enough that meteorites passing behind the banner do not break up its line.
    skillInfoImage->color = {0, 0, 0, 0.8f};
    co_await Wait(4.f);
    skillInfoImage->color = Color::White();
    co_await Wait(0.05f);
    ShowInfo(false);
}

void LevelUpPanel::ShowInfo(bool showing) {
    // The two flags are kept apart so that hiding the banner does not lose whether its time still
    // runs: it shows only when infoShowing is set and infoHidden is not.
    infoShowing = showing;
    SetActive(skillInfoImage, infoShowing && !infoHidden);
}

void LevelUpPanel::SetInfoHidden(bool hidden) {
    infoHidden = hidden;
    SetActive(skillInfoImage, infoShowing && !infoHidden);
}

void LevelUpPanel::EndOfGame() {
    onSkillSelect = false;
    SetActive(skillButtonPanel, false);
    SetActive(levelUpEffect, false);
    // Also clears infoShowing, so a later SetInfoHidden(false) cannot bring the banner back.
    ShowInfo(false);
}

void LevelUpPanel::PausePanelSetting(int32_t skillIndex) {
    const int32_t level = currentSkillLevels[static_cast<size_t>(skillIndex)];
    // Relies on SkillHandler having raised the level already: level 1 means first learnt and takes
    // a spare icon; a higher level only rewrites the number on the icon it has.
    if (level == 1) {
        // Slots fill from the front without gaps, in step with pausePanelSkillIcons, so the same
        // index later finds both the skill and its icon.
        size_t slot = 0;
        while (slot < pausePanelSkillIconsIndex.size() && pausePanelSkillIconsIndex[slot] != -1) ++slot;
        if (containerSkillIcons.empty() || slot >= pausePanelSkillIconsIndex.size()) {
            Log::Warn("LevelUpPanel: no spare skill icon for skill " + std::to_string(skillIndex));
            return;
        }
        SkillIcon* icon = containerSkillIcons.front();
        containerSkillIcons.erase(containerSkillIcons.begin());
        Object& o = icon->object();
        if (skillIconContent) o.transform.SetParent(&skillIconContent->transform(), false);
        o.transform.localScale = {1, 1, 1};
        if (RectTransform* r = o.Get<RectTransform>()) {
            // Counted before this icon is added, so it is the zero-based place. With the default
            // layout, place 7 falls in column 1 of row 1, at x = -42.5 + 17 = -25.5 and y = -7 -
            // 13 = -20.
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

// The two blocks stand `slideSteps_` steps from their homes; each step moves the gauge by one
// unit and the buttons by three. A slide starts from wherever the last one left them.
void LevelUpPanel::PlaceSlide(int steps, float gaugeHome, float buttonsHome) {
    // The sign flips both directions in the inverted layout. At step 17 of the normal one the
    // gauge stands 17 below its home and the buttons 51 above theirs.
    const float m = LayoutSign();
    const float f = static_cast<float>(steps);
    LocalY(expGauge, gaugeHome - f * m);
    LocalY(skillButtonPanel, buttonsHome + 3.f * f * m);
    slideSteps_ = steps;
}

// Undoes the offset of PlaceSlide instead of storing the home: at step 5 with a home of 100 the
// gauge stands at 95, and 95 + 5 gives 100 again.
float LevelUpPanel::GaugeHome() const {
    const float y = expGauge ? expGauge->transform().localPosition.y : 0.f;
    return y + static_cast<float>(slideSteps_) * LayoutSign();
}

float LevelUpPanel::ButtonsHome() const {
    const float y = skillButtonPanel ? skillButtonPanel->transform().localPosition.y : 0.f;
    return y - 3.f * static_cast<float>(slideSteps_) * LayoutSign();
}

Sequence LevelUpPanel::UIMoving() {
    SetActive(levelUpEffect, true);
    co_await Wait(levelUpEffectTime);
    SetActive(levelUpEffect, false);
    const float g = GaugeHome(), b = ButtonsHome();
    // From step 0 this places 18 positions, 0 to 17, and takes about 0.36 s after the effect.
    for (int i = slideSteps_; i <= kSlideSteps; ++i) {
        PlaceSlide(i, g, b);
        co_await Wait(uiMovingSpeed);
    }
    // Reached only when the slide runs to its end; a pick that stops it leaves this to
    // UpgradeComplete.
    UpgradeFlag() = false;
}

Sequence LevelUpPanel::UIClosing() {
    const float g = GaugeHome(), b = ButtonsHome();
    // Counts down from the step reached, so a slide-in stopped at 5 closes in six placements, the
    // last exactly at home.
    for (int i = slideSteps_; i >= 0; --i) {
        PlaceSlide(i, g, b);
        co_await Wait(uiMovingSpeed);
    }
}

void LevelUpPanel::StartSlide(Sequence slide) {
    // One slide at a time: a pick during the slide-in closes from where the blocks stand.
    if (slide_.running()) slide_.Stop();
    slide_ = StartSequence(std::move(slide));
}

}  // namespace mw
