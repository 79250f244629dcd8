// The menu's world ranking pop-up: uploads the best score of each mode whenever it opens, and
// downloads each mode's ranking the first time its board is opened in a menu visit.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "game/online/Highscore.h"

namespace mw {

class HttpRequest;
class Object;
class Ranker;

class OnlineLeaderboard : public Component, public Singleton<OnlineLeaderboard> {
public:
    static constexpr int kRows = 100;
    static constexpr int32_t kTierCount = 7;

    // Deployment settings (OnlineSettings), taken on creation.
    std::string webURL, privateCode, publicCode;
    std::string webURL_speed, privateCode_speed, publicCode_speed;

    std::vector<Highscore> highscoresList;
    std::vector<Highscore> highscoresList_speed;
    bool originalOpened = false;
    bool speedOpened = false;

    // Set in the scene.
    Object* originalLeaderBoard = nullptr;
    Object* speedLeaderBoard = nullptr;
    Object* loadingMessage = nullptr;
    Object* loadingMessage_speed = nullptr;
    std::array<std::string, kTierCount> tierSprites{};
    // Wall-clock seconds a request may take, connecting and answering each bounded by it.
    float requestTimeoutSeconds = 10.f;

    // Bound to the boards' buttons.
    void OpenOriginalLeaderBoard();
    void CloseOriginalLeaderBoard();
    void OpenSpeedLeaderBoard();
    void CloseSpeedLeaderBoard();
    // The back key on the rankings: closes the board that is open, if one is (false when none was).
    bool CloseOpenBoard();
    // A verified row's Watch button: downloads the board's replay of that score and, when this
    // build plays it, watches it as a kept replay is watched (nothing is settled). A download
    // that fails or a replay the reader refuses is told in the error pop-up.
    void Watch(const Ranker& row);
    // A Watch download is running (further presses are ignored meanwhile).
    bool watchDownloading() const { return watchDownloading_; }

    void OnlineLeaderboardRegist();
    void AddNewHighscore(const std::string& myID, const std::string& username, int32_t score,
                         const std::string& os);
    void AddNewHighscore_Speed(const std::string& myID, const std::string& username, int32_t score,
                               const std::string& os);
    void DownloadHighScores();
    void DownloadHighScores_Speed();

    // Reads a ranking answer: one entry per line that has at least four "|" fields whose score
    // and tier are decimal 32-bit integers (other lines are skipped); a tier outside 0 to 6
    // becomes 0.
    static std::vector<Highscore> FormatHighscores(std::string_view text);
    // The shown form of a display text: "+" back to spaces, cut to a length that fits its row.
    static std::string DisplayName(std::string_view username);

    // A short GET of the service's base address: answered (any HTTP status) means reachable.
    // Nothing when there are no usable settings.
    static std::unique_ptr<HttpRequest> StartReachabilityCheck(double timeoutSeconds);

    // For the autoplay bot: whether the board's download has ended (with rows or an error), and
    // how many uploads are still running.
    bool downloadEnded(int mode) const { return downloadEnded_[static_cast<size_t>(mode)]; }
    int pendingUploads() const { return *pendingUploads_; }

    void Awake() override;
    void OnEnable() override;

private:
    enum Mode { kOriginal = 0, kSpeed = 1 };

    // A static member: the sequence may outlive this component.
    static Sequence Upload(std::string url, std::shared_ptr<int> pendingUploads, double timeoutSeconds);
    Object& UploadOwner() const;
    // `board` is the mode's base address and write code.
    void StartUpload(const std::string& board, const std::string& myID, const std::string& text,
                     int32_t score);
    Sequence Download(int mode);
    void Open(int mode);
    void Close(int mode);
    void ShowRanker(int mode);
    Sequence WatchDownload(int32_t board, std::string id);

    // A download that ended with an answer or an error (a dropped one did neither).
    std::array<bool, 2> downloadEnded_{};
    bool watchDownloading_ = false;
    // Shared with the upload sequences, which may be freed after this component.
    std::shared_ptr<int> pendingUploads_ = std::make_shared<int>(0);
};

}  // namespace mw
