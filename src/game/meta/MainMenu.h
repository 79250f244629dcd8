// The menu scene's controller: the four pages, the pop-ups, the shop page and the loading screen.
// The player's progress and settings live in the app's PlayerStore; the controller holds it and
// shows it. The widgets and the menu's behaviour (watches, page moves, flashes) end with the scene.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Wiring.h"
#include "game/localisation/Language.h"
#include "game/modes/GameModes.h"
#include "game/meta/PlayerStore.h"
#include "game/meta/ShopRules.h"

namespace mw {

class AudioSource;
class Image;
class Item;
class Object;
class RectTransform;
class SfxManager;
class Slider;
class Text;
class TextLocalizerUI;
class Transform;

class MainMenu : public Component, public Singleton<MainMenu> {
public:
    static constexpr int32_t kTopTier = PlayerStore::kTopTier;
    static constexpr int32_t kTierCount = PlayerStore::kTierCount;
    static constexpr int kPageCount = 4;
    static constexpr int kSettingsPage = 3;
    static constexpr auto levelCondition = PlayerStore::levelCondition;
    static constexpr auto omCondition = PlayerStore::omCondition;
    static constexpr auto smCondition = PlayerStore::smCondition;
    // Seconds (scaled) of a page move.
    static constexpr float movingTime = 0.3f;
    // The scene index a game start or a language change goes to.
    static constexpr int kMenuScene = kMenuSceneIndex;
    static constexpr int kTutorialScene = ModeOf(GameMode::Tutorial).scene;

    // The app's store this menu shows and changes: the current one, or a new one when none is
    // open (a menu made on its own, as tests do). The menu builder opens a fresh one first.
    MainMenu() : store(PlayerStore::Ensure()) {}

    // ---- the store's records, under the names the menu's code uses ----
    PlayerStore& store;
    SaveClass& progress = store.progress;
    SettingsSaveClass& settings = store.settings;
    // The design's name for the chosen language (0 English, 1 Japanese, 2 Korean).
    int32_t& currentLanguage = store.settings.language;
    ExtraSettings& extraSettings = store.extraSettings;
    std::string& id = store.id;
    std::string& os = store.os;
    int32_t maxExp = 100;        // level × 100, worked out on the first frame

    // ---- shop and random boxes ----
    // Prices, odds and what a purchase changes are ShopRules'; the page shows them.
    static constexpr int kRarityCount = ShopRules::kRarityCount;
    // Height of one shop entry in the list's content units; the content is N entries + 2.
    static constexpr float kShopEntryHeight = 51.f;
    // Item tables (designer data), indexed by item id; weapon i and effect i share rarity[i].
    std::vector<int32_t> rarity;
    std::vector<std::string> weaponName;   // plain names, shown until the localised one is applied
    std::vector<std::string> effectName;
    std::vector<std::string> weaponAnims;  // preview animations (sprite names)
    std::vector<std::string> effectAnims;
    std::array<std::string, kRarityCount> slotImages{};  // rarity frames
    std::array<std::string, 2> goodsSprites{};            // currency icons: 0 coin, 1 jewel
    // The purchase waiting for its confirmation: the kind (true for a weapon) and the item id.
    bool confirmType = true;
    int32_t confirmIndex = 0;

    // Music and effects volume, 0..1.
    float BgmVolume() const { return store.BgmVolume(); }
    float SfxVolume() const { return store.SfxVolume(); }
    // Sets a volume through its slider while the settings page is there (so the slider's handler
    // runs), else the kept value only. The settings loader uses these.
    void SetBgmVolume(float v);
    void SetSfxVolume(float v);

