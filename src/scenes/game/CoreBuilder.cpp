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
#include "scenes/common/BuildHelpers.h"
#include "game/core/GameHud.h"
#include "game/core/GameManager.h"
#include "game/core/HudFit.h"
#include "game/core/LifeIconRow.h"
#include "game/core/Planet.h"
#include "game/core/Player.h"
#include "game/core/StoneCleaner.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponController.h"
#include "game/core/WeaponEffect.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/ResultPanel.h"
#include "game/meta/SpeedResultPanel.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/modes/speed/SpeedPlayer.h"
#include "game/modes/tutorial/TutorialManager.h"
#include "game/presentation/AudioManager.h"
#include "scenes/common/AudioBuilder.h"
#include "game/presentation/EffectDestroyer.h"
#include "game/presentation/LetterBox.h"
#include "game/replay/ReplayBanner.h"
#include "game/skills/LevelUpPanel.h"
#include "scenes/game/EnemyTemplates.h"
#include "scenes/game/SkillBuilder.h"
#include "scenes/tutorial/TutorialHud.h"

namespace mw::CoreBuilder {

namespace {
using build::Sprite;
using build::Looping;
using build::Rect;
using build::Stretch;
using build::AddImage;

constexpr int kPlanetOrder = 10;
constexpr int kAreaOrder = 5;
constexpr int kBeamOrder = 30;
constexpr int kWeaponOrder = 40;

// ---- world ----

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

// ---- result panel ----

// The panel sprite is 24 pixels square and drawn stretched, so its one-pixel edge and highlight
// row grow with the window, and its fill lets a tenth of what is behind through. A window is
// therefore a holder with an opaque backing inside the edge, the sprite over it, then its content;
// everything moves with the holder.
constexpr float kPanelPixels = 24.f;
constexpr Color kWindowFill{0.078f, 0.102f, 0.180f, 1.f};   // the sprite's fill, opaque
constexpr Color kHeaderBand{0.231f, 0.357f, 0.549f, 1.f};   // the sprite's edge colour
constexpr float kHeaderHeight = 16.f;

RectTransform& Window(Object* parent, const std::string& name, Vec2 size) {
    const Vec2 c{0.5f, 0.5f};
    RectTransform& w = Rect(name, parent, c, c, {0, 0}, size);
    const Vec2 edge{size.x / kPanelPixels, size.y / kPanelPixels};
    AddImage(Rect("Backing", &w.object(), c, c, {0, 0}, {size.x - 2 * edge.x, size.y - 2 * edge.y}), "", kWindowFill);
    AddImage(Rect("Frame", &w.object(), c, c, {0, 0}, size), "panel", Color::White(), true);
    return w;
}

// The band across the top of a window, just under its edge, that holds the window's title.
RectTransform& WindowHeader(RectTransform& window) {
    const Vec2 size = window.sizeDelta();
    const Vec2 edge{size.x / kPanelPixels, size.y / kPanelPixels};
    const Vec2 topMid{0.5f, 1};
    RectTransform& band =
        Rect("Header", &window.object(), topMid, topMid, {0, -edge.y}, {size.x - 2 * edge.x, kHeaderHeight});
    AddImage(band, "", kHeaderBand);
    return band;
}

// The title, centred in the header band.
RectTransform& HeaderTitle(RectTransform& window) {
    const Vec2 c{0.5f, 0.5f};
    return Rect("Title", &WindowHeader(window).object(), c, c, {0, 0}, {window.sizeDelta().x - 20.f, 14});
}

// A text whose words come from the localisation table (the English words until the table is read).
Text& LocalisedText(RectTransform& r, const std::string& key, float size = 8,
                    TextAlign align = TextAlign::MiddleCenter) {
    Text& t = AddText(r, Localised(key), size, align);
    r.object().Add<TextLocalizerUI>(key);
    return t;
}

template <class Fn>
Button& ResultButton(Object* parent, const std::string& name, Vec2 pos, const std::string& icon,
                     const std::string& key, Fn onClick) {
    Button& b = AddButton(parent, name, pos, icon, Localised(key), onClick);
    if (Transform* label = b.object().transform.Find("Label")) label->object().Add<TextLocalizerUI>(key);
    return b;
}

// The result window, the promotion banner, the revive offer and its error pop-up, over the HUD,
// for the mode's result panel.
template <class Panel>
Panel& BuildResultPanel(Object* root) {
    RectTransform& panelRoot = Stretch("ResultPanel", root);
    Object* top = &panelRoot.object();
    auto& rp = top->Add<Panel>();

    rp.backgroundImage = &AddImage(Stretch("Background", top), "", Color::Clear(), true);

    RectTransform& box = Window(top, "MainPanel", {150, 196});
    Object* win = &box.object();
    const Vec2 topMid{0.5f, 1};
    LocalisedText(HeaderTitle(box), "result_title", 10);
    LocalisedText(Rect("ScoreLabel", win, topMid, topMid, {0, -26}, {130, 10}), "result_score");
    rp.resultScoreText = &AddText(Rect("ResultScore", win, topMid, topMid, {0, -38}, {130, 12}), "0", 12);
    RectTransform& record = Rect("NewRecordPanel", win, topMid, topMid, {0, -54}, {130, 10});
    rp.newRecordPanel = &record.object();
    rp.newRecordText = &LocalisedText(Rect("NewRecordText", rp.newRecordPanel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                           {130, 10}),
                                      "result_new_record");

    RectTransform& level = Rect("LevelRow", win, topMid, topMid, {0, -70}, {140, 10});
    rp.levelText = &AddText(Rect("LevelText", &level.object(), {0, 0.5f}, {0, 0.5f}, {4, 0}, {30, 10}), "lv1", 8,
                            TextAlign::MiddleLeft);
    rp.expGauge = &Gauge(&level.object(), "ExpGauge", {1, 0.5f}, {-56, 0}, 6, "gauge_back", "gauge_fill");

    const char* rows[2][3] = {{"CoinRow", "coin", "result_earned_coin"}, {"JewelRow", "jewel", "result_earned_jewel"}};
    Text* counts[2] = {};
    for (int i = 0; i < 2; ++i) {
        const float y = -86.f - 14.f * static_cast<float>(i);
        RectTransform& row = Rect(rows[i][0], win, topMid, topMid, {0, y}, {140, 12});
        Object* r = &row.object();
        AddImage(Rect("Icon", r, {0, 0.5f}, {0, 0.5f}, {4, 0}, {12, 12}), rows[i][1]);
        LocalisedText(Rect("Label", r, {0, 0.5f}, {0, 0.5f}, {20, 0}, {80, 10}), rows[i][2], 8, TextAlign::MiddleLeft);
        counts[i] = &AddText(Rect("Count", r, {1, 0.5f}, {1, 0.5f}, {-4, 0}, {40, 10}), "0", 8, TextAlign::MiddleRight);
    }
    rp.earnedCoinText = counts[0];
    rp.earnedJewelText = counts[1];

    rp.retryButton =
        &ResultButton(win, "RetryButton", {0, -50}, "icon_retry", "result_retry", [p = &rp] { p->RetryButton(); })
             .object();
    rp.mainMenuButton = &ResultButton(win, "MainMenuButton", {0, -74}, "icon_home", "result_main_menu",
                                      [p = &rp] { p->MainMenuButton(); })
                             .object();
    rp.mainPanel = win;

    // Promotion banner, with a light bar that shrinks over the new emblem.
    RectTransform& promo = Window(top, "PromotionPanel", {150, 110});
    Object* pw = &promo.object();
    rp.promotionPanel = pw;
    LocalisedText(HeaderTitle(promo), "result_promotion_title", 10);
    rp.classImage = &AddImage(Rect("ClassImage", pw, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 12}, {32, 32}), "tier_0");
    rp.classText = &AddText(Rect("ClassText", pw, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -12}, {130, 12}), "", 10);
    ResultButton(pw, "CloseButton", {0, -38}, "icon_close", "common_close", [p = &rp] { p->PromotionPanelClose(); });
    rp.promotionEffect = &Rect("PromotionEffect", pw, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 12}, {180, 180});
    AddImage(*rp.promotionEffect, "", {1, 1, 0.85f, 0.8f});

    // Revive offer: asked before the results when the game's one revive is still there.
    RectTransform& revive = Stretch("RevivePanel", top);
    Object* rv = &revive.object();
    rp.revivePanel = rv;
    rp.reviveBackgroundImage = &AddImage(Stretch("ReviveBackground", rv), "", Color::Clear(), true);
    RectTransform& inner = Window(rv, "ReviveInnerPanel", {150, 130});
    Object* in = &inner.object();
    rp.reviveInnerPanel = in;
    LocalisedText(HeaderTitle(inner), "result_revive_title", 10);
    rp.reviveCount = &AddText(Rect("ReviveCount", in, topMid, topMid, {0, -28}, {60, 20}), "5", 16);
    RectTransform& bubble = Rect("Bubble", in, topMid, topMid, {44, -30}, {16, 16});
    AddImage(bubble, "jewel");
    rp.bubble = &bubble.object();
    rp.selectAd = &ResultButton(in, "SelectAd", {0, -10}, "icon_resume", "result_revive_ad",
                                [p = &rp] { p->ReviveOnButton(); }).object();
    rp.selectJewel = &ResultButton(in, "SelectJewel", {0, -10}, "jewel", "result_revive_jewel",
                                   [p = &rp] { p->ReviveOnButton(); }).object();
    ResultButton(in, "SkipButton", {0, -36}, "icon_close", "result_revive_skip", [p = &rp] { p->ReviveOffButton(); });

    // Error pop-up of the revive offer, over everything of the panel.
    RectTransform& error = Stretch("ErrorMessagePanel", top);
    Object* ep = &error.object();
    AddImage(error, "", Color::Clear(), true);
    RectTransform& errorBox = Window(ep, "Window", {140, 64});
    rp.errorMessageText =
        &LocalisedText(Rect("Text", &errorBox.object(), topMid, topMid, {0, -10}, {130, 20}), "not_enough_jewel");
    rp.errorMessageButton = &ResultButton(&errorBox.object(), "CloseButton", {0, -16}, "icon_check", "common_ok",
                                          [p = &rp] { p->ErrorMessageOff(); }).object();
    rp.errorMessagePanel = ep;
    ep->SetActive(false);
    rp.CheckSceneReferences();
    return rp;
}

