// Scene data of the menu scene: every widget, its place, its sprite and its localisation key, and
// the wiring of buttons and sliders to the menu controller.
#include "scenes/common/SaveBuilder.h"
#include "scenes/menu/MenuScene.h"

#include <string>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/common/BackgroundBuilder.h"
#include "scenes/common/BuildHelpers.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/MainMenu.h"
#include "game/meta/NameSetting.h"
#include "game/meta/PlayerStore.h"
#include "game/meta/SaveData.h"
#include "game/meta/SettingsSaveData.h"
#include "game/online/AdManager.h"
#include "game/online/OnlineSettings.h"
#include "game/online/ReplaySubmitter.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/LetterBox.h"
#include "scenes/menu/MenuSceneLink.h"
#include "scenes/menu/MenuWidgets.h"
#include "scenes/menu/RankingBuilder.h"
#include "scenes/menu/ShopBuilder.h"
#include "scenes/menu/SkillListBuilder.h"


namespace mw {

namespace {
using build::Rect;
using build::Stretch;
using build::AddImage;

using namespace MenuLayout;
using namespace MenuWidgets;

// ---- parts of the scene ----

void BuildBackdrop() {
    // Camera values are static and outlive a scene, so the menu sets both instead of relying on
    // what the previous scene left behind.
    Camera::position = {0, 0};
    Camera::orthographicSize = 480.f;
    // The backdrop is world art, so the camera's move per page slides it a little behind the pages.
    BackgroundBuilder::Options options;
    options.scale = 2;
    BackgroundBuilder::Build(options);
}

// The rect is first made with a fixed width and then stretched along the top edge. Once the
// anchors span the parent, the size's x is a difference from the parent's width, so it has to be
// reset to 0; leaving 1080 there would make the header 1080 wider than the canvas.
void BuildHeader(MainMenu& m, Object* root) {
    RectTransform& header = Rect("Header", root, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, kHeaderHeight});
    header.SetAnchors({0, 1}, {1, 1});
    header.SetSizeDelta({0, kHeaderHeight});
    AddImage(header, "", kPanelColor, true);
    Object* h = &header.object();

    // Widgets of the left half are anchored to the left edge and those of the right half to the
    // right edge, so a wider header opens the middle and keeps both groups in place. The badge
    // ends at 32 + 192 = 224 and the texts beside it begin at 250.
    m.scene.tierImage = &AddImage(Rect("TierImage", h, {0, 0.5f}, {0, 0.5f}, {32, 0}, {192, 192}), "tier_0");
    AddLabel(Rect("LevelLabel", h, {0, 0.5f}, {0, 0.5f}, {250, 62}, {420, 40}), "common_level", kSmall,
             TextAlign::MiddleLeft, kSoft);
    m.scene.level_tier = &AddText(Rect("Level_Tier", h, {0, 0.5f}, {0, 0.5f}, {250, 12}, {480, 56}), "1 novice", kNormal,
                            TextAlign::MiddleLeft);
    m.scene.expGauge = &Gauge(h, "ExpGauge", {0, 0.5f}, {0, 0.5f}, {250, -66}, {52, 8}, {48, 4}, "gauge_back", "gauge_fill");

    AddImage(Rect("CoinIcon", h, {1, 0.5f}, {1, 0.5f}, {-300, 52}, {72, 72}), "coin");
    m.scene.coinText = &AddText(Rect("CoinText", h, {1, 0.5f}, {1, 0.5f}, {-36, 52}, {250, 56}), "0", kNormal,
                          TextAlign::MiddleRight, kGold);
    AddImage(Rect("JewelIcon", h, {1, 0.5f}, {1, 0.5f}, {-300, -52}, {72, 72}), "jewel");
    m.scene.jewelText = &AddText(Rect("JewelText", h, {1, 0.5f}, {1, 0.5f}, {-36, -52}, {250, 56}), "0", kNormal,
                           TextAlign::MiddleRight, kSoft);

