/*
 * Builds the skill side of a game scene: the level-up panel with its buttons, banner and icons,
 * the sub-weapon and the third party. BuildSkills is the way in; it creates the panel, copies the
 * skill catalogue into the panel's tables, lets BuildLevelUpHud lay out the HUD parts at the
 * places the caller passes, then builds the two weapons and returns pointers to all three. The
 * components are joined by plain pointers to objects of the same scene.
 */
#include "scenes/game/SkillBuilder.h"

#include <string>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/common/BuildHelpers.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/modes/tutorial/TutorialLevelUpPanel.h"
#include "game/skills/LevelUpPanel.h"
#include "game/skills/SkillCatalogue.h"
#include "game/skills/SkillIcon.h"
#include "game/skills/Subweapon.h"
#include "game/skills/ThirdParty.h"
#include "scenes/game/EnemyTemplates.h"

namespace mw::SkillBuilder {

namespace {
using build::Rect;

constexpr int kThirdPartyLaserOrder = 9;  // under the planet (10), which hides the common point
// The glow lies one step under the pieces it joins, and the third party's nodes lie above both.
constexpr int kGlowOrder = 34;
constexpr int kPieceOrder = 35;
constexpr int kNodeOrder = 41;

// Pictures ignore touches unless asked otherwise, so an icon lying on a button does not take the
// touch meant for the button.
Image& AddImage(RectTransform& r, const std::string& sprite, bool touchable = false) {
    auto& img = r.object().Add<Image>();
    img.sprite = sprite;
    img.raycastTarget = touchable;
    return img;
}

// One learnt skill in the pause panel: the icon, its level in the lower right corner.
Template SkillIconTemplate() {
    // The picture and the "1" are only starting values; the SkillIcon component gets pointers to
    // both so they can be changed for the skill shown.
    return [](Object* parent) -> Object& {
        RectTransform& r = Rect("SkillIcon", parent, {0, 1}, {0, 1}, {0, 0}, {12, 12});
        auto& icon = r.object().Add<SkillIcon>();
        icon.icon = &AddImage(r, "skill_0");
        RectTransform& level = Rect("Level", &r.object(), {1, 0}, {1, 0}, {3, -2}, {10, 6});
        auto& text = level.object().Add<Text>();
        text.text = "1";
        text.fontSize = 5;
        text.alignment = TextAlign::MiddleRight;
        icon.level = &text;
        return r.object();
    };
}

void BuildLevelUpHud(LevelUpPanel& panel, const HudPlaces& hud) {
    panel.expGauge = hud.expGauge;

    // The buttons wait beyond the panel's screen-side edge, clipped by it, and slide in by 51.
    if (hud.skillsPanel) {
        // Without a skills panel this whole block is skipped and the button lists stay empty,
        // while the effect, banner and icon parts below are still built.
        Object* skills = &hud.skillsPanel->object();
        skills->Add<RectMask>();
        if (hud.skillsHome) hud.skillsHome->SetAnchoredPosition({0, -kButtonHomeOffset});
        panel.skillButtonHome = hud.skillsHome;
        // The mirror image of the normal home: the same distance from the centre, but above it
        // instead of below.
        panel.negativeSkillButtonHome =
            &Rect("NegativeSkillButtonHome", skills, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kButtonHomeOffset}, {0, 0});
        RectTransform& block =
            Rect("SkillButtonPanel", skills, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -kButtonHomeOffset}, kSkillsPanelSize);
        panel.skillButtonPanel = &block;
        for (int k = 0; k < kSkillButtons; ++k) {
            // Gives -53, 0 and 53 for the first three buttons; at 51 wide they stand 2 apart.
            // Subtracting 1 centres a row of exactly three, so another count needs another offset.
            const float x = 53.f * static_cast<float>(k - 1);
            RectTransform& b = Rect("SkillButton" + std::to_string(k), &block.object(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {x, 0}, {51, 40});
            // The one picture on the card that takes touches; the button needs it as its touch
            // area.
            AddImage(b, "panel_dark", true);
            // This list and those for the icon, name and effect line grow together, once per turn,
            // so index k means the same card in all four.
            panel.skillButtons.push_back(&b.object().Add<Button>());
            // The icon, the name, and what the skill does on one line under it: 18 columns of the
            // font at 16/3 units (16 pixels in a 540-wide window, a whole multiple on a phone).
            RectTransform& icon = Rect("Icon", &b.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {18, 18});
            panel.skillButtonsImage.push_back(&AddImage(icon, "skill_0"));
            constexpr float kCardText = 16.f / 3.f;
            RectTransform& name = Rect("Name", &b.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -4.5f}, {49, 7});
            auto& label = name.object().Add<Text>();
            label.fontSize = kCardText;
            panel.skillButtonsName.push_back(&label);
            RectTransform& line = Rect("Effect", &b.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -12.5f}, {49, 7});
            auto& effect = line.object().Add<Text>();
            effect.fontSize = kCardText;
            effect.color = {0.75f, 0.85f, 1.f, 1.f};
            panel.skillButtonsEffect.push_back(&effect);
        }
    }

    Object* root = hud.root;
    RectTransform& effect = Rect("LevelUpEffect", root, {0.5f, 0}, {0.5f, 0.5f}, {0, 40}, {48, 48});
    AddImage(effect, "levelup_burst").frame = 2;
    panel.levelUpEffect = &effect;
    // An empty rect that only marks a place: 40 below the top edge, mirroring the effect's 40
    // above the bottom edge.
    panel.negativeLevelUpEffectPosition =
        &Rect("NegativeLevelUpEffectPosition", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -40}, {48, 48});

    // Low on the screen, over the choice's panel rather than in the stream of meteorites toward
    // the planet; two lines high for a description that does not fit on one.
    RectTransform& banner = Rect("SkillInfo", root, {0.5f, 0}, {0.5f, 0}, {0, 64}, {172, 24});
    panel.skillInfoImage = &AddImage(banner, "");
    RectTransform& info = Rect("SkillInfoText", &banner.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {166, 20});
    auto& text = info.object().Add<Text>();
    text.fontSize = 6;
    panel.skillInfoText = &text;
    panel.skillInfoLocalizer = &info.object().Add<TextLocalizerUI>("skill_0");

    panel.skillIconContent = hud.skillIconContent;
    RectTransform& container = Rect("SkillIconContainer", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel.skillIconContainer = &container;
    panel.pooledObject = SkillIconTemplate();
    // Icons are 12 wide, so a column step of 17 leaves 5 between them, enough for the level number
    // that sticks out 3 to the right.
    panel.iconColumns = 6;
    panel.iconFirstPosition = {2, -1};
    panel.iconSpacing = {17, 13};
}