    // ---- what dies with the menu scene: set by its builder, checked by CheckSceneReferences when
    //      the scene is built, forgotten in one statement (OnMenuSceneUnloaded). Every pointer is
    //      required unless it says "optional". ----
    struct SceneRefs {
        Object* menuScene = nullptr;  // owns the menu's sequences, watches and tweens: they end with the scene
        Image* tierImage = nullptr;
        Text* level_tier = nullptr;
        RectTransform* expGauge = nullptr;  // anchored x from -48 (empty) to 0 (full)
        Text* coinText = nullptr;
        Text* jewelText = nullptr;
        Text* coinRewardText = nullptr;
        Text* jewelRewardText = nullptr;
        std::array<Vec2, kPageCount> movingPoints{};  // camera position per page, world units
        std::array<RectTransform*, kPageCount> menuPanels{};
        std::array<RectTransform*, kPageCount> menuBars{};
        std::array<Image*, kPageCount> menuBarsImage{};
        std::array<std::string, kPageCount> activeMenuBarIcons{};
        std::array<std::string, kPageCount> inactiveMenuBarIcons{};
        RectTransform* randomBoxPanel = nullptr;
        RectTransform* classGuidePanel = nullptr;
        std::array<Text*, 3> leaderBoardOriginalRankings{};
        std::array<Text*, 3> leaderBoardSpeedRankings{};
        // Each record row's "watch" button, shown when the record has a replay.
        std::array<Object*, 3> originalWatchButtons{};
        std::array<Object*, 3> speedWatchButtons{};
        Image* classGuideClassImage = nullptr;
        Text* classGuideClassText = nullptr;
        RectTransform* classGuideLvGauge = nullptr;  // anchored x from -100 (empty) to 0 (full)
        RectTransform* classGuideOmGauge = nullptr;
        RectTransform* classGuideSmGauge = nullptr;
        Text* classGuideMaxLv = nullptr;
        Text* classGuideMaxOm = nullptr;
        Text* classGuideMaxSm = nullptr;
        RectTransform* classGuideLvArrow = nullptr;  // anchored x from -50 to 50, y -20
        RectTransform* classGuideOmArrow = nullptr;
        RectTransform* classGuideSmArrow = nullptr;
        Text* classGuideCurrentLv = nullptr;
        Text* classGuideCurrentOm = nullptr;
        Text* classGuideCurrentSm = nullptr;
        Object* errorMessagePanel = nullptr;
        Text* errorMessageText = nullptr;
        TextLocalizerUI* errorMessageTextLocalizer = nullptr;
        Object* errorMessageButton = nullptr;
        Object* loadingPanel = nullptr;
        RectTransform* loadingGauge = nullptr;  // anchored x from -100 to 0
        Text* loadingText = nullptr;
        TextLocalizerUI* loadingTip = nullptr;
        Object* tutorialMessagePanel = nullptr;
        Transform* originalModeGroundA = nullptr;
        Transform* originalModeGroundB = nullptr;
        Transform* speedModeGroundA = nullptr;
        Transform* speedModeGroundB = nullptr;
        // The selected language's own name, from the table of languages.
        Text* languageValue = nullptr;
        Object* applyButton = nullptr;
        Object* adBonusButton = nullptr;
        Object* adPremiumBoxButton = nullptr;
        Object* onlineLeaderBoardPanel = nullptr;
        Object* skillDescriptionPanel = nullptr;   // optional: without one its button does nothing
        AudioSource* mainBgm = nullptr;
        SfxManager* sfxManager = nullptr;  // optional: without one the app's AudioManager takes the volume
        Object* uiNegativeToggle = nullptr;  // the layout toggle's check mark
        Object* screenShakeToggle = nullptr;  // the screen-shake toggle's check mark
        // The settings page's volume sliders. The settings loader sets the volumes through them, so
        // they are looked at on their own: a store whose page is gone keeps the values.
        Slider* bgmSlider = nullptr;
        Slider* sfxSlider = nullptr;
        RectTransform* contentSize = nullptr;  // the shop lists' scrolling content
        std::vector<Item*> weaponList;         // shop entries in id order, filled on the first frame
        std::vector<Item*> effectList;
        Object* confirmMessagePanel = nullptr;
        Image* priceTypeImage = nullptr;
        Text* confirmPriceText = nullptr;
        TextLocalizerUI* confirmItemName = nullptr;  // the name of the item the pop-up asks about
    };
    SceneRefs scene;

    // The builder's last step: every required reference of `scene` is there (see engine/Wiring.h).
    // Test scenes that leave parts out on purpose pass StandIn.
    void CheckSceneReferences(Wiring::OnMissing onMissing = Wiring::Default());
    // The menu scene is there (a store created without it, or one that outlived it, shows nothing).
    bool HasScene() const { return scene.menuScene != nullptr; }

    // ---- bound to buttons and sliders ----
    void MenuToMenu(int num);
    void GameStart(int sceneIndex);
    // The daily challenge: asks the daily board for the day's seed, then starts the original mode on it.
    void DailyStart();
    void OpenTutorialScene();
    void CloseTutorialMessage();
    void LanguageChangeLeft();
    void LanguageChangeRight();
    void LanguageChangeApply();
    void BgmSettings();
    void SfxSettings();
    void UINegativeSettings();
    void ScreenShakeSettings();
    void ClassGuideOpen();
    void ClassGuideClose();
    // After the play area changed size: the pages, the box panel and the class guide go back to
    // the shown place or the waiting place of the new size, each where it was. False while a page
    // is sliding (call again when it has stopped).
    bool Refit();
    void OpenOnlineLeaderBoardMainPanel();
    void CloseOnlineLeaderBoardMainPanel();
    void OpenSkillDescription();
    void CloseSkillDescription();
    void ErrorMessageOff();
    // Watches the replay of record `rank` (0 best) of the original (false) or the speed mode
    // (true): the game's scene loads behind the loading panel as for a game.
    void WatchReplay(GameMode mode, int rank);
    // A replay downloaded from a world ranking (already read and found to be of `mode`).
    void WatchDownloaded(GameMode mode, std::vector<uint8_t> bytes);
    // The back key in the menu: closes the pop-up on top, if one is open (false when none was).
    bool CloseTopPopUp();
    void PurchaseItem(bool isWeapon, int32_t index);
    void PurchaseItemButton();
    void CancelPurchase();
    void ButtonChange(bool isWeapon, int32_t index);
    void BasicBoxOpen();
    void PremiumBoxOpen();
    void ADPremiumBoxOpen();
    void RandomBoxClose();