    // Reward texts of the advertisement bonus: hidden until a reward is shown.
    RectTransform& coinReward = Rect("CoinRewardText", h, {1, 0.5f}, {1, 0.5f}, {-36, 0}, {250, 40});
    // The text is stored before its object is switched off, so the controller can fill it while
    // hidden. The reward stands at 0, between the coin row at 52 and the jewel row at -52; the
    // jewel reward goes below its row at -100.
    m.scene.coinRewardText = &AddText(coinReward, "+0", kSmall, TextAlign::MiddleRight, kGold);
    coinReward.object().SetActive(false);
    RectTransform& jewelReward = Rect("JewelRewardText", h, {1, 0.5f}, {1, 0.5f}, {-36, -100}, {250, 40});
    m.scene.jewelRewardText = &AddText(jewelReward, "+0", kSmall, TextAlign::MiddleRight, kSoft);
    jewelReward.object().SetActive(false);
}

// Builds one tab per page. A tab's index is the page number given to MenuToMenu, so icons, keys
// and menuPanels have to follow the same order: play, shop, records, settings. The two arrays hold
// four entries, which kPageCount must not exceed.
void BuildTabBar(MainMenu& m, Object* root) {
    RectTransform& bar = Rect("MenuBar", root, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, kTabBarHeight});
    bar.SetAnchors({0, 0}, {1, 0});
    bar.SetSizeDelta({0, kTabBarHeight});
    AddImage(bar, "", kPanelColor, true);
    const char* icons[] = {"tab_play", "tab_shop", "tab_rank", "tab_settings"};
    const char* keys[] = {"menu_tab_play", "menu_tab_shop", "menu_tab_records", "menu_tab_settings"};
    for (int i = 0; i < MainMenu::kPageCount; ++i) {
        // Tabs are anchored at the centres of four equal quarters: 0.125, 0.375, 0.625 and 0.875
        // of the bar's width. On a bar 1080 wide a quarter is 270, so tabs of 250 stand 20 apart.
        const float x = 0.125f + 0.25f * static_cast<float>(i);
        // The first tab begins raised and, further down, with its lit icon, which makes the play
        // page the selected one at the start.
        const float y = 16 + (i == 0 ? kTabRaise : 0);
        RectTransform& tab = Rect("MenuBar" + std::to_string(i), &bar.object(), {x, 0}, {0.5f, 0}, {0, y}, {250, 180});
        AddImage(tab, "", Color::Clear(), true);
        // The index is copied, since the loop variable is gone when a press comes. The controller
        // is held as a plain pointer, here and in the other listeners of this scene, so it has to
        // live as long as the widgets do.
        tab.object().Add<Button>().onClick.AddListener([mm = &m, i] { mm->MenuToMenu(i); });
        const std::string icon = icons[i];
        m.scene.activeMenuBarIcons[i] = icon + "_on";
        m.scene.inactiveMenuBarIcons[i] = icon + "_off";
        m.scene.menuBarsImage[i] = &AddImage(Rect("Icon", &tab.object(), {0.5f, 1}, {0.5f, 1}, {0, 0}, {120, 120}),
                                       i == 0 ? m.scene.activeMenuBarIcons[i] : m.scene.inactiveMenuBarIcons[i]);
        AddLabel(Rect("Label", &tab.object(), {0.5f, 0}, {0.5f, 0}, {0, 4}, {250, 40}), keys[i], kSmall);
        m.scene.menuBars[i] = &tab;
    }
}

// Shrinks a full-canvas rect by both bars and shifts its centre by half their difference. With a
// header of 240 and a bar of 200, for example, the page loses 440 in height and its centre moves
// down 20, so its top is 240 below the canvas top and its bottom 200 above the canvas bottom. The
// pages are created on the same spot; this function does not spread them out.
RectTransform& Page(Object* root, const std::string& name) {
    // Between the header and the tab bar.
    return Stretch(name, root, {0, -(kHeaderHeight + kTabBarHeight)}, {0, (kTabBarHeight - kHeaderHeight) / 2});
}