// One hitting piece of the sub-weapon. On the effect layer it can meet meteorites, and the enemy
// laser's default mask leaves that layer out, so the ray passes through.
SpriteRenderer& Piece(Object& group, const std::string& name) {
    Object& o = CreateObject(name, &group);
    o.tag = "Subweapon";
    o.layer = EnemyTemplates::kEffectLayer;
    auto& r = o.Add<SpriteRenderer>("subweapon_piece_0");
    r.sortingOrder = kPieceOrder;
    r.color = {1, 1, 1, 0};  // shown white by its stage
    o.Add<CircleCollider2D>(kSubweaponPieceRadius);
    return r;
}

Object& Glow(Object& parent, const std::string& name, float degrees) {
    Object& o = CreateObject(name, &parent);
    o.transform.localRotation = degrees;
    o.Add<SpriteRenderer>("subweapon_glow").sortingOrder = kGlowOrder;
    return o;
}

Object& BuildSubweapon() {
    Object& o = CreateObject("Subweapon");
    o.transform.localPosition = {0, 0, -1};
    Object& level1 = CreateObject("Level1", &o);
    Object& level2 = CreateObject("Level2", &o);
    Subweapon& sub = o.Add<Subweapon>();
    sub.level1 = &level1;
    sub.level2 = &level2;
    // Braces evaluate from left to right, so Piece0 is created first and takes index 0 in both
    // groups.
    sub.level1tr = {&Piece(level1, "Piece0"), &Piece(level1, "Piece1")};
    sub.level2tr = {&Piece(level2, "Piece0"), &Piece(level2, "Piece1")};
    // The first pair lies on the y axis, the second on the x axis; the glows join each pair.
    sub.level1Effect = &Glow(o, "Level1Effect", 90.f);
    sub.level2Effect = &Glow(o, "Level2Effect", 0.f);
    return o;
}