struct Hud {
    Canvas* canvas = nullptr;
    Object* lifeRow = nullptr;
    ResultPanelBase* result = nullptr;
    GameHud manager;                 // what the game manager moves, fills and shows
    SkillBuilder::HudPlaces skills;  // what the level-up panel moves and fills
};

// ---- parts of the HUD, in drawing order ----

// Top left (bottom left in the inverted layout).
void LifePanel(Object* root, Hud& hud) {
    RectTransform& life = Rect("LifePanel", root, {0, 1}, {0, 1}, {4, -4}, {72, 14});
    AddImage(life, "panel_dark", {1, 1, 1, 0.6f});
    RectTransform& row = Rect("LifeRow", &life.object(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {72, 14});
    auto& layout = row.object().Add<LifeIconRow>();
    layout.firstPosition = {-30, 0};
    layout.spacing = 12;
    layout.maxIcons = 6;
    // Past six icons the row shows one of each kind with its count, from just after the icon.
    for (Text** count : {&layout.lifeCount, &layout.voidCount}) {
        RectTransform& r = Rect(count == &layout.lifeCount ? "LifeCount" : "VoidCount", &row.object(), {0.5f, 0.5f},
                                {0, 0.5f}, {0, 0}, {20, 12});
        *count = &AddText(r, "", 8, TextAlign::MiddleLeft);
        r.object().SetActive(false);
    }
    hud.lifeRow = &row.object();
    hud.manager.lifePanel = hud.manager.negativeLifeObj = &life;
}

// Top right, beside the pause button.
void ScorePanel(Object* root, Hud& hud) {
    RectTransform& score = Rect("ScorePanel", root, {1, 1}, {1, 1}, {-24, -4}, {64, 14});
    AddImage(score, "panel_dark", {1, 1, 1, 0.6f});
    hud.manager.scoreText = &AddText(
        Rect("ScoreText", &score.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 12}), "0", 8, TextAlign::MiddleRight);
    hud.manager.scorePanel = hud.manager.negativeScoreObj = &score;
}

