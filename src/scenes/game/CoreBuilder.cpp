#include "scenes/game/CoreBuilder.h"

#include <string>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LifeIconRow.h"
#include "game/core/Planet.h"
#include "game/core/Player.h"
#include "game/core/StoneCleaner.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponController.h"
#include "game/core/WeaponEffect.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/ResultPanel.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectDestroyer.h"
#include "game/presentation/LetterBox.h"
#include "game/skills/LevelUpPanel.h"
#include "game/skills/Subweapon.h"
#include "scenes/game/EnemyTemplates.h"

namespace mw::CoreBuilder {

namespace {

constexpr int kPlanetOrder = 10;
constexpr int kAreaOrder = 5;
constexpr int kBeamOrder = 30;
constexpr int kWeaponOrder = 40;

// ---- world ----

SpriteRenderer& Sprite(Object& o, const std::string& name, int order) {
    auto& r = o.Add<SpriteRenderer>(name);
    r.sortingOrder = order;
    return r;
}

void Looping(Object& o, const std::string& name) {
    auto& a = o.Add<SpriteAnimator>(name);
    a.loop = SpriteAnimator::LoopMode::Loop;
}

Object& WeaponEnd(const char* name, Vec3 at) {
    Object& o = CreateObject(name);
    o.tag = "Point";
    o.layer = EnemyTemplates::kWeaponEndLayer;
    o.transform.localPosition = at;
    Sprite(o, "weapon_0", kWeaponOrder);
    Looping(o, "weapon_0");
    o.Add<CircleCollider2D>(kWeaponEndRadius);
    return o;
}

// ---- HUD ----

RectTransform& Rect(const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
    RectTransform& r = RectTransform::Create(name, parent);
    r.SetAnchors(anchor, anchor);
    r.SetPivot(pivot);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(pos);
    return r;
}

RectTransform& Stretch(const std::string& name, Object* parent) {
    RectTransform& r = RectTransform::Create(name, parent);
    r.SetAnchors({0, 0}, {1, 1});
    r.SetSizeDelta({0, 0});
    r.SetAnchoredPosition({0, 0});
    return r;
}

Image& AddImage(RectTransform& r, const std::string& sprite, Color c = Color::White(), bool touchable = false) {
    auto& img = r.object().Add<Image>();
    img.sprite = sprite;
    img.color = c;
    img.raycastTarget = touchable;
    return img;
}

std::string Localised(const std::string& key) {
    std::string t = LocalizationSystem::GetLocalizedValue(key).text;
    return t.empty() ? key : t;
}

Text& AddText(RectTransform& r, const std::string& text, float size = 8, TextAlign align = TextAlign::MiddleCenter) {
    auto& t = r.object().Add<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    return t;
}

template <class Fn>
Button& AddButton(Object* parent, const std::string& name, Vec2 pos, const std::string& icon, const std::string& label,
                  Fn onClick) {
    RectTransform& r = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {96, 20});
    AddImage(r, "button", Color::White(), true);
    auto& b = r.object().Add<Button>();
    b.onClick.AddListener(onClick);
    if (!icon.empty()) AddImage(Rect("Icon", &r.object(), {0, 0.5f}, {0, 0.5f}, {4, 0}, {12, 12}), icon);
    AddText(Rect("Label", &r.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {6, 0}, {80, 16}), label);
    return b;
}

// A gauge: a frame, and inside it a mask 100 units wide whose fill slides from -100 (empty) to 0.
RectTransform& Gauge(Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, float height,
                     const std::string& back, const std::string& fill) {
    RectTransform& frame = Rect(name, parent, anchor, {0.5f, 0.5f}, pos, {104, height + 4});
    AddImage(frame, back);
    RectTransform& mask = Rect("Mask", &frame.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, height});
    mask.object().Add<RectMask>();
    RectTransform& f = Rect("Fill", &mask.object(), {0, 0.5f}, {0, 0.5f}, {-100, 0}, {100, height});
    AddImage(f, fill);
    return f;
}

