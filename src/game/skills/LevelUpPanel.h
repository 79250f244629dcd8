// The level-up choice: at each level-up a few of the catalogue's skills are drawn and shown on the
// skill buttons while play goes on; a tap applies the skill at once, shows its description and
// adds it to the pause panel's list of learnt skills.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "game/skills/SkillCatalogue.h"

namespace mw {

class AudioSource;
class Button;
class GameManager;
class Image;
class RectTransform;
class SkillIcon;
class Text;
class TextLocalizerUI;

class LevelUpPanel : public Component, public Singleton<LevelUpPanel> {
public:
    static constexpr float levelUpEffectTime = 0.611f;  // scaled seconds the level-up visual shows
    static constexpr float uiMovingSpeed = 0.02f;       // scaled seconds per slide step

    AudioSource* audioSource = nullptr;             // scene
    std::string levelUpAc, skillSelectAc;           // clip names, scene
    std::array<int32_t, kSkillCount> upgradeElements{};  // scene; only its length counts
    std::array<std::string, kSkillCount> skillIcons;     // sprite names by skill number, scene
    std::array<int32_t, kSkillCount> maxSkillLevels{};   // scene; -1 means no limit
    std::array<int32_t, kSkillCount> currentSkillLevels{};  // by skill number; see Level
    RectTransform* expGauge = nullptr;              // scene: the gauge block that slides aside
    RectTransform* skillButtonPanel = nullptr;      // scene: the block holding the skill buttons
    std::vector<Image*> skillButtonsImage;          // scene; its length is the number of choices
    std::vector<Button*> skillButtons;              // scene, same order
    std::vector<Text*> skillButtonsName;            // scene, same order: the skill's short name
    std::vector<Text*> skillButtonsEffect;          // scene, same order: its effect in one line (optional)
    RectTransform* levelUpEffect = nullptr;         // scene
    RectTransform* negativeLevelUpEffectPosition = nullptr;  // scene
    RectTransform* skillIconContent = nullptr;      // scene: the pause panel's list
    RectTransform* skillIconContainer = nullptr;    // scene: hidden holder of spare icons
    Template pooledObject;                          // scene: one learnt-skill icon
    std::vector<SkillIcon*> containerSkillIcons;
    std::vector<SkillIcon*> pausePanelSkillIcons;   // in the order the skills were first learnt
    std::array<int32_t, kSkillCount> pausePanelSkillIconsIndex{};
    Image* skillInfoImage = nullptr;                // scene: backdrop of the description banner
    Text* skillInfoText = nullptr;                  // scene
    TextLocalizerUI* skillInfoLocalizer = nullptr;  // scene
    Vec2 originalExpPosition;    // home of expGauge, play-area pixels, set by the game manager
    Vec2 originalSkillPosition;  // home of skillButtonPanel, play-area pixels, set by the game manager
    bool uiNegative = false;
    bool onSkillSelect = false;
    std::array<std::string, kSkillCount> skillInfoStrings;

    // Where the skill-button block waits in each layout (a rect under the block's parent): in the
    // inverted layout the home and the block take the anchors, pivot and position of the negative one.
    RectTransform* skillButtonHome = nullptr;          // scene
    RectTransform* negativeSkillButtonHome = nullptr;  // scene
    // The pause panel's list: icons in rows of `iconColumns`, `iconSpacing` canvas units apart.
    int32_t iconColumns = 6;          // scene
    Vec2 iconSpacing{17.f, 13.f};     // scene
    Vec2 iconFirstPosition{-42.5f, -7.f};  // scene: the first icon, from the list's pivot

    // The skill drawn for each button by the last level-up (-1: none yet).
    std::vector<int32_t> offeredSkills;
    // For tests of the rest of the game: a level-up then closes at once with no skill taken.
    bool closeAtOnce = false;
    int32_t levelUps = 0;  // LevelUp calls in this game

    void Awake() override;

    void FirstSettings();
    void LevelUp();
    // The first `kSkillCount - capped` entries are the skills still below their limit, shuffled.
    std::array<int32_t, kSkillCount> DrawCandidates(int32_t& available) const;
    // Binds button `num` to skill number `type`; any other number leaves it without a handler.
    void SkillDelegation(int32_t num, int32_t type);
    // Takes skill `s`: raises its level, applies its catalogue effect and completes the choice;
    // does nothing unless a choice is open. Every button is bound to it.
    void SkillHandler(Skill s);
    int32_t Level(Skill s) const { return currentSkillLevels[Index(s)]; }
    // The catalogue's handlers by number. A new skill needs none: the buttons call SkillHandler.
    void Skill00() { SkillHandler(Skill::LifeUp); }
    void Skill01() { SkillHandler(Skill::LifeRecovery); }
    void Skill02() { SkillHandler(Skill::DamageUp); }
    void Skill03() { SkillHandler(Skill::SubWeapon); }
    void Skill04() { SkillHandler(Skill::Expansion); }
    void Skill05() { SkillHandler(Skill::Concentration); }
    void Skill06() { SkillHandler(Skill::Overheat); }
    void Skill07() { SkillHandler(Skill::Critical); }
    void Skill08() { SkillHandler(Skill::BigBang); }
    void Skill09() { SkillHandler(Skill::FastSupply); }
    void Skill10() { SkillHandler(Skill::SupportAttack); }
    void Skill11() { SkillHandler(Skill::CoreBreaker); }
    void Skill12() { SkillHandler(Skill::ShockWave); }
    void Skill13() { SkillHandler(Skill::BlackHole); }
    void Skill14() { SkillHandler(Skill::ThreeCushion); }
    void Skill15() { SkillHandler(Skill::ThirdParty); }
    void Skill16() { SkillHandler(Skill::Freeze); }
    void UpgradeComplete(int32_t skillIndex);
    Sequence SkillInfo(int32_t index);
    void PausePanelSetting(int32_t skillIndex);
    Sequence UIMoving();
    Sequence UIClosing();
    // The game ended: an open choice closes (its buttons hide and take no taps) and the
    // description banner goes, so neither shows under the result panel.
    void EndOfGame();
    // While the pause panel is open the description banner hides; it comes back on resume if its
    // time has not run out.
    void SetInfoHidden(bool hidden);

protected:
    // What a mode built on this panel changes: the manager its skills and choices report to, that
    // manager's level-up flag, whether a level-up first puts the two blocks at their homes, and
    // which skills have something to act on in its scene (the others only gain their level).
    virtual GameManager* Manager() const;
    virtual bool& UpgradeFlag() const;
    virtual void PlaceBlocksAtHome();
    virtual bool Acts(Skill) const { return true; }

private:
    static constexpr int kSlideSteps = 17;
    void StartSlide(Sequence slide);
    void PlaceSlide(int steps, float gaugeHome, float buttonsHome);
    float GaugeHome() const;
    float ButtonsHome() const;
    SequenceRef slide_;
    int slideSteps_ = 0;  // how far the blocks stand from their homes, in slide steps

    void ShowInfo(bool showing);
    bool infoShowing = false;
    bool infoHidden = false;
    float LayoutSign() const { return uiNegative ? -1.f : 1.f; }
};

}  // namespace mw