// A mode card with its scrolling strip of ground: two 64-unit tiles that wrap at 128.
Object* ModeCard(MainMenu& m, Object* page, const std::string& name, float y, const std::string& tile, Color groundColor,
                 GameMode mode, Transform*& groundA, Transform*& groundB) {
    const std::string titleKey(ModeOf(mode).nameKey);
    const int scene = ModeOf(mode).scene;
    RectTransform& card = Rect(name, page, {0.5f, 1}, {0.5f, 1}, {0, y}, {960, 520});
    AddImage(card, "", kCardColor, true);
    RectTransform& strip = Rect("Ground", &card.object(), {0.5f, 1}, {0, 0.5f}, {-448, -132}, {64, 16});
    strip.transform().localScale = {14, 14, 1};
    strip.object().Add<RectMask>();
    AddImage(strip, "", groundColor);
    for (int i = 0; i < 2; ++i) {
        RectTransform& piece = Rect(i == 0 ? "GroundA" : "GroundB", &strip.object(), {0, 0.5f}, {0, 0.5f},
                                    {64.f * static_cast<float>(i), 0}, {64, 40});
        AddImage(piece, tile);
        (i == 0 ? groundA : groundB) = &piece.transform();
    }
    AddLabel(Rect("Title", &card.object(), {0.5f, 1}, {0.5f, 0.5f}, {0, -290}, {900, 72}), titleKey, kLarge);
    AddButton(&card.object(), "StartButton", {0, -160}, {420, 110}, "button_gold", "menu_start",
              [mm = &m, scene] { mm->GameStart(scene); });
    return &card.object();
}

void BuildPlayPage(MainMenu& m, Object* root) {
    RectTransform& page = Page(root, "PlayPage");
    Object* p = &page.object();
    ModeCard(m, p, "OriginalMode", -40, "planet_surface", {0.16f, 0.36f, 0.78f, 1}, GameMode::Original, m.scene.originalModeGroundA,
             m.scene.originalModeGroundB);
    ModeCard(m, p, "SpeedMode", -600, "planet_speed_surface", {0.30f, 0.16f, 0.10f, 1}, GameMode::Speed, m.scene.speedModeGroundA,
             m.scene.speedModeGroundB);
    RectTransform& row = Rect("MoreButtons", p, {0.5f, 0}, {0.5f, 0}, {0, 60}, {960, 320});
    Object* r = &row.object();
    AddButton(r, "TutorialButton", {-245, 80}, {470, 110}, "button", "menu_mode_tutorial",
              [mm = &m] { mm->GameStart(MainMenu::kTutorialScene); });
    AddButton(r, "ClassGuideButton", {245, 80}, {470, 110}, "button", "menu_class_guide",
              [mm = &m] { mm->ClassGuideOpen(); });
    AddButton(r, "DailyButton", {-245, -60}, {470, 110}, "button_gold", "menu_daily",
              [mm = &m] { mm->DailyStart(); });
    AddButton(r, "SkillListButton", {245, -60}, {470, 110}, "button", "menu_skill_list",
              [mm = &m] { mm->OpenSkillDescription(); });
    m.scene.menuPanels[0] = &page;
}

// The shop's content is built elsewhere; this function supplies the page and registers it under
// index 1, the shop tab's number.
void BuildShopPage(MainMenu& m, Object* root) {
    RectTransform& page = Page(root, "ShopPage");
    ShopBuilder::BuildShopPage(m, page);
    m.scene.menuPanels[1] = &page;
}

// Three rows of 130 starting at 105 end at 495, inside the card's height of 520. Changing either
// value or the number of rows has to keep that sum within the card.
constexpr float kRankRowsTop = 105;  // below a records card's top
constexpr float kRankRowHeight = 130;