struct Hud {
    Canvas* canvas = nullptr;
    Object* lifeRow = nullptr;
};

Hud BuildHud(GameManager& gm, Player& player, ResultPanel*& result) {
    Hud hud;
    Canvas& canvas = Canvas::Create("HUD", kHudResolution, 0);
    hud.canvas = &canvas;
    Object* root = &canvas.object();

    // Life panel, top left (bottom left in the inverted layout).
    RectTransform& life = Rect("LifePanel", root, {0, 1}, {0, 1}, {4, -4}, {72, 14});
    AddImage(life, "panel_dark", {1, 1, 1, 0.6f});
    RectTransform& row = Rect("LifeRow", &life.object(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {72, 14});
    auto& layout = row.object().Add<LifeIconRow>();
    layout.firstPosition = {-30, 0};
    layout.spacing = 12;
    hud.lifeRow = &row.object();

    // Score panel, top right beside the pause button.
    RectTransform& score = Rect("ScorePanel", root, {1, 1}, {1, 1}, {-24, -4}, {64, 14});
    AddImage(score, "panel_dark", {1, 1, 1, 0.6f});
    Text& scoreText = AddText(Rect("ScoreText", &score.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 12}), "0",
                              8, TextAlign::MiddleRight);

    // Experience panel, bottom.
    RectTransform& exp = Rect("ExpPanel", root, {0.5f, 0}, {0.5f, 0}, {0, 4}, {112, 14});
    RectTransform& expGauge = Gauge(&exp.object(), "ExpGauge", {0.5f, 0.5f}, {0, 0}, 6, "gauge_back", "gauge_fill");
    RectTransform& expHome = Rect("ExpGaugePosition", &exp.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    // Skills panel, above the experience panel: where the level-up choices appear.
    RectTransform& skills = Rect("SkillsPanel", root, {0.5f, 0}, {0.5f, 0}, {0, 20}, {160, 30});
    RectTransform& skillsHome = Rect("SkillsIconPosition", &skills.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    // Inverted layout: where each panel goes instead.
    RectTransform& negLife = Rect("NegativeLifePosition", root, {0, 0}, {0, 0}, {4, 4}, {72, 14});
    RectTransform& negScore = Rect("NegativeScorePosition", root, {1, 0}, {1, 0}, {-24, 4}, {64, 14});
    RectTransform& negExp = Rect("NegativeExpPosition", root, {0.5f, 1}, {0.5f, 1}, {0, -4}, {112, 14});
    RectTransform& negSkills = Rect("NegativeSkillsPosition", root, {0.5f, 1}, {0.5f, 1}, {0, -20}, {160, 30});

    // Pause button, top right.
    RectTransform& pause = Rect("PauseButton", root, {1, 1}, {1, 1}, {-4, -3}, {16, 16});
    AddImage(pause, "pause_button", Color::White(), true);
    pause.object().Add<Button>().onClick.AddListener([g = &gm] { g->PauseButton(); });

    // Combo panel, under the life panel.
    RectTransform& combo = Rect("ComboPanel", root, {0, 1}, {0, 1}, {4, -22}, {40, 18});
    RectTransform& comboText = Rect("ComboText", &combo.object(), {0, 1}, {0, 1}, {0, 0}, {40, 12});
    Text& comboLabel = AddText(comboText, "0", 8, TextAlign::MiddleLeft);
    RectTransform& comboBox = Rect("ComboBox", &combo.object(), {0, 0}, {0, 0}, {0, 0}, {32, 5});
    AddImage(comboBox, "combo_bar");

    // Info texts: the combo bonus text waits at the hidden x, the level-up text marks the shown x.
    RectTransform& comboBonus = Rect("ComboBonusText", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 70}, {120, 14});
    AddText(comboBonus, Localised("game_combo_bonus"), 10);
    RectTransform& levelUp = Rect("LevelUpText", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {120, 14});
    AddText(levelUp, Localised("game_level_up"), 10);

    // Countdown images.
    RectTransform& countdown = Rect("Countdown", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 64});
    RectTransform& ready = Rect("Ready", &countdown.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 32}, {100, 33});
    AddImage(ready, "countdown_ready");
    RectTransform& start = Rect("Start", &countdown.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 32}, {92, 30});
    AddImage(start, "countdown_start");
    start.object().SetActive(false);

    // Touch guard, under the pause and result panels so their buttons still take touches.
    RectTransform& guard = Stretch("TouchGuard", root);
    AddImage(guard, "", {0, 0, 0, 0.35f}, true);

    // Pause panel.
    RectTransform& pausePanel = Stretch("PausePanel", root);
    RectTransform& pauseBox = Rect("Window", &pausePanel.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 150});
    AddImage(pauseBox, "panel", Color::White(), true);
    AddText(Rect("Title", &pauseBox.object(), {0.5f, 1}, {0.5f, 1}, {0, -6}, {100, 14}), Localised("pause_title"), 10);
    AddText(Rect("SkillsTitle", &pauseBox.object(), {0.5f, 1}, {0.5f, 1}, {0, -24}, {100, 10}),
            Localised("pause_skills"), 8);
    Rect("SkillIconContent", &pauseBox.object(), {0.5f, 1}, {0.5f, 1}, {0, -36}, {104, 40});
    AddButton(&pauseBox.object(), "ResumeButton", {0, -12}, "icon_resume", Localised("pause_resume"),
              [g = &gm] { g->ResumeButton(); });
    AddButton(&pauseBox.object(), "RetryButton", {0, -36}, "icon_retry", Localised("pause_retry"),
              [g = &gm] { g->RetryButton(); });
    AddButton(&pauseBox.object(), "MainmenuButton", {0, -60}, "icon_home", Localised("pause_main_menu"),
              [g = &gm] { g->MainmenuButton(); });

    // Result panel (stand-in until the real one).
    RectTransform& resultRoot = Stretch("ResultPanel", root);
    auto& rp = resultRoot.object().Add<ResultPanel>();
    RectTransform& resultBox = Rect("MainPanel", &resultRoot.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {130, 110});
    AddImage(resultBox, "panel", Color::White(), true);
    AddText(Rect("Title", &resultBox.object(), {0.5f, 1}, {0.5f, 1}, {0, -8}, {110, 14}), Localised("result_title"), 10);
    AddText(Rect("ScoreLabel", &resultBox.object(), {0.5f, 1}, {0.5f, 1}, {0, -26}, {110, 10}),
            Localised("result_score"), 8);
    rp.resultScoreText =
        &AddText(Rect("ResultScore", &resultBox.object(), {0.5f, 1}, {0.5f, 1}, {0, -38}, {110, 12}), "0", 10);
    AddButton(&resultBox.object(), "RetryButton", {0, -14}, "icon_retry", Localised("result_retry"),
              [p = &rp] { p->RetryButton(); });
    AddButton(&resultBox.object(), "MainMenuButton", {0, -38}, "icon_home", Localised("result_main_menu"),
              [p = &rp] { p->MainMenuButton(); });
    rp.mainPanel = &resultBox.object();
    result = &rp;

    // Loading panel, over everything.
    RectTransform& loading = Stretch("LoadingPanel", root);
    AddImage(loading, "", {0, 0, 0, 1}, true);
    RectTransform& loadingFill =
        Gauge(&loading.object(), "LoadingGauge", {0.5f, 0.5f}, {0, -20}, 6, "loading_gauge_back", "loading_gauge_fill");
    Text& loadingText =
        AddText(Rect("LoadingText", &loading.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -34}, {100, 12}), "0%", 8);
    Text& loadingTip =
        AddText(Rect("LoadingTip", &loading.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {170, 40}), "", 8);

    Object& revive = CreateObject("RevivePanel", root);

    gm.lifePanel = &life;
    gm.scorePanel = &score;
    gm.expPanel = &exp;
    gm.skillsPanel = &skills;
    gm.scoreText = &scoreText;
    gm.expGauge = &expGauge;
    gm.expGaugePosition = &expHome;
    gm.skillsIconPosition = &skillsHome;
    gm.negativeLifeObj = &life;
    gm.negativeLifePosition = &negLife;
    gm.negativeScoreObj = &score;
    gm.negativeScorePosition = &negScore;
    gm.negativeExpObj = &exp;
    gm.negativeExpPosition = &negExp;
    gm.negativeSkillsObj = &skills;
    gm.negativeSkillsPosition = &negSkills;
    gm.pauseButton = &pause;
    gm.comboBonusText = &comboBonus;
    gm.levelUpText = &levelUp;
    gm.readyTransform = &ready;
    gm.startTransform = &start;
    gm.touchGuard = &guard.object();
    gm.pausePanel = &pausePanel.object();
    gm.resultPanel = &resultRoot.object();
    gm.loadingPanel = &loading.object();
    gm.loadingGauge = &loadingFill;
    gm.loadingText = &loadingText;
    gm.loadingTip = &loadingTip;
    gm.revivePanel = &revive;

    player.comboPanel = &combo.object();
    player.comboText = &comboLabel;
    player.comboBox = &comboBox;
    combo.object().SetActive(false);
    return hud;
}

}  // namespace