// Bottom: the experience gauge, with the home the level-up panel brings it back to.
void ExpPanel(Object* root, Hud& hud) {
    RectTransform& exp = Rect("ExpPanel", root, {0.5f, 0}, {0.5f, 0}, {0, 4}, {112, 14});
    RectTransform& gauge = Gauge(&exp.object(), "ExpGauge", {0.5f, 0.5f}, {0, 0}, 6, "gauge_back", "gauge_fill");
    RectTransform& home = Rect("ExpGaugePosition", &exp.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    hud.manager.expPanel = hud.manager.negativeExpObj = &exp;
    hud.manager.expGauge = &gauge;
    hud.manager.expGaugePosition = &home;
    hud.skills.expGauge = gauge.transform().parent()->parent()->object().Get<RectTransform>();
}

// Above the experience panel: where the level-up choices appear.
void SkillsPanel(Object* root, Hud& hud) {
    RectTransform& skills = Rect("SkillsPanel", root, {0.5f, 0}, {0.5f, 0}, {0, 20}, SkillBuilder::kSkillsPanelSize);
    RectTransform& home = Rect("SkillsIconPosition", &skills.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    hud.manager.skillsPanel = hud.manager.negativeSkillsObj = &skills;
    hud.manager.skillsIconPosition = &home;
    hud.skills.skillsPanel = &skills;
    hud.skills.skillsHome = &home;
}

// Inverted layout: where each panel goes instead.
void InvertedLayoutPlaces(Object* root, Hud& hud) {
    hud.manager.negativeLifePosition = &Rect("NegativeLifePosition", root, {0, 0}, {0, 0}, {4, 4}, {72, 14});
    hud.manager.negativeScorePosition = &Rect("NegativeScorePosition", root, {1, 0}, {1, 0}, {-24, 4}, {64, 14});
}

void InvertedLevelPlaces(Object* root, Hud& hud) {
    hud.manager.negativeExpPosition = &Rect("NegativeExpPosition", root, {0.5f, 1}, {0.5f, 1}, {0, -4}, {112, 14});
    hud.manager.negativeSkillsPosition =
        &Rect("NegativeSkillsPosition", root, {0.5f, 1}, {0.5f, 1}, {0, -20}, SkillBuilder::kSkillsPanelSize);
}

// Top right.
void PauseButton(Object* root, GameManagerBase& gm, Hud& hud) {
    RectTransform& pause = Rect("PauseButton", root, {1, 1}, {1, 1}, {-4, -3}, {16, 16});
    AddImage(pause, "pause_button", Color::White(), true);
    pause.object().Add<Button>().onClick.AddListener([g = &gm] { g->PauseButton(); });
    hud.manager.pauseButton = &pause;
}

// Under the life panel; the player shows it from the second hit of a combo.
void ComboPanel(Object* root, Player& player) {
    RectTransform& combo = Rect("ComboPanel", root, {0, 1}, {0, 1}, {4, -22}, {40, 18});
    RectTransform& comboText = Rect("ComboText", &combo.object(), {0, 1}, {0, 1}, {0, 0}, {40, 12});
    player.comboText = &AddText(comboText, "0", 8, TextAlign::MiddleLeft);
    RectTransform& comboBox = Rect("ComboBox", &combo.object(), {0, 0}, {0, 0}, {0, 0}, {32, 5});
    AddImage(comboBox, "combo_bar");
    player.comboPanel = &combo.object();
    player.comboBox = &comboBox;
}

// The combo bonus text waits at the hidden x, the level-up text marks the shown x.
void InfoTexts(Object* root, Hud& hud) {
    RectTransform& comboBonus = Rect("ComboBonusText", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 70}, {120, 14});
    AddText(comboBonus, Localised("game_combo_bonus"), 10);
    RectTransform& levelUp = Rect("LevelUpText", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {120, 14});
    AddText(levelUp, Localised("game_level_up"), 10);
    hud.manager.comboBonusText = &comboBonus;
    hud.manager.levelUpText = &levelUp;
}

void Countdown(Object* root, Hud& hud) {
    // The words drop in to 32 units over the holder, which sits high enough that they clear the
    // ring (its outer edge is about 36 units from the centre).
    RectTransform& countdown = Rect("Countdown", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 28}, {100, 64});
    RectTransform& ready = Rect("Ready", &countdown.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 32}, {100, 33});
    AddImage(ready, "countdown_ready");
    RectTransform& start = Rect("Start", &countdown.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 32}, {92, 30});
    AddImage(start, "countdown_start");
    start.object().SetActive(false);
    hud.manager.readyTransform = &ready;
    hud.manager.startTransform = &start;
}