void BuildRecordsPage(MainMenu& m, Object* root) {
    RectTransform& page = Page(root, "RecordsPage");
    Object* p = &page.object();
    AddLabel(Rect("Title", p, {0.5f, 1}, {0.5f, 1}, {0, -40}, {960, 80}), "records_title", kLarge);
    const char* modeKeys[] = {"records_original", "records_speed"};
    for (int mode = 0; mode < 2; ++mode) {
        RectTransform& card = Rect(mode == 0 ? "Original" : "Speed", p, {0.5f, 1}, {0.5f, 1},
                                   {0, -160.f - 560.f * static_cast<float>(mode)}, {960, 520});
        AddImage(card, "", kCardColor);
        AddLabel(Rect("Title", &card.object(), {0.5f, 1}, {0.5f, 1}, {0, -24}, {900, 64}), modeKeys[mode], kNormal,
                 TextAlign::MiddleCenter, kGold);
        // The best three under the title, one row each.
        RectTransform& ranks =
            Rect("Ranks", &card.object(), {0.5f, 1}, {0.5f, 1}, {0, -kRankRowsTop}, {960, 3 * kRankRowHeight});
        ranks.object().Add<VerticalLayoutGroup>();
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            RectTransform& row = Rect("Row" + n, &ranks.object(), {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {960, kRankRowHeight});
            AddLabel(Rect("Rank" + n, &row.object(), {0, 0.5f}, {0, 0.5f}, {60, 0}, {300, 56}), "records_rank_" + n,
                     kNormal, TextAlign::MiddleLeft, kSoft);
            Text& score = AddText(Rect("Score" + n, &row.object(), {1, 0.5f}, {1, 0.5f}, {-280, 0}, {320, 56}), "0",
                                  kNormal, TextAlign::MiddleRight);
            (mode == 0 ? m.scene.leaderBoardOriginalRankings : m.scene.leaderBoardSpeedRankings)[i] = &score;
            // At the row's end, shown when the record has a replay.
            Button& watch = AddButton(&row.object(), "WatchButton" + n, {340, 0}, {200, 96}, "button", "records_watch",
                                      [mm = &m, mode, i] { mm->WatchReplay(mode == 0 ? GameMode::Original : GameMode::Speed, i); });
            (mode == 0 ? m.scene.originalWatchButtons : m.scene.speedWatchButtons)[i] = &watch.object();
        }
    }
    Button& world = AddButton(p, "WorldRankingButton", {0, -560}, {720, 110}, "button", "records_world_ranking",
                              [mm = &m] { mm->OpenOnlineLeaderBoardMainPanel(); });
    AddImage(Rect("Icon", &world.object(), {0, 0.5f}, {0, 0.5f}, {24, 0}, {72, 72}), "icon_trophy");
    m.scene.menuPanels[2] = &page;
}

// ---- settings page ----

// The settings are stacked by the card, one block each, so a new setting is one more block.
constexpr float kSettingsPadding = 54;   // above the first block
// Check the sum when adding a block: padding 54, three two-line blocks of 188, the switch's 112,
// the apply button's 110 and four gaps of 52 make 1048, which fits the card's 1120 with 72 to
// spare.
constexpr float kSettingsSpacing = 52;   // between blocks
constexpr float kLineHeight = 72;        // a label line: its icon's height
constexpr float kControlCentre = 42;     // a control line's centre above its block's bottom
// The label's centre is 36 below the top and the control's 42 above the bottom, so 188 - 36 - 42
// gives the 110 between them. Changing the line height or the control centre changes that
// distance.
constexpr float kTwoLineBlock = 188;     // a label line and a control line, 110 between their centres

// A block states its height and leaves its position at zero, because the card's layout group
// stacks the blocks in the order they are created.
Object* SettingBlock(Object* card, const std::string& name, float height) {
    return &Rect(name, card, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {960, height}).object();
}

// The icon and the label of a setting, on the block's first line (or centred on a one-line block).
void LabelLine(Object* block, const std::string& name, const std::string& icon, const std::string& key, bool top = true) {
    const Vec2 anchor{0, top ? 1.f : 0.5f};
    const float y = top ? -kLineHeight / 2 : 0;
    if (!icon.empty()) AddImage(Rect(name + "Icon", block, anchor, {0, 0.5f}, {40, y}, {72, 72}), icon);
    AddLabel(Rect(name + "Label", block, anchor, {0, 0.5f}, {130, y}, {600, 56}), key, kNormal, TextAlign::MiddleLeft);
}

// A control centred on the block's second line.
RectTransform& ControlLine(Object* block, const std::string& name, float x, Vec2 size) {
    // Anchored to the block's bottom, so the control keeps its distance from that edge whatever
    // the block's height; x counts from the block's middle.
    return Rect(name, block, {0.5f, 0}, {0.5f, 0.5f}, {x, kControlCentre}, size);
}

// Turns a plain rect into a slider from 0 to 1 with a fill and a knob. The knob sits in an area of
// its own as large as the track, and at 84 it is taller than the 48-high track. Callers attach
// their listener after this returns, so setting the range here cannot trigger it. No starting
// value is set.
Slider& VolumeSlider(RectTransform& track) {
    AddImage(track, "slider_track", Color::White(), true);
    auto& slider = track.object().Add<Slider>();
    RectTransform& fill = Stretch("Fill", &track.object());
    fill.SetAnchors({0, 0}, {1, 1});
    AddImage(fill, "slider_fill");
    RectTransform& handleArea = Stretch("HandleArea", &track.object());
    RectTransform& handle = Centered("Handle", &handleArea.object(), {0, 0}, {84, 84});
    AddImage(handle, "slider_knob", Color::White(), true);
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.minValue = 0;
    slider.maxValue = 1;
    return slider;
}