    // ---- used by other screens ----
    // The store's promotion (PlayerStore::ClassUpCheck).
    bool ClassUpCheck() { return store.ClassUpCheck(); }
    // The error pop-up with the text of a localisation key; it can be closed after its 0.32 s flash.
    void ErrorMessageOn(const std::string& key);
    // Shows an advertisement reward already added by the caller.
    void RewardCoinAndJewel(int32_t rewardCoin, int32_t rewardJewel);
    // Writes the progress or the settings file through the save managers (skipped with a log line
    // when there is none).
    void SaveProgress();
    void SaveSettings();

    // ---- shown values ----
    void HeaderSetting();
    void LocalRecordSetting();
    void ClassGuideSetting();
    // Builds both shop lists from the loaded progress; once, on the first frame.
    void ShopSetting();
    // Jewels for item `index` (ShopRules::ItemPrice on this menu's tables).
    int32_t ItemPrice(int32_t index) const { return ShopRules::ItemPrice(rarity, index); }
    // The entry an equipped id shows as in use (ShopRules::ShownItem).
    int32_t ShownItem(int32_t id) const { return ShopRules::ShownItem(rarity, id); }
    // The confirmation pop-up is open.
    bool confirming() const { return confirming_; }

    // Navigation state, read by tests and the random boxes.
    int currentMenuNumber() const { return currentMenuNumber_; }
    bool onMoving = false;
    Vec2 mainPosition() const { return mainPosition_; }
    Vec2 subPosition() const { return subPosition_; }
    float screenWidth() const { return screenWidth_; }
    // True once the first frame has applied the loaded settings (settings saves wait for it).
    bool started() const { return started_; }

    // The page the next menu scene opens on (0 the play page): the page a replay was watched
    // from, or the settings page after a language was applied, so the player comes back there.
    static inline int reopenPage = 0;

    // The menu scene is being discarded: forget what it provided, keep the records.
    void OnMenuSceneUnloaded();

    void Awake() override;
    void Start() override;

private:
    Object& Owner() const;
    static void Sound(int index);
    void ApplyLanguage();
    // Shows the selector's language in its own text only; nothing else changes until Apply.
    void ShowSelectedLanguage();
    void ShowLanguageName(int32_t number);
    void ResetLanguageSelector();
    Sequence PageMove(int num);
    // Puts page `num` in view at once, as a finished page move would leave it.
    void ShowPageAtOnce(int num);
    Sequence LoadingSequence(int sceneIndex);
    Sequence GroundScrolling(Transform* a, Transform* b, float delay);
    Sequence RewardDisplay();
    Sequence OpenWhenReachable();
    Sequence StartWithDailySeed();
    bool OpenBox(bool isBasic);
    // Pays for a box and opens it (refunded when its rarity has no item).
    void BuyBox(bool isBasic);
    Sequence BoxSlideIn();
    Sequence BoxSlideOut();

    float screenWidth_ = 1080.f;
    Vec2 mainPosition_{};
    Vec2 subPosition_{};
    int32_t menuBarActivePositionY_ = 0;
    int32_t menuBarInactivePositionY_ = 0;
    int32_t menuBarMovingDistance_ = 32;
    int currentMenuNumber_ = 0;
    float mainLocalX_ = 0;  // the shown place, in the canvas's units (the same at every size)
    int32_t selectedLanguage_ = 0;  // the selector's choice; becomes the language on Apply
    bool started_ = false;
    bool loading_ = false;
    bool confirming_ = false;
    bool boxShown_ = false;
    int promptedStart_ = -1;  // the game the tutorial prompt stands before (-1: none)  // the box panel is in view (from the end of its slide in to its OK)
    // Wall-clock seconds the world ranking's reachability check may take.
    static constexpr double kReachabilitySeconds = 3.0;
    SequenceRef reachabilityCheck_;
    SequenceRef dailySeedRequest_;
    // Loads the scene of a watch just requested; the menu comes back on the page it left.
    void LoadWatch(GameMode mode);
    // The replay each record row links to (full paths; empty for none), set by LocalRecordSetting.
    std::array<std::array<std::string, 3>, kGameModeCount> replayPaths_{};
};

}  // namespace mw