// Under the pause and result panels, so their buttons still take touches.
void TouchGuard(Object* root, Hud& hud) {
    RectTransform& guard = Stretch("TouchGuard", root);
    AddImage(guard, "", {0, 0, 0, 0.35f}, true);
    hud.manager.touchGuard = &guard.object();
}

// Resume, retry, main menu, and in the modes with skills the chosen skills' icons. `retryKey`
// says what Retry starts again (the tutorial's starts the tutorial from its first step).
void PausePanel(Object* root, GameManagerBase& gm, Hud& hud, bool withSkills, const char* retryKey = "pause_retry") {
    RectTransform& pausePanel = Stretch("PausePanel", root);
    RectTransform& pauseBox = Window(&pausePanel.object(), "Window", {120, 150});
    AddText(HeaderTitle(pauseBox), Localised("pause_title"), 10);
    if (withSkills) {
        AddText(Rect("SkillsTitle", &pauseBox.object(), {0.5f, 1}, {0.5f, 1}, {0, -24}, {100, 10}),
                Localised("pause_skills"), 8);
        hud.skills.skillIconContent =
            &Rect("SkillIconContent", &pauseBox.object(), {0.5f, 1}, {0.5f, 1}, {0, -36}, {104, 40});
    }
    AddButton(&pauseBox.object(), "ResumeButton", {0, -12}, "icon_resume", Localised("pause_resume"),
              [g = &gm] { g->ResumeButton(); });
    AddButton(&pauseBox.object(), "RetryButton", {0, -36}, "icon_retry", Localised(retryKey),
              [g = &gm] { g->RetryButton(); });
    AddButton(&pauseBox.object(), "MainmenuButton", {0, -60}, "icon_home", Localised("pause_main_menu"),
              [g = &gm] { g->MainmenuButton(); });
    hud.manager.pausePanel = &pausePanel.object();
}