// The display name: its label, the field with the bytes used at its end, and the rule's verdict
// on the line under it.
constexpr float kNameBlock = 220;
void NameBlock(Object* card) {
    Object* block = SettingBlock(card, "Name", kNameBlock);
    LabelLine(block, "Name", "", "settings_name");
    RectTransform& box = Rect("NameField", block, {0.5f, 0}, {0.5f, 0.5f}, {0, 98}, {880, 88});
    AddImage(box, "", {0.05f, 0.04f, 0.14f, 1.f}, true);
    auto& field = box.object().Add<TextField>();
    field.textComponent = &AddText(Rect("Text", &box.object(), {0, 0.5f}, {0, 0.5f}, {24, 0}, {700, 64}), "", kNormal,
                                   TextAlign::MiddleLeft);
    auto& setting = block->Add<NameSetting>();
    setting.field = &field;
    setting.count = &AddText(Rect("Count", &box.object(), {1, 0.5f}, {1, 0.5f}, {-20, 0}, {120, 48}), "", kSmall,
                             TextAlign::MiddleRight, kSoft);
    setting.reason = &AddLabel(Rect("Reason", block, {0.5f, 0}, {0.5f, 0.5f}, {0, 22}, {880, 40}), "settings_name_hint",
                               kSmall, TextAlign::MiddleLeft, kSoft);
}

// A one-line setting with a switch at the end of its line; returns the switch's check mark.
template <class Fn>
Object* SwitchBlock(Object* card, const std::string& name, const std::string& icon, const std::string& key, Fn onClick) {
    Object* block = SettingBlock(card, name, 112);
    LabelLine(block, name, icon, key, false);
    RectTransform& toggle = Rect(name + "Toggle", block, {1, 0.5f}, {1, 0.5f}, {-60, 0}, {112, 112});
    AddImage(toggle, "toggle_off", Color::White(), true);
    toggle.object().Add<Button>().onClick.AddListener(onClick);
    RectTransform& check = Stretch("Check", &toggle.object());
    AddImage(check, "toggle_on");
    return &check.object();
}

void BuildSettingsPage(MainMenu& m, Object* root) {
    RectTransform& page = Page(root, "SettingsPage");
    Object* p = &page.object();
    AddLabel(Rect("Title", p, {0.5f, 1}, {0.5f, 1}, {0, -40}, {960, 80}), "settings_title", kLarge);
    // Tall enough for every block with the Apply button shown, and short of the tab bar.
    RectTransform& card = Rect("Rows", p, {0.5f, 1}, {0.5f, 1}, {0, -160}, {960, 1504});
    AddImage(card, "", kCardColor);
    auto& stack = card.object().Add<VerticalLayoutGroup>();
    stack.paddingTop = kSettingsPadding;
    stack.spacing = kSettingsSpacing;
    Object* c = &card.object();

    Object* bgm = SettingBlock(c, "Bgm", kTwoLineBlock);
    LabelLine(bgm, "Bgm", "icon_music", "settings_bgm");
    m.scene.bgmSlider = &VolumeSlider(ControlLine(bgm, "BgmSlider", 0, {560, 48}));
    m.scene.bgmSlider->onValueChanged.AddListener([mm = &m](float) { mm->BgmSettings(); });

    Object* sfx = SettingBlock(c, "Sfx", kTwoLineBlock);
    LabelLine(sfx, "Sfx", "icon_sound", "settings_sfx");
    m.scene.sfxSlider = &VolumeSlider(ControlLine(sfx, "SfxSlider", 0, {560, 48}));
    m.scene.sfxSlider->onValueChanged.AddListener([mm = &m](float) { mm->SfxSettings(); });

    // The switches sit at the end of their label's line.
    m.scene.uiNegativeToggle =
        SwitchBlock(c, "UINegative", "icon_mirror", "settings_ui_negative", [mm = &m] { mm->UINegativeSettings(); });
    // The camera's shake at hits and explosions, on or off.
    m.scene.screenShakeToggle =
        SwitchBlock(c, "ScreenShake", "", "settings_screen_shake", [mm = &m] { mm->ScreenShakeSettings(); });

    NameBlock(c);

    Object* language = SettingBlock(c, "Language", kTwoLineBlock);
    LabelLine(language, "Language", "icon_language", "settings_language");
    AddIconButton(ControlLine(language, "LanguageLeft", -260, {96, 96}), "icon_arrow_left",
                  [mm = &m] { mm->LanguageChangeLeft(); });
    m.scene.languageValue = &AddText(ControlLine(language, "LanguageValue", 0, {400, 64}), "");
    AddIconButton(ControlLine(language, "LanguageRight", 260, {96, 96}), "icon_arrow_right",
                  [mm = &m] { mm->LanguageChangeRight(); });

    // Shown after an arrow press; last, so hiding it moves nothing.
    Button& apply = AddButton(c, "ApplyButton", {0, 0}, {420, 110}, "button_gold", "settings_apply",
                              [mm = &m] { mm->LanguageChangeApply(); });
    m.scene.applyButton = &apply.object();
    apply.object().SetActive(false);
    m.scene.menuPanels[3] = &page;
}