void SetUpCamera() {
    Camera::position = {0, 0};
    Camera::orthographicSize = kCameraSize;
}

CoreObjects BuildCore() {
    CoreObjects out;
    SetUpCamera();

    Object& audio = CreateObject("AudioManager");
    audio.Add<AudioSource>();
    audio.Add<AudioManager>();

    Object& managerObj = CreateObject("GameManager");
    GameManager& gm = managerObj.Add<GameManager>();
    out.gameManager = &gm;

    // Planet: the whole picture, with the surface strip scrolling as two logical tiles (the
    // renderer has no sprite masks to clip a drawn strip to the disc).
    Object& planetObj = CreateObject("Planet");
    planetObj.tag = "Planet";
    Sprite(planetObj, "planet", kPlanetOrder);
    auto& planetCollider = planetObj.Add<CircleCollider2D>(kPlanetRadius);
    auto& planetSound = planetObj.Add<AudioSource>();
    Planet& planet = planetObj.Add<Planet>();
    planet.meteoriteLayer = Physics2D::LayerBit(EnemyTemplates::kMeteoriteLayer);
    for (int i = 0; i < 2; ++i) {
        Object& tile = CreateObject("Ground" + std::to_string(i), &planetObj);
        tile.transform.localPosition = {64.f * static_cast<float>(i), 0, 0};
        planet.grounds.push_back(&tile.transform);
    }
    Object& laser = CreateObject("PlanetLaser", &planetObj);
    laser.tag = "PlanetLaser";
    laser.layer = EnemyTemplates::kEffectLayer;
    Object& beamPicture = CreateObject("Picture", &laser);
    beamPicture.transform.localPosition = {0, 60, 0};
    Sprite(beamPicture, "planet_laser", kBeamOrder);
    auto& laserAnim = beamPicture.Add<SpriteAnimator>("planet_laser");
    laserAnim.loop = SpriteAnimator::LoopMode::Once;
    auto& laserShape = laser.Add<BoxCollider2D>(Vec2{8.f, 100.f});
    laserShape.offset = {0, 50};
    laser.Add<EffectDestroyer>().delay = 0.25f;
    planet.laser = &laser;
    planet.laserTransform = &laser.transform;
    planet.planetAudioSource = &planetSound;
    planet.planetLaserSfx = "planet_laser";
    planet.planetCrashSfx = "planet_crash";
    planet.rotateSpeed = 0.1f;
    out.planet = &planet;
    out.planetCollider = &planetCollider;

    // Weapon ends and the beam between them.
    Object& a = WeaponEnd("WeaponA", {-48, 0, -5});
    Object& b = WeaponEnd("WeaponB", {48, 0, -5});
    out.weaponA = &a;
    out.weaponB = &b;

    Object& weaponRoot = CreateObject("WeaponController");
    Object& beamObj = CreateObject("Beam", &weaponRoot);
    beamObj.tag = "Weapon";
    Sprite(beamObj, "beam_0", kBeamOrder);
    Looping(beamObj, "beam_0");
    beamObj.Add<BoxCollider2D>(kBeamSize);
    Object& glow = CreateObject("OverheatGlow", &beamObj);
    Sprite(glow, "overheat_glow", kBeamOrder + 1);
    Looping(glow, "overheat_glow");
    glow.SetActive(false);
    WeaponEffect& beam = beamObj.Add<WeaponEffect>();
    beam.weaponA = &a;
    beam.weaponB = &b;
    beam.overheatEffect = &glow;
    WeaponController& controller = weaponRoot.Add<WeaponController>();
    controller.weaponEffect = &beamObj;
    out.beam = &beam;
    out.weaponController = &controller;

    Object& touchObj = CreateObject("TouchControl");
    out.touchControl = &touchObj.Add<TouchControl>();

    // Player: the ring drawings and the combo bonus bursts.
    Object& playerObj = CreateObject("Player");
    Player& player = playerObj.Add<Player>();
    for (int i = 0; i < 4; ++i) {
        Object& area = CreateObject("Area" + std::to_string(i), &playerObj);
        area.transform.localRotation = 90.f * static_cast<float>(i);
        auto& r = Sprite(area, "area_quarter", kAreaOrder);
        r.color = {0.5f, 0.5f, 1, 0.56f};
        player.areas[static_cast<size_t>(i)] = &r;
    }
    Object& expansion = CreateObject("MovableAreaExpansion", &playerObj);
    for (int i = 0; i < 4; ++i) {
        Object& q = CreateObject("Quarter" + std::to_string(i), &expansion);
        q.transform.localRotation = 90.f * static_cast<float>(i);
        Sprite(q, "area_expansion", kAreaOrder - 1).color = {0.5f, 0.5f, 1, 0.3f};
    }
    expansion.SetActive(false);
    player.movableAreaExpansionObj = &expansion;
    for (int i = 0; i < 2; ++i) {
        Object& burst = CreateObject("ComboBonusEffect" + std::to_string(i), &playerObj);
        burst.transform.localScale = {3.f + static_cast<float>(i), 3.f + static_cast<float>(i), 1};
        Sprite(burst, "combo_bonus", kWeaponOrder + 1);
        auto& anim = burst.Add<SpriteAnimator>("combo_bonus");
        anim.loop = SpriteAnimator::LoopMode::Once;
        anim.deactivateOnEnd = true;
        player.comboBonusEffects[static_cast<size_t>(i)] = &burst;
    }
    out.player = &player;

    // Stone cleaner, inactive until a revive by advertisement.
    Object& cleanerObj = CreateObject("StoneCleaner");
    cleanerObj.Add<CircleCollider2D>(kStoneCleanerRadius);
    out.stoneCleaner = &cleanerObj.Add<StoneCleaner>();

    // Skill stand-ins the manager reads.
    Object& panelObj = CreateObject("LevelUpPanel");
    out.levelUpPanel = &panelObj.Add<LevelUpPanel>();
    Object& sub = CreateObject("Subweapon");
    sub.Add<Subweapon>();
    Object& third = CreateObject("ThirdParty");
    third.SetActive(false);

    ResultPanel* result = nullptr;
    Hud hud = BuildHud(gm, player, result);
    out.hud = hud.canvas;
    out.lifeRow = hud.lifeRow;
    out.resultPanel = result;

    Object& letterBoxObj = CreateObject("LetterBox");
    letterBoxObj.Add<LetterBox>().mainCanvasScaler = hud.canvas;

    gm.planetCollider = &planetCollider;
    gm.planet = &planetObj;
    gm.weapons = {&a, &b};
    gm.subweapon = &sub;
    gm.thirdParty = &third;
    gm.stoneCleaner = &cleanerObj;
    return out;
}

}  // namespace mw::CoreBuilder
