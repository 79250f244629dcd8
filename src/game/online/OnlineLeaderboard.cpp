// The menu's world ranking pop-up: uploads, downloads and the rows of the two boards.
#include "game/online/OnlineLeaderboard.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/net/HttpRequest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/MainMenu.h"
#include "game/meta/PlayerStore.h"
#include "game/modes/GameModes.h"
#include "game/online/NameNotice.h"
#include "game/online/O_Ranker.h"
#include "game/online/OnlineSettings.h"
#include "game/online/RankingText.h"
#include "game/online/Ranker.h"
#include "game/replay/ReplayFile.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/WidgetHelpers.h"

namespace mw {

namespace {

// Rank number colours for the first three rows: yellow, white and light brown. ShowRanker leaves
// the colour of later rows alone.
constexpr Color kFirstRank{1.f, 0.92f, 0.016f, 1};
constexpr Color kSecondRank{1, 1, 1, 1};
constexpr Color kThirdRank{0.9f, 0.7f, 0.3f, 1};

void Sound(int index) {
    if (AudioManager::instance) AudioManager::instance->PlaySound(index);
}

void Show(Object* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

void OnlineLeaderboard::Awake() {
    Log::Write("OnlineLeaderboard");
    if (const auto& s = OnlineSettings::Current()) {
        webURL = s->webURL;
        privateCode = s->privateCode;
        publicCode = s->publicCode;
        webURL_speed = s->webURL_speed;
        privateCode_speed = s->privateCode_speed;
        publicCode_speed = s->publicCode_speed;
        requestTimeoutSeconds = static_cast<float>(s->timeoutSeconds);
    }
    Show(originalLeaderBoard, false);
    Show(speedLeaderBoard, false);
    // Both flags start false, so the first opening of each board starts its download.
    originalOpened = speedOpened = false;
}

void OnlineLeaderboard::OnEnable() {
    // A download dropped because the pop-up was closed mid-way may run again at the next opening.
    bool* opened[] = {&originalOpened, &speedOpened};
    // Opened without an ended download means the sequence was cut off, so the flag is cleared and
    // Open will fetch again. A download that ended in an error counts as ended and keeps its flag.
    for (int mode : {kOriginal, kSpeed})
        if (*opened[mode] && !downloadEnded_[mode]) *opened[mode] = false;
    OnlineLeaderboardRegist();
    Show(originalLeaderBoard, false);
    Show(speedLeaderBoard, false);
}

void OnlineLeaderboard::OnlineLeaderboardRegist() {
    const PlayerStore* store = PlayerStore::Current();
    if (!store || store->id.empty() || store->progress.myID.empty()) return;
    // The server checks the display text by the same rule, so a name that fails here would only
    // come back refused: say why instead of sending it.
    if (names::Fault f = names::CheckDisplayText(store->id + "_" + store->os); f != names::Fault::None) {
        Log::Write("World ranking: scores not uploaded: the name " + std::string(names::FaultText(f)));
        if (MainMenu* menu = MainMenu::instance) menu->ErrorMessageOn(UploadRefusedKey(f));
        return;
    }
    // A board that takes replays gets each new best's replay after its game (ReplaySubmitter),
    // never a plain add.
    if (const auto& settings = OnlineSettings::Current(); settings && settings->verified) return;
    // A mode never played has no score to rank.
    const SaveClass& p = store->progress;
    if (p.originalScores[0] > 0) AddNewHighscore(p.myID, store->id, p.originalScores[0], store->os);
    if (p.speedScores[0] > 0) AddNewHighscore_Speed(p.myID, store->id, p.speedScores[0], store->os);
}

void OnlineLeaderboard::AddNewHighscore(const std::string& myID, const std::string& username,
                                        int32_t score, const std::string& os) {
    // An empty address switches off uploads to this board alone; the other board has its own
    // check.
    if (webURL.empty()) return;
    StartUpload(webURL + privateCode, myID, username + "_" + os, score);
}

void OnlineLeaderboard::AddNewHighscore_Speed(const std::string& myID, const std::string& username,
                                              int32_t score, const std::string& os) {
    if (webURL_speed.empty()) return;
    StartUpload(webURL_speed + privateCode_speed, myID, username + "_" + os, score);
}

void OnlineLeaderboard::StartUpload(const std::string& board, const std::string& myID,
                                    const std::string& text, int32_t score) {
    const int32_t tier = PlayerStore::Current() ? PlayerStore::Current()->progress.tier : 0;
    std::string url = board + "/add/" + HttpRequest::EscapeURL(myID) + "/" + std::to_string(score) +
                      "/" + std::to_string(tier) + "/" + HttpRequest::EscapeURL(text);
    UploadOwner().StartSequence(Upload(std::move(url), pendingUploads_, requestTimeoutSeconds));
}

// Uploads deliver nothing but a log line, so closing the pop-up does not drop them: they run on
// the menu scene and end with it.
namespace {

HttpRequest::Options RequestOptions(double timeoutSeconds,
                                    size_t maxBodyBytes = HttpRequest::kDefaultMaxBodyBytes) {
    return BoardRequestOptions(timeoutSeconds, maxBodyBytes);
}

}  // namespace

// Uploads deliver nothing but a log line, so closing the pop-up does not drop them: they run on
// the menu scene and end with it.
Object& OnlineLeaderboard::UploadOwner() const {
    MainMenu* menu = MainMenu::instance;
    // With no menu scene to run on, the upload runs on this component's own object.
    return menu && menu->scene.menuScene ? *menu->scene.menuScene : object();
}

// The URL holds a write code: it stays in this frame and is never logged. Touches nothing of this
// component after its first wait (it may outlive the pop-up).
Sequence OnlineLeaderboard::Upload(std::string url, std::shared_ptr<int> pendingUploads,
                                   double timeoutSeconds) {
    // Counted down however the sequence ends (a dropped one included).
    struct Pending {
        std::shared_ptr<int> count;
        explicit Pending(std::shared_ptr<int> c) : count(std::move(c)) { ++*count; }
        ~Pending() { --*count; }
    } pending(std::move(pendingUploads));
    std::unique_ptr<HttpRequest> request = HttpRequest::Get(std::move(url), RequestOptions(timeoutSeconds));
    HttpRequest* r = request.get();
    co_await Until([r] { return r->isDone(); });
    if (r->error().empty()) {
        Log::Write("Upload Successful");
        co_return;
    }
    Log::Write("Error uploading: " + r->error());
    // 400 is the service refusing what was sent, not the network: the player hears so.
    if (r->status() == 400 && MainMenu::instance) {
        Log::Write("World ranking: the leaderboard refused the score");
        MainMenu::instance->ErrorMessageOn(UploadRefusedKey(names::Fault::None));
    }
}

void OnlineLeaderboard::DownloadHighScores() { StartSequence(Download(kOriginal)); }

void OnlineLeaderboard::DownloadHighScores_Speed() { StartSequence(Download(kSpeed)); }

Sequence OnlineLeaderboard::Download(int mode) {
    Object* loading = mode == kOriginal ? loadingMessage : loadingMessage_speed;
    Show(loading, true);
    downloadEnded_[mode] = false;
    const std::string& base = mode == kOriginal ? webURL : webURL_speed;
    const std::string& code = mode == kOriginal ? publicCode : publicCode_speed;
    std::unique_ptr<HttpRequest> request = HttpRequest::Get(
        base.empty() ? std::string() : base + code + "/pipe/",
        // The largest answer the server may send is read whole.
        RequestOptions(requestTimeoutSeconds, names::kMaxRankingAnswerBytes));
    HttpRequest* r = request.get();
    co_await Until([r] { return r->isDone(); });
    downloadEnded_[mode] = true;
    if (!r->error().empty()) {
        Log::Write("Error downloading: " + r->error());
        co_return;
    }
    std::vector<Highscore>& list = mode == kOriginal ? highscoresList : highscoresList_speed;
    list = FormatHighscores(r->text());
    Log::Write("World ranking: " + std::to_string(list.size()) + " rows read");
    Show(loading, false);
    ShowRanker(mode);
}

std::vector<Highscore> OnlineLeaderboard::FormatHighscores(std::string_view text) {
    // Only the rows a board shows are kept.
    return ParseRankingText(text, kTierCount, kRows);
}

std::string OnlineLeaderboard::DisplayName(std::string_view username) { return RankingDisplayName(username); }

void OnlineLeaderboard::ShowRanker(int mode) {
    O_Ranker* pool = O_Ranker::instance;
    if (!pool) return;
    const std::vector<Highscore>& list = mode == kOriginal ? highscoresList : highscoresList_speed;
    auto take = [&] {
        return mode == kOriginal ? pool->GetPooledObject() : pool->GetPooledObject_Speed();
    };
    const int shown = static_cast<int>(std::min<size_t>(list.size(), kRows));
    for (int i = 0; i < kRows; ++i) {
        Ranker* row = take();
        if (!row) return;
        SetText(row->rankText, std::to_string(i + 1));
        if (row->rankText && i < 3)
            row->rankText->color = i == 0 ? kFirstRank : i == 1 ? kSecondRank : kThirdRank;
        const bool verified = i < shown && !list[static_cast<size_t>(i)].replayId.empty();
        row->board = mode;
        row->replayId = verified ? list[static_cast<size_t>(i)].replayId : std::string();
        Show(row->verifiedMark, verified);
        Show(row->watchButton, verified);
        if (i < shown) {
            const Highscore& h = list[static_cast<size_t>(i)];
            SetText(row->usernameText, DisplayName(h.username));
            SetText(row->scoreText, FormatGrouped(h.score));
            if (row->tierImage) {
                row->tierImage->sprite = tierSprites[static_cast<size_t>(h.tier)];
                row->tierImage->object().SetActive(true);
            }
        } else {
            SetText(row->usernameText, "");
            SetText(row->scoreText, "");
            if (row->tierImage) row->tierImage->object().SetActive(false);
        }
        row->transform().localScale = {1, 1, 1};
        row->object().SetActive(true);
    }
}

// Shows the board on every call but starts a download only while its opened flag is false. The
// flag is raised before the download starts, so opening the board again during the wait does not
// send a second request.
void OnlineLeaderboard::Open(int mode) {
    Sound(1);
    Show(mode == kOriginal ? originalLeaderBoard : speedLeaderBoard, true);
    bool& opened = mode == kOriginal ? originalOpened : speedOpened;
    if (opened) return;
    opened = true;
    if (mode == kOriginal) DownloadHighScores();
    else DownloadHighScores_Speed();
}

// Only hides the board. The opened flag and the filled rows remain, so reopening shows the same
// ranking without another download.
void OnlineLeaderboard::Close(int mode) {
    Sound(1);
    Show(mode == kOriginal ? originalLeaderBoard : speedLeaderBoard, false);
}

void OnlineLeaderboard::OpenOriginalLeaderBoard() { Open(kOriginal); }
void OnlineLeaderboard::CloseOriginalLeaderBoard() { Close(kOriginal); }
void OnlineLeaderboard::OpenSpeedLeaderBoard() { Open(kSpeed); }
void OnlineLeaderboard::CloseSpeedLeaderBoard() { Close(kSpeed); }

void OnlineLeaderboard::Watch(const Ranker& row) {
    if (watchDownloading_ || row.replayId.empty()) return;
    Sound(1);
    StartSequence(WatchDownload(row.board, row.replayId));
}

// Runs on the pop-up: closing it drops the download, and nothing is watched.
Sequence OnlineLeaderboard::WatchDownload(int32_t board, std::string id) {
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(watchDownloading_);
    const GameModeEntry* mode = nullptr;
    for (const GameModeEntry& m : GameModes())
        if (m.rankingBoard == board) mode = &m;
    const auto& settings = OnlineSettings::Current();
    const std::optional<OnlineSettings::Board> address = settings ? settings->BoardOf(board) : std::nullopt;
    if (!mode || !address) co_return;
    // The largest replay the reader takes is read whole; a larger answer is an error.
    std::unique_ptr<HttpRequest> request = HttpRequest::Get(address->url + address->readCode + "/replay/" + id,
                                                            RequestOptions(requestTimeoutSeconds, ReplayFile::kMaxFileBytes));
    HttpRequest* r = request.get();
    co_await Until([r] { return r->isDone(); });
    MainMenu* menu = MainMenu::instance;
    if (!r->error().empty()) {
        Log::Write("Watch: the replay could not be downloaded: " + r->error());
        if (menu) menu->ErrorMessageOn(r->status() == 404 ? "watch_missing" : "network_error");
        co_return;
    }
    // Bytes from the network: the same reader, limits and refusals as a file of the player's own.
    const std::vector<uint8_t> bytes(r->text().begin(), r->text().end());
    ReplayRead read = ReplayFile::Decode(bytes);
    std::string why = read.error;
    if (read.file && read.file->scene != mode->scene)
        why = "it is a game of scene " + std::to_string(read.file->scene) + ", not of this board's";
    if (!read.file || !why.empty()) {
        Log::Write("Watch: replay refused: " + why);
        if (menu) menu->ErrorMessageOn("watch_refused");
        co_return;
    }
    Log::Write("Watch: playing the board's replay of " + std::string(mode->word) + " mode");
    if (menu) menu->WatchDownloaded(mode->mode, bytes);
}

bool OnlineLeaderboard::CloseOpenBoard() {
    for (int mode : {kOriginal, kSpeed}) {
        Object* board = mode == kOriginal ? originalLeaderBoard : speedLeaderBoard;
        if (board && board->activeSelf()) {
            Close(mode);
            return true;
        }
    }
    return false;
}

std::unique_ptr<HttpRequest> OnlineLeaderboard::StartReachabilityCheck(double timeoutSeconds) {
    if (!OnlineSettings::Current()) return nullptr;
    return HttpRequest::Get(OnlineSettings::Current()->webURL, RequestOptions(timeoutSeconds));
}

}  // namespace mw