// The class name above ends at 390 + 72 = 462, so the rows begin 34 below it. Three rows of 280
// then end at 1336.
constexpr float kGuideRowsTop = 496;  // below the guide's top
constexpr float kGuideRowHeight = 280;

// A rect spanning its parent's width, keeping its height.
RectTransform& FullWidth(RectTransform& r) {
    // The height is read before the anchors change and written back afterwards, with 0 as the
    // width's difference from the parent. This holds for rects whose two vertical anchors are
    // equal, since only then is the size's y the real height; both uses below have them at 1.
    const float h = r.sizeDelta().y;
    r.SetAnchors({0, r.anchorMin().y}, {1, r.anchorMax().y});
    r.SetSizeDelta({0, h});
    return r;
}

void BuildClassGuide(MainMenu& m, Object* root) {
    RectTransform& panel = Page(root, "ClassGuidePanel");
    AddImage(panel, "", {0.05f, 0.04f, 0.14f, 1.f}, true);  // opaque: the page under it must not show
    Object* p = &panel.object();
    AddLabel(Rect("Title", p, {0.5f, 1}, {0.5f, 1}, {0, -40}, {960, 80}), "classguide_title", kLarge);
    AddLabel(Rect("Next", p, {0.5f, 1}, {0.5f, 1}, {0, -130}, {960, 48}), "classguide_next", kSmall,
             TextAlign::MiddleCenter, kSoft);
    m.scene.classGuideClassImage = &AddImage(Rect("ClassImage", p, {0.5f, 1}, {0.5f, 1}, {0, -180}, {192, 192}), "tier_1");
    m.scene.classGuideClassText =
        &AddText(Rect("ClassText", p, {0.5f, 1}, {0.5f, 1}, {0, -390}, {960, 72}), "intermediate", kLarge,
                 TextAlign::MiddleCenter, kGold);

    const char* keys[] = {"classguide_level", "classguide_original_best", "classguide_speed_best"};
    RectTransform** gauges[] = {&m.scene.classGuideLvGauge, &m.scene.classGuideOmGauge, &m.scene.classGuideSmGauge};
    RectTransform** arrows[] = {&m.scene.classGuideLvArrow, &m.scene.classGuideOmArrow, &m.scene.classGuideSmArrow};
    Text** maxes[] = {&m.scene.classGuideMaxLv, &m.scene.classGuideMaxOm, &m.scene.classGuideMaxSm};
    Text** currents[] = {&m.scene.classGuideCurrentLv, &m.scene.classGuideCurrentOm, &m.scene.classGuideCurrentSm};
    // The three requirements, one row each: the label, then the gauge with its arrow and the
    // threshold on the line below.
    RectTransform& rows =
        FullWidth(Rect("Requirements", p, {0.5f, 1}, {0.5f, 1}, {0, -kGuideRowsTop}, {1080, 3 * kGuideRowHeight}));
    rows.object().Add<VerticalLayoutGroup>();
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        Object* row =
            &FullWidth(Rect("Row" + n, &rows.object(), {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {1080, kGuideRowHeight})).object();
        AddLabel(Rect("Label" + n, row, {0, 1}, {0, 0.5f}, {60, -24}, {900, 48}), keys[i], kSmall,
                 TextAlign::MiddleLeft, kSoft);
        RectTransform* frame = nullptr;
        *gauges[i] = &Gauge(row, "Gauge" + n, {0.5f, 1}, {0.5f, 0.5f}, {-60, -94}, {104, 10}, {100, 6},
                            "loading_gauge_back", "loading_gauge_fill", &frame);
        *maxes[i] = &AddText(Rect("Max" + n, row, {1, 1}, {1, 0.5f}, {-40, -94}, {200, 56}), "0", kNormal,
                             TextAlign::MiddleRight, kGold);
        // The arrow marks the current value under the gauge: anchored from -50 to 50, 20 units down.
        RectTransform& arrow = Rect("Arrow", &frame->object(), {0.5f, 0.5f}, {0.5f, 0}, {-50, -20}, {10, 10});
        AddImage(arrow, "icon_arrow_up");
        *currents[i] = &AddText(Rect("Current", &arrow.object(), {0.5f, 0}, {0.5f, 1}, {0, 0}, {60, 8}), "0",
                                kSmall / kGaugeScale);
        *arrows[i] = &arrow;
    }
    AddButton(p, "CloseButton", {0, -700}, {420, 110}, "button", "common_close", [mm = &m] { mm->ClassGuideClose(); });
    m.scene.classGuidePanel = &panel;

    // The random boxes' sliding panel waits beside the screen like the guide.
    m.scene.randomBoxPanel = &Page(root, "RandomBoxPanel");
    ShopBuilder::BuildRandomBoxPanel(m, *m.scene.randomBoxPanel);
}

