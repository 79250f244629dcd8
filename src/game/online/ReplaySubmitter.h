// Sends the replay of a new best game to a board that takes replays, without ever holding up play:
// each submission is first kept in the data folder, then sent off the main thread; one that does
// not get through (offline, a server fault, a full queue) is sent again at the next menu visit, and
// one the board refuses is shown once, at the menu, with its reason and never sent again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

struct GameModeEntry;

// One replay on its way to a board.
struct ReplaySubmission {
    int32_t board = 0;   // the board's number (the table of modes' rankingBoard)
    int32_t score = 0;   // the game's own final score; the board lists what the replay makes
    std::string name;    // the player's id
    int32_t tier = 0;
    std::string text;    // the display text: the name, "_" and the platform
    std::vector<uint8_t> replay;
};

// What the game keeps for one board, in one file of the data folder.
struct BoardSubmissions {
    static constexpr std::string_view kFolder = "submissions";
    static constexpr std::string_view kDaySeparator = "|";

    // The board it belongs to: settings for another board start afresh. A daily board's also holds
    // the day ("readCode|YYYY-MM-DD"): a new day starts afresh.
    std::string readCode;
    int32_t listed = 0;    // the best score the board listed for this player
    std::optional<ReplaySubmission> pending;
    std::string refused;   // the board's reason for refusing the last one, until it is shown

    static std::string FileName(int32_t board);
    std::vector<uint8_t> Encode() const;
    // Nothing, with `why`, for bytes that are not such a file.
    static std::optional<BoardSubmissions> Decode(std::span<const uint8_t> bytes, std::string& why);
    // The board's file, or a fresh one (a damaged file is set aside under another name, logged).
    static BoardSubmissions Load(int32_t board, const std::string& readCode);
    bool Save(int32_t board) const;
};

class ReplaySubmitter : public Component, public Singleton<ReplaySubmitter> {
public:
    static constexpr int32_t kBoards = 8;

    // The one submitter, made (as a root that outlives scene loads) when there is none.
    static ReplaySubmitter& Ensure();

    // A finished game of `mode`: its replay goes to the mode's board when that board takes replays
    // and the score beats the best the board listed for this player and any submission still
    // waiting. True when it was kept and sent.
    static bool AfterGame(const GameModeEntry& mode, int32_t score, std::span<const uint8_t> replay);
    // Keeps the submission (replacing a lower one waiting for the same board) and sends it. With a
    // day, the board's best is that day's: another day's is forgotten.
    static bool Submit(ReplaySubmission submission, std::string_view day = {});

    // A menu visit: sends what is waiting and not on its way, and shows a refusal not yet shown.
    void MenuVisit();
    // Submissions on their way (the bot waits for them).
    static int InFlight();

    // The localisation key that says why a board refused a replay, from the board's reason.
    static std::string RefusalKey(std::string_view reason);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static bool AfterGameOn(int32_t board, int32_t score, std::span<const uint8_t> replay, std::string_view day);
    void Send(int32_t board);
    static Sequence Sending(int32_t board, ReplaySubmission submission);
    // Takes the board's answer to a sent submission into its file.
    static void Answered(int32_t board, const ReplaySubmission& sent, int status, const std::string& error,
                         const std::string& text);
    void ShowRefusals();

    static inline std::array<bool, kBoards> sending_{};
    // A better game took the waiting place while the one before it was on its way: it goes as
    // soon as that one has its answer.
    static inline std::array<bool, kBoards> nextDue_{};
    bool refusalDue_ = false;
};

}  // namespace mw