// Under the loading panel.
template <class Panel>
void ResultPanelPart(Object* root, Hud& hud) {
    hud.result = &BuildResultPanel<Panel>(root);
    hud.manager.resultPanel = &hud.result->object();
    hud.manager.revivePanel = hud.result->revivePanel;
}

// Over the results, under the loading panel: a watched game's banner and controls, at the top
// right under the score (at the bottom right in the inverted layout). Nothing on it takes a
// touch from the game: the controls read the viewer's presses from the replay deck.
void ReplayBannerPart(Object* root) {
    RectTransform& holder = Stretch("ReplayBanner", root);
    auto& banner = holder.object().Add<ReplayBanner>();
    RectTransform& bar = Rect("Bar", &holder.object(), {1, 1}, {1, 1}, {-4, -22}, {124, 16});
    AddImage(bar, "panel_dark", {1, 1, 1, 0.8f});
    Object* b = &bar.object();
    LocalisedText(Rect("Label", b, {0, 0.5f}, {0, 0.5f}, {2, 0}, {38, 12}), "replay_banner", 8, TextAlign::MiddleLeft)
        .color = {1.f, 0.45f, 0.45f, 1.f};
    banner.pauseButton = &AddImage(Rect("PauseButton", b, {0, 0.5f}, {0, 0.5f}, {42, 0}, {14, 14}), "pause_button");
    const char* speeds[] = {"1x", "2x", "4x"};
    for (size_t i = 0; i < 3; ++i) {
        RectTransform& r = Rect(std::string("Speed") + speeds[i], b, {0, 0.5f}, {0, 0.5f},
                                {58.f + 17.f * static_cast<float>(i), 0}, {16, 14});
        banner.speedButtons[i] = &AddImage(r, "button");
        AddText(Rect("Label", &r.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {15, 12}), speeds[i]);
    }
    banner.leaveButton = &AddImage(Rect("LeaveButton", b, {1, 0.5f}, {1, 0.5f}, {-2, 0}, {12, 12}), "icon_close");
    banner.bar = b;
    banner.barRect = &bar;
    banner.negativePosition = &Rect("NegativeBannerPosition", root, {1, 0}, {1, 0}, {-4, 22}, {124, 16});
    banner.CheckSceneReferences();
}

// Over everything.
void LoadingPanel(Object* root, Hud& hud) {
    RectTransform& loading = Stretch("LoadingPanel", root);
    AddImage(loading, "", {0, 0, 0, 1}, true);
    hud.manager.loadingGauge =
        &Gauge(&loading.object(), "LoadingGauge", {0.5f, 0.5f}, {0, -20}, 6, "loading_gauge_back", "loading_gauge_fill");
    hud.manager.loadingText =
        &AddText(Rect("LoadingText", &loading.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -34}, {100, 12}), "0%", 8);
    hud.manager.loadingTip =
        &AddText(Rect("LoadingTip", &loading.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {170, 40}), "", 8);
    hud.manager.loadingPanel = &loading.object();
}