// PopUp yields two objects: the window it returns, which takes the content, and the outer panel
// written into the last argument. The controller gets the outer one, so that showing or hiding it
// covers the window and what surrounds it.
void BuildTutorialPrompt(MainMenu& m, Object* root) {
    Object* panel = nullptr;
    RectTransform& w = PopUp(root, "TutorialMessagePanel", {920, 760}, panel);
    Object* o = &w.object();
    AddLabel(Rect("Title", o, {0.5f, 1}, {0.5f, 1}, {0, -40}, {860, 72}), "menu_tutorial_prompt_title", kLarge,
             TextAlign::MiddleCenter, kGold);
    AddLabel(Rect("Message", o, {0.5f, 1}, {0.5f, 1}, {0, -150}, {820, 240}), "menu_tutorial_prompt_message", kNormal);
    AddButton(o, "TutorialYes", {0, -130}, {640, 110}, "button_gold", "menu_tutorial_prompt_yes",
              [mm = &m] { mm->OpenTutorialScene(); });
    AddButton(o, "TutorialNo", {0, -270}, {640, 110}, "button", "menu_tutorial_prompt_no",
              [mm = &m] { mm->CloseTutorialMessage(); });
    m.scene.tutorialMessagePanel = panel;
}

void BuildErrorPopUp(MainMenu& m, Object* root) {
    Object* panel = nullptr;
    RectTransform& w = PopUp(root, "ErrorMessagePanel", {920, 560}, panel);
    Object* o = &w.object();
    RectTransform& text = Rect("ErrorMessageText", o, {0.5f, 1}, {0.5f, 1}, {0, -50}, {820, 300});
    // The localiser and the text are two components of one object. Get finds the text because
    // AddLabel has just put it there, so these two lines cannot be swapped. The controller keeps
    // both, one for the key and one for the text itself.
    m.scene.errorMessageTextLocalizer = &AddLabel(text, "network_error", kNormal);
    m.scene.errorMessageText = text.object().Get<Text>();
    Button& close = AddButton(o, "ErrorMessageButton", {0, -170}, {420, 110}, "button", "common_close",
                              [mm = &m] { mm->ErrorMessageOff(); });
    m.scene.errorMessageButton = &close.object();
    m.scene.errorMessagePanel = panel;
}