Object& BuildThirdParty() {
    Object& o = CreateObject("ThirdParty");
    ThirdParty& tp = o.Add<ThirdParty>();
    // Left at the group's origin, midway between the two points placed below.
    tp.weapon = &CreateObject("Weapon", &o);  // the planet's centre
    for (int i = 0; i < 2; ++i) {
        Object& point = CreateObject("Point" + std::to_string(i), &o);
        // The points stand opposite each other at the same distance, the first on the positive x
        // side and the second on the negative.
        point.transform.localPosition = {i == 0 ? kThirdPartyOrbit : -kThirdPartyOrbit, 0, 0};
        point.Add<SpriteRenderer>("thirdparty_node").sortingOrder = kNodeOrder;
        point.Add<SpriteAnimator>("thirdparty_node").loop = SpriteAnimator::LoopMode::Loop;
        tp.weapons[static_cast<size_t>(i)] = &point;

        // Tagged as sub-weapon pieces, so meteorites never take them for the player's beam.
        Object& laser = CreateObject("Laser" + std::to_string(i), &o);
        laser.tag = "Subweapon";
        laser.layer = EnemyTemplates::kEffectLayer;
        laser.Add<SpriteRenderer>("thirdparty_beam").sortingOrder = kThirdPartyLaserOrder;
        laser.Add<SpriteAnimator>("thirdparty_beam").loop = SpriteAnimator::LoopMode::Loop;
        laser.Add<BoxCollider2D>(kThirdPartyLaserSize);
        // Point i and laser i are stored under the same index, which is how they belong together.
        tp.lasers[static_cast<size_t>(i)] = &laser;
    }
    // Switched off only once everything is in place; the children go dark with their parent. The
    // sub-weapon, by contrast, is left active.
    o.SetActive(false);
    return o;
}

}  // namespace

SkillObjects BuildSkills(const HudPlaces& hud, bool tutorial) {
    // Must stay alive until the end of the function, as all the objects below are created within
    // it.
    Scene::BuildScope scope;
    SkillObjects out;
    Object& panelObj = CreateObject(tutorial ? "TutorialLevelUpPanel" : "LevelUpPanel");
    // Both choices are taken as a reference to the base class, so the wiring below is the same for
    // the tutorial and the ordinary game.
    LevelUpPanel& panel = tutorial ? panelObj.Add<TutorialLevelUpPanel>() : panelObj.Add<LevelUpPanel>();
    panel.audioSource = &panelObj.Add<AudioSource>();
    panel.levelUpAc = "level_up";
    panel.skillSelectAc = "skill_select";
    // The tables are filled by the skill's index and not by its position in the catalogue, so
    // reordering the entries changes nothing here. The upgrade table stores the skill's number,
    // which is obtained separately from the index.
    for (const SkillEntry& e : Skills()) {
        panel.skillIcons[Index(e.skill)] = e.icon;
        panel.upgradeElements[Index(e.skill)] = Number(e.skill);
        panel.maxSkillLevels[Index(e.skill)] = e.maxLevel;
    }
    BuildLevelUpHud(panel, hud);
    out.levelUpPanel = &panel;
    out.subweapon = &BuildSubweapon();
    out.thirdParty = &BuildThirdParty();
    return out;
}

}  // namespace mw::SkillBuilder