// `tutorial`: the tutorial's manager, whose HUD has its text box and skip button and no results.
Hud BuildHud(GameManager& gm, TutorialManager* tutorial, Player& player) {
    Hud hud;
    Canvas& canvas = Canvas::Create("HUD", kHudResolution, 0);
    hud.canvas = &canvas;
    Object* root = &canvas.object();
    hud.skills.root = root;

    LifePanel(root, hud);
    ScorePanel(root, hud);
    ExpPanel(root, hud);
    SkillsPanel(root, hud);
    InvertedLayoutPlaces(root, hud);
    InvertedLevelPlaces(root, hud);
    PauseButton(root, gm, hud);
    ComboPanel(root, player);
    InfoTexts(root, hud);
    Countdown(root, hud);
    // Under the touch guard, so that a pause covers them.
    if (tutorial) TutorialHud::Build(*tutorial, root);
    TouchGuard(root, hud);
    PausePanel(root, gm, hud, true, tutorial ? "pause_retry_tutorial" : "pause_retry");
    if (!tutorial) ResultPanelPart<ResultPanel>(root, hud);
    ReplayBannerPart(root);
    LoadingPanel(root, hud);

    player.comboPanel->SetActive(false);
    return hud;
}

// The speed mode's HUD: the life and score panels, no experience, skills, combo or info texts.
Hud BuildSpeedHud(SpeedModeManager& gm) {
    Hud hud;
    Canvas& canvas = Canvas::Create("HUD", kHudResolution, 0);
    hud.canvas = &canvas;
    Object* root = &canvas.object();

    LifePanel(root, hud);
    ScorePanel(root, hud);
    InvertedLayoutPlaces(root, hud);
    PauseButton(root, gm, hud);
    Countdown(root, hud);
    TouchGuard(root, hud);
    PausePanel(root, gm, hud, false);
    ResultPanelPart<SpeedResultPanel>(root, hud);
    ReplayBannerPart(root);
    LoadingPanel(root, hud);
    return hud;
}

}  // namespace

void SetUpCamera() {
    Camera::position = {0, 0};
    Camera::orthographicSize = kCameraSize;
}

namespace {

// ---- parts of the core, in creation order ----

// The ocean sphere, the surface strip of two tiles scrolling inside its disc and the night side
// over them (one sorting order, made together, so they keep this order among the other pictures
// of that order), the planet's laser, and the scene's sounds.
void BuildPlanet(CoreObjects& out, GameManagerBase& gm) {
    Object& planetObj = CreateObject("Planet");
    planetObj.tag = "Planet";
    SpriteRenderer& sphere = Sprite(planetObj, "planet_base", kPlanetOrder);
    auto& planetCollider = planetObj.Add<CircleCollider2D>(kPlanetRadius);
    auto& planetSound = planetObj.Add<AudioSource>();
    Planet& planet = planetObj.Add<Planet>();
    planet.meteoriteLayer = Physics2D::LayerBit(EnemyTemplates::kMeteoriteLayer);
    for (int i = 0; i < 2; ++i) {
        Object& tile = CreateObject("Ground" + std::to_string(i), &planetObj);
        tile.transform.localPosition = {64.f * static_cast<float>(i), 0, 0};
        SpriteRenderer& ground = Sprite(tile, "planet_surface", kPlanetOrder);
        ground.mask = &sphere;
        planet.grounds.push_back(&tile.transform);
    }
    Sprite(CreateObject("Shade", &planetObj), "planet_shade", kPlanetOrder);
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
    // The interface and effect sounds, and the game music the manager plays at the menu's volume.
    SceneAudio sound = BuildAudio(SceneMusic::Game, {{&planetSound, 1.f}});
    gm.mainBgm = sound.music;
    planet.planetLaserSfx = "planet_laser";
    planet.planetCrashSfx = "planet_crash";
    planet.rotateSpeed = 0.1f;
    out.planet = &planet;
    out.planetCollider = &planetCollider;
}

// The two weapon ends and the beam between them.
void BuildWeapons(CoreObjects& out) {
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
}

// The four quarters of the ring the weapon ends move in, drawn under `parent`.
std::array<SpriteRenderer*, 4> RingAreas(Object& parent) {
    std::array<SpriteRenderer*, 4> areas{};
    for (int i = 0; i < 4; ++i) {
        Object& area = CreateObject("Area" + std::to_string(i), &parent);
        area.transform.localRotation = 90.f * static_cast<float>(i);
        auto& r = Sprite(area, "area_quarter", kAreaOrder);
        r.color = {0.5f, 0.5f, 1, 0.56f};
        areas[static_cast<size_t>(i)] = &r;
    }
    return areas;
}

// The ring drawings and the combo bonus bursts.
void BuildPlayer(CoreObjects& out) {
    Object& playerObj = CreateObject("Player");
    Player& player = playerObj.Add<Player>();
    player.areas = RingAreas(playerObj);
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
}

// Inactive until a revive by advertisement.
void BuildStoneCleaner(CoreObjects& out) {
    Object& cleanerObj = CreateObject("StoneCleaner");
    cleanerObj.Add<CircleCollider2D>(kStoneCleanerRadius);
    out.stoneCleaner = &cleanerObj.Add<StoneCleaner>();
}

// Everything every mode's manager is given; the builder checks the whole once the mode's own
// references are in.
void WireManager(GameManagerBase& gm, const CoreObjects& out, const Hud& hud) {
    gm.planetCollider = out.planetCollider;
    gm.planet = &out.planet->object();
    gm.weapons = {out.weaponA, out.weaponB};
    gm.stoneCleaner = &out.stoneCleaner->object();
    gm.hud = hud.manager;
}

// The HUD's parts every core hands out, the letterbox on its canvas, and the shared wiring.
void FinishCore(CoreObjects& out, GameManagerBase& gm, const Hud& hud) {
    out.hud = hud.canvas;
    out.lifeRow = hud.lifeRow;
    CreateObject("LetterBox").Add<LetterBox>().mainCanvasScaler = hud.canvas;
    hud.canvas->object().Add<HudFit>();
    WireManager(gm, out, hud);
}

// The parts every mode's core has, in creation order, around the manager just made.
void BuildSharedCore(CoreObjects& out, GameManagerBase& gm) {
    BuildPlanet(out, gm);
    BuildWeapons(out);
    out.touchControl = &CreateObject("TouchControl").Add<TouchControl>();
}

}  // namespace