void BuildLoadingPanel(MainMenu& m, Object* root) {
    // Stretched over the whole canvas, unlike a page, and fully opaque, so it also covers the
    // header and the tab bar.
    RectTransform& panel = Stretch("LoadingPanel", root);
    AddImage(panel, "", {0.01f, 0.01f, 0.04f, 1}, true);
    Object* p = &panel.object();
    AddImage(Centered("Emblem", p, {0, 300}, {192, 192}), "loading_emblem");
    AddLabel(Centered("LoadingLabel", p, {0, 120}, {900, 72}), "loading_label", kLarge);
    m.scene.loadingGauge = &Gauge(p, "LoadingGauge", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {104, 10}, {100, 6},
                            "loading_gauge_back", "loading_gauge_fill");
    m.scene.loadingText = &AddText(Centered("LoadingText", p, {0, -100}, {600, 56}), "0%", kNormal);
    m.scene.loadingTip = &AddLabel(Centered("LoadingTip", p, {0, -320}, {900, 240}), "loading_tip_1", kNormal,
                             TextAlign::MiddleCenter, kSoft);
    m.scene.loadingPanel = p;
}

// The shop's two advertisement buttons (hidden when the shop is built) call the ads flow.
void BindAdButtons(MainMenu& m) {
    // Dereferences both button objects at once, so it has to run after the shop code that sets
    // them. The listeners look the ads manager up at the moment of the press and capture nothing;
    // a press without a manager does nothing.
    m.scene.adBonusButton->Add<Button>().onClick.AddListener([] {
        if (AdManager::instance) AdManager::instance->PlayShopRewardedVideoAd();
    });
    m.scene.adPremiumBoxButton->Add<Button>().onClick.AddListener([] {
        if (AdManager::instance) AdManager::instance->PlayPremiumBoxRewardedVideoAd();
    });
}

}  // namespace

void BuildMenuScene() {
    // A fresh store replaces the records of an earlier visit; the save managers load both files
    // into it, so the menu shows what is on disk (unless a save failed: then the store is newer
    // and is kept). The controller of an earlier visit goes.
    PlayerStore& store = PlayerStore::Reload();
    store.os = Device::PlatformName();
    // The display name comes with the deployment's online settings when there are any.
    if (const auto& online = OnlineSettings::Current()) store.id = online->id;
    if (MainMenu::instance) MainMenu::instance->object().Destroy();

    // 1. The menu controller, on the store.
    Object& menuObj = CreateObject("MainMenu");
    MainMenu& m = menuObj.Add<MainMenu>();

    // 2. The save managers, and the notice that tells the player when saving fails.
    BuildSaveManagers();

    // 3. The localisation system takes the loaded language.
    CreateObject("LocalizationSystem").Add<LocalizationSystem>();
    CreateObject("FontFix").Add<FontFix>();

    Object& audio = CreateObject("AudioManager");
    audio.Add<AudioSource>();
    audio.Add<AudioManager>();

    // The ads flow lives for the whole app from the first menu on; nothing starts its SDK.
    if (!AdManager::instance) CreateObject("AdManager").Add<AdManager>();
    // Replays that did not reach their board are sent again at each menu visit.
    ReplaySubmitter::Ensure().MenuVisit();

    BuildBackdrop();

    Canvas& canvas = Canvas::Create("MenuCanvas", {1080, 2160}, 0);
    Object* root = &canvas.object();
    m.scene.menuScene = root;
    root->Add<MenuSceneLink>(&m);
    auto& music = root->Add<AudioSource>("music_menu");
    music.loop = true;
    m.scene.mainBgm = &music;

    CreateObject("LetterBox").Add<LetterBox>().mainCanvasScaler = &canvas;

    // Pages first, then what lies over them.
    BuildPlayPage(m, root);
    BuildShopPage(m, root);
    BuildRecordsPage(m, root);
    BuildSettingsPage(m, root);
    BuildClassGuide(m, root);
    BuildHeader(m, root);
    BuildTabBar(m, root);
    RankingBuilder::Build(m, root);
    BuildTutorialPrompt(m, root);
    SkillListBuilder::Build(m, root);
    ShopBuilder::BuildConfirmPopUp(m, root);
    BindAdButtons(m);
    BuildErrorPopUp(m, root);
    BuildLoadingPanel(m, root);

    // The backdrop slides a little with each page, never so far that its edge comes into view:
    // it is 640 units wide, and the widest play area (9:16) shows 270 units either side.
    m.scene.movingPoints = {Vec2{0, 0}, Vec2{16, 0}, Vec2{32, 0}, Vec2{48, 0}};
    m.CheckSceneReferences();
}

}  // namespace mw
