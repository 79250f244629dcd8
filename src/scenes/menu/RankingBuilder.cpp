// Scene data of the menu's world ranking pop-up.
#include "scenes/menu/RankingBuilder.h"

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/meta/MainMenu.h"
#include "game/meta/Tiers.h"
#include "game/online/O_Ranker.h"
#include "game/online/OnlineLeaderboard.h"
#include "game/online/Ranker.h"
#include "scenes/menu/MenuWidgets.h"

namespace mw::RankingBuilder {

namespace {
using build::AddImage;
using build::Rect;
using build::Stretch;
using namespace MenuWidgets;

// With the list's spacing of 4, a row takes 88 units, so the 1180 high view shows about 13 rows at
// once.
constexpr float kRowHeight = 84;
// Leaves a margin of 40 on either side of the 960 wide window. Rows and column heads both take
// their width from here, which keeps them in line.
constexpr Vec2 kBoardViewSize{880, 1180};

// The columns of a row and of the heads above them, in row units from the left (the score's
// from the right). At the small size a Latin letter or digit is 16 units wide, kana, kanji and
// hangul 32: a shown name is at most 25 letters (400), a score at most 13 signs (208), "Watch"
// 5 letters.
constexpr float kRankX = 0, kRankWidth = 72;
constexpr float kTierX = 76, kTierSide = 64;
constexpr float kNameX = 152, kNameWidth = 400;
constexpr float kScoreRight = -116, kScoreWidth = 208;
constexpr Vec2 kWatchSize{112, 64};
// The verified mark (a 12-pixel sprite at 3x) sits on the tier emblem's lower right corner.
constexpr Vec2 kMarkPos{kTierX + 40, -16};
constexpr float kMarkSide = 36;

// One row of a board: rank, tier emblem (with the verified mark), name, score, Watch.
Template RankerTemplate() {
    return [](Object* parent) -> Object& {
        RectTransform& row = Rect("Ranker", parent, {0.5f, 1}, {0.5f, 1}, {0, 0}, {kBoardViewSize.x, kRowHeight});
        AddImage(row, "", {1, 1, 1, 0.06f});
        Object* o = &row.object();
        auto& r = o->Add<Ranker>();
        r.rankText = &AddText(Rect("Rank", o, {0, 0.5f}, {0, 0.5f}, {kRankX, 0}, {kRankWidth, 72}), "", kSmall,
                              TextAlign::MiddleCenter, kSoft);
        r.tierImage = &AddImage(Rect("Tier", o, {0, 0.5f}, {0, 0.5f}, {kTierX, 0}, {kTierSide, kTierSide}), "tier_0");
        r.tierImage->preserveAspect = true;
        RectTransform& mark = Rect("Verified", o, {0, 0.5f}, {0, 0.5f}, kMarkPos, {kMarkSide, kMarkSide});
        AddImage(mark, "icon_check");
        r.verifiedMark = &mark.object();
        r.usernameText = &AddText(Rect("Name", o, {0, 0.5f}, {0, 0.5f}, {kNameX, 0}, {kNameWidth, 72}), "", kSmall,
                                  TextAlign::MiddleLeft);
        r.scoreText = &AddText(Rect("Score", o, {1, 0.5f}, {1, 0.5f}, {kScoreRight, 0}, {kScoreWidth, 72}), "",
                               kSmall, TextAlign::MiddleRight, kGold);
        Button& watch = AddButton(o, "RankingWatchButton", {kBoardViewSize.x / 2 - kWatchSize.x / 2, 0}, kWatchSize,
                                  "button", "records_watch", [row = &r] {
                                      if (OnlineLeaderboard::instance) OnlineLeaderboard::instance->Watch(*row);
                                  }, kSmall);
        r.watchButton = &watch.object();
        mark.object().SetActive(false);
        r.watchButton->SetActive(false);
        return *o;
    };
}

// A board over the pop-up's window: its title, column heads, a scrolling list of rows and its
// loading message. Returns the scrolling content the rows go under.
Transform* BuildBoard(Object* window, const std::string& name, const std::string& titleKey, Object*& board,
                      Object*& loading, std::function<void()> onClose) {
    RectTransform& b = Stretch(name, window);
    // Opaque, so the pop-up's own title and buttons do not show through.
    AddImage(b, "", {kPanelColor.r, kPanelColor.g, kPanelColor.b, 1}, true);
    Object* o = &b.object();
    AddLabel(Rect("Title", o, {0.5f, 1}, {0.5f, 1}, {0, -40}, {880, 72}), titleKey, kLarge, TextAlign::MiddleCenter,
             kGold);
    RectTransform& head = Rect("Columns", o, {0.5f, 1}, {0.5f, 1}, {0, -130}, {kBoardViewSize.x, 56});
    Object* h = &head.object();
    AddLabel(Rect("Rank", h, {0, 0.5f}, {0, 0.5f}, {kRankX, 0}, {kRankWidth, 56}), "leaderboard_rank", kSmall,
             TextAlign::MiddleCenter, kSoft);
    AddLabel(Rect("Name", h, {0, 0.5f}, {0, 0.5f}, {kNameX, 0}, {kNameWidth, 56}), "leaderboard_name", kSmall,
             TextAlign::MiddleLeft, kSoft);
    AddLabel(Rect("Score", h, {1, 0.5f}, {1, 0.5f}, {kScoreRight, 0}, {kScoreWidth, 56}), "leaderboard_score",
             kSmall, TextAlign::MiddleRight, kSoft);
    RectTransform& content = ScrollList(o, "View", {0, -196}, kBoardViewSize, 1);
    auto& layout = content.object().Add<VerticalLayoutGroup>();
    layout.fitHeight = true;
    layout.spacing = 4;
    RectTransform& wait = Centered("LoadingMessage", o, {0, 0}, {820, 200});
    AddLabel(wait, "leaderboard_loading", kNormal, TextAlign::MiddleCenter, kSoft);
    AddButton(o, name + "CloseButton", {0, -700}, {420, 110}, "button", "common_close", std::move(onClose));
    board = o;
    loading = &wait.object();
    return &content.transform();
}

}  // namespace

void Build(MainMenu& m, Object* root) {
    Object* panel = nullptr;
    RectTransform& w = PopUp(root, "OnlineLeaderBoardPanel", {960, 1640}, panel);
    Object* o = &w.object();
    // Switched off, so its creation and first opening come with the first tap.
    panel->SetActive(false);
    auto& board = panel->Add<OnlineLeaderboard>();
    for (size_t t = 0; t < board.tierSprites.size(); ++t) board.tierSprites[t] = tiers::kSprites[t];
    AddLabel(Rect("Title", o, {0.5f, 1}, {0.5f, 1}, {0, -60}, {880, 80}), "leaderboard_title", kLarge,
             TextAlign::MiddleCenter, kGold);
    AddButton(o, "OriginalBoardButton", {0, 220}, {720, 120}, "button_gold", "leaderboard_original",
              [b = &board] { b->OpenOriginalLeaderBoard(); });
    AddButton(o, "SpeedBoardButton", {0, 40}, {720, 120}, "button_gold", "leaderboard_speed",
              [b = &board] { b->OpenSpeedLeaderBoard(); });
    AddButton(o, "OnlineLeaderBoardCloseButton", {0, -680}, {420, 110}, "button", "common_close",
              [mm = &m] { mm->CloseOnlineLeaderBoardMainPanel(); });

    auto& pool = CreateObject("O_Ranker", o).Add<O_Ranker>();
    pool.pooledObject = RankerTemplate();
    pool.parentTransform = BuildBoard(o, "OriginalBoard", "leaderboard_original", board.originalLeaderBoard,
                                      board.loadingMessage, [b = &board] { b->CloseOriginalLeaderBoard(); });
    pool.parentTransform_speed = BuildBoard(o, "SpeedBoard", "leaderboard_speed", board.speedLeaderBoard,
                                            board.loadingMessage_speed, [b = &board] { b->CloseSpeedLeaderBoard(); });
    m.scene.onlineLeaderBoardPanel = panel;
}

}  // namespace mw::RankingBuilder