CoreObjects BuildCore(CoreMode mode) {
    CoreObjects out;
    SetUpCamera();
    const bool tutorial = mode == CoreMode::Tutorial;
    if (tutorial) {
        out.tutorialManager = &CreateObject("TutorialManager").Add<TutorialManager>();
        out.gameManager = out.tutorialManager;
    } else {
        out.gameManager = &CreateObject("GameManager").Add<GameManager>();
    }
    GameManager& gm = *out.gameManager;
    BuildSharedCore(out, gm);
    BuildPlayer(out);
    BuildStoneCleaner(out);

    Hud hud = BuildHud(gm, out.tutorialManager, *out.player);
    out.player->CheckSceneReferences();  // the combo panel is on the HUD
    // The tutorial's level-up panel slides from wherever the blocks stand and is handed no homes.
    if (tutorial) hud.manager.expGaugePosition = hud.manager.skillsIconPosition = nullptr;
    out.resultPanel = static_cast<ResultPanel*>(hud.result);
    // Level-up panel on the HUD, sub-weapon and third party.
    SkillBuilder::SkillObjects skills = SkillBuilder::BuildSkills(hud.skills, tutorial);
    out.levelUpPanel = skills.levelUpPanel;
    FinishCore(out, gm, hud);
    gm.subweapon = skills.subweapon;
    gm.thirdParty = skills.thirdParty;
    gm.CheckSceneReferences();
    return out;
}

CoreObjects BuildSpeedCore() {
    CoreObjects out;
    SetUpCamera();
    SpeedModeManager& gm = CreateObject("SpeedModeManager").Add<SpeedModeManager>();
    out.speedModeManager = &gm;
    BuildSharedCore(out, gm);
    // The speed player's statistics, and the ring drawn as in the original mode.
    Object& playerObj = CreateObject("SpeedPlayer");
    out.speedPlayer = &playerObj.Add<SpeedPlayer>();
    RingAreas(playerObj);
    BuildStoneCleaner(out);

    Hud hud = BuildSpeedHud(gm);
    out.speedResultPanel = static_cast<SpeedResultPanel*>(hud.result);
    FinishCore(out, gm, hud);
    gm.CheckSceneReferences();
    return out;
}

}  // namespace mw::CoreBuilder
