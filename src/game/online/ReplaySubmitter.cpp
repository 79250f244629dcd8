// Sends the replay of a new best game to a board that takes replays; keeps what waits in the data
// folder so that nothing is lost to a closed game or a dropped connection.
#include "game/online/ReplaySubmitter.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/LogText.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/device/Storage.h"
#include "engine/net/HttpRequest.h"
#include "game/meta/MainMenu.h"
#include "game/meta/PlayerStore.h"
#include "game/modes/GameModes.h"
#include "game/online/DailyChallenge.h"
#include "game/online/OnlineSettings.h"
#include "game/replay/ReplayFile.h"
#include "shared/PlayerName.h"

namespace mw {

namespace {

// Keeps one state file per board, with the best score listed, the last refusal and at most one
// waiting replay, and works that replay off over HTTP. After a game, AfterGame offers the replay
// to its boards through AfterGameOn; Submit writes it to the file and Send starts a Sending
// sequence. Answered then reads the file again and records a listing or a refusal, or leaves the
// replay waiting. MenuVisit resumes what an earlier run left, while Update sends a replay that
// came in during an upload and shows refusals. The file must be written before the request goes,
// since the sequence can be dropped at any wait.
constexpr std::string_view kHeader = "meteorward submissions 1";
constexpr std::string_view kReplayKey = "replay";
// A board's reason is kept to its first line and this many bytes.
constexpr size_t kMaxReasonBytes = 240;
constexpr size_t kMaxNameBytes = 64;

// from_chars takes no leading space or plus sign, and the end test refuses trailing text, so "12x"
// and an empty text give nothing. A negative number such as "-3" is read but refused by its sign.
std::optional<int32_t> Number(std::string_view text) {
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The board's words, fit to keep and log: the first line, no control characters, bounded.
std::string Reason(std::string_view body) {
    // Without a line break find_first_of gives npos, and substr then keeps the whole text.
    body = body.substr(0, body.find_first_of("\r\n"));
    std::string out;
    for (char c : body.substr(0, kMaxReasonBytes)) {
        const auto byte = static_cast<unsigned char>(c);
        // No line break gets through, so a reason fits on the single "refused" line of the state
        // file. Applying this again to a kept reason changes nothing.
        out += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return out;
}

bool PlainValue(std::string_view v) {
    return std::none_of(v.begin(), v.end(), [](char c) { return c == '\n' || c == '\r' || c == '\0'; });
}

// These characters can neither break a line of the state file nor add a segment to the upload's
// path.
bool IsPlayerId(std::string_view id) {
    return !id.empty() && id.size() <= kMaxNameBytes && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

// ---- the file ----

std::string BoardSubmissions::FileName(int32_t board) {
    return std::string(kFolder) + "/board-" + std::to_string(board) + ".state";
}

// Text lines come first, then the raw replay. The replay's size is the last text line because the
// bytes after it may hold line breaks of their own, and Decode stops reading lines there.
std::vector<uint8_t> BoardSubmissions::Encode() const {
    std::string text(kHeader);
    text += "\nboard = " + readCode + "\nlisted = " + std::to_string(listed) + "\n";
    // Left out when empty; Decode then leaves the field empty, so both forms read back the same.
    if (!refused.empty()) text += "refused = " + Reason(refused) + "\n";
    if (pending) {
        const ReplaySubmission& p = *pending;
        text += "score = " + std::to_string(p.score) + "\nname = " + p.name + "\ntier = " + std::to_string(p.tier) +
                "\ntext = " + p.text + "\n" + std::string(kReplayKey) + " = " + std::to_string(p.replay.size()) + "\n";
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    if (pending) bytes.insert(bytes.end(), pending->replay.begin(), pending->replay.end());
    return bytes;
}

std::optional<BoardSubmissions> BoardSubmissions::Decode(std::span<const uint8_t> bytes, std::string& why) {
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t at = 0;
    auto nextLine = [&](std::string_view& line) {
        // A line counts only with its line break. Otherwise "listed = 1200" cut down to "listed =
        // 12" would pass as a much lower score.
        const size_t end = all.find('\n', at);
        if (end == std::string_view::npos) return false;
        line = all.substr(at, end - at);
        at = end + 1;
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || line != kHeader) {
        why = "it is not a submissions file";
        return std::nullopt;
    }
    BoardSubmissions s;
    ReplaySubmission p;
    bool hasBoard = false, hasListed = false, hasScore = false, hasName = false, hasTier = false, hasText = false;
    std::optional<size_t> replayBytes;
    // Ends at the replay line or at the end of the data. After a replay line `at` stands on the
    // first byte of the replay, which the size check and the copy below rely on.
    while (!replayBytes && at < all.size()) {
        if (!nextLine(line)) {
            why = "its last line is cut short";
            return std::nullopt;
        }
        // Splits at the first " = ", so a value that contains the same three characters stays
        // whole.
        const size_t eq = line.find(" = ");
        if (eq == std::string_view::npos) {
            why = "a line is not \"key = value\"";
            return std::nullopt;
        }
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 3);
        std::optional<int32_t> n = Number(value);
        auto bad = [&](std::string_view what) {
            why = std::string(key) + " " + std::string(what);
            return std::nullopt;
        };
        if (key == "board") {
            if (value.empty() || value.size() > 64 || !PlainValue(value)) return bad("is not a board's read code");
            s.readCode = std::string(value);
            hasBoard = true;
        } else if (key == "listed") {
            if (!n) return bad("is not a score");
            s.listed = *n;
            hasListed = true;
        } else if (key == "refused") {
            s.refused = Reason(value);
        } else if (key == "score") {
            if (!n) return bad("is not a score");
            p.score = *n;
            hasScore = true;
        } else if (key == "name") {
            if (!IsPlayerId(value)) return bad("is not a player's id");
            p.name = std::string(value);
            hasName = true;
        } else if (key == "tier") {
            if (!n || *n > 100) return bad("is not a tier");
            p.tier = *n;
            hasTier = true;
        } else if (key == "text") {
            if (names::CheckDisplayText(value) != names::Fault::None) return bad("is not a display text");
            p.text = std::string(value);
            hasText = true;
        } else if (key == kReplayKey) {
            if (!n) return bad("is not a size");
            replayBytes = static_cast<size_t>(*n);
        } else {
            return bad("is not a setting of this file");
        }
    }
    if (!hasBoard || !hasListed) {
        why = "it names no board or no listed score";
        return std::nullopt;
    }
    // The five fields of a submission belong together: one of them alone makes the file damaged,
    // while none of them is a state with nothing waiting.
    const bool anyPending = hasScore || hasName || hasTier || hasText || replayBytes;
    if (anyPending) {
        if (!(hasScore && hasName && hasTier && hasText && replayBytes)) {
            why = "its waiting submission is incomplete";
            return std::nullopt;
        }
        // The replay must fill the rest of the file exactly, so both missing and extra bytes are
        // refused. With a stated size of 10 and 8 bytes left, the reason reads "its replay is 8
        // bytes, not 10".
        if (all.size() - at != *replayBytes) {
            why = "its replay is " + std::to_string(all.size() - at) + " bytes, not " + std::to_string(*replayBytes);
            return std::nullopt;
        }
        p.replay.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
        s.pending = std::move(p);
    }
    return s;
}

// Gives a usable state in every case: a missing or damaged file, or one of another board, yields
// an empty state that already carries the read code, so the caller can fill and save it.
BoardSubmissions BoardSubmissions::Load(int32_t board, const std::string& readCode) {
    BoardSubmissions fresh;
    fresh.readCode = readCode;
    const std::string name = FileName(board);
    if (!Storage::Exists(name)) return fresh;
    std::vector<uint8_t> bytes;
    std::string why;
    std::optional<BoardSubmissions> read;
    // The 4096 bytes above the replay limit leave room for the text lines in front of it.
    if (!Storage::ReadFile(name, bytes, ReplayFile::kMaxFileBytes + 4096)) why = "it cannot be read";
    else read = Decode(bytes, why);
    if (!read) {
        // Kept aside, never deleted: it may hold the only copy of a game's replay.
        const std::optional<std::string> kept = Storage::RenameToFreeName(name, name + ".bad");
        Log::Write("World ranking: " + name + " is damaged (" + why + "); " +
                   (kept ? "kept as " + *kept + ", " : std::string()) + "starting afresh");
        return fresh;
    }
    // A daily board's file names its day after the board's read code.
    if (read->readCode != readCode && !read->readCode.starts_with(readCode + std::string(kDaySeparator))) {
        Log::Write("World ranking: " + name + " belongs to another board; starting afresh for this one");
        // The file itself is not touched here; it is replaced when a state is next saved under
        // this board number.
        return fresh;
    }
    // Keeps the read code as the file has it, with a day part if there is one, because Submit
    // compares it with the current day.
    return std::move(*read);
}

// Returns false if either the folder or the file cannot be written. Submit relies on this to send
// nothing that is not on disk.
bool BoardSubmissions::Save(int32_t board) const {
    if (!Storage::MakeFolder(kFolder)) return false;
    return Storage::WriteFile(FileName(board), Encode());
}

// ---- sending ----

ReplaySubmitter& ReplaySubmitter::Ensure() {
    // Creates the object on first need, so a game can submit without one placed in its scene.
    if (instance) return *instance;
    return CreateObject("ReplaySubmitter").Add<ReplaySubmitter>();
}

void ReplaySubmitter::Awake() {
    // A second submitter removes its own object and returns early, before it could be marked to
    // survive scene loads.
    if (instance && instance != this) {
        object().Destroy();
        return;
    }
    // Surviving scene loads lets an upload begun after a game go on while the menu loads. A child
    // object is not marked itself.
    if (!object().transform.parent()) object().DontDestroyOnLoad();
}

void ReplaySubmitter::OnDestroy() {
    // A sequence dropped with the object ends without its answer; what it sent stays waiting.
    sending_.fill(false);
    // Dropping these marks loses no replay: it is still pending in its file, where MenuVisit finds
    // it.
    nextDue_.fill(false);
}

bool ReplaySubmitter::AfterGame(const GameModeEntry& mode, int32_t score, std::span<const uint8_t> replay) {
    // A daily game also goes to the daily board, whose best is the day's.
    bool daily = false;
    if (mode.mode == GameMode::Original && daily::Active())
        daily = AfterGameOn(daily::kBoard, score, replay, daily::Active()->day);
    // The call stands before `|| daily` on purpose: the other way round, a replay accepted for the
    // daily board would short-circuit the test and never be offered to the mode's own board.
    return AfterGameOn(mode.rankingBoard, score, replay, {}) || daily;
}

bool ReplaySubmitter::AfterGameOn(int32_t boardNumber, int32_t score, std::span<const uint8_t> replay,
                                  std::string_view day) {
    const auto& settings = OnlineSettings::Current();
    if (!settings || boardNumber < 0 || score <= 0) return false;
    const std::optional<OnlineSettings::Board> board = settings->BoardOf(boardNumber);
    // A board that takes plain scores gets no replay.
    if (!board || !board->verified) return false;
    const PlayerStore* store = PlayerStore::Current();
    if (!store || store->id.empty() || store->progress.myID.empty()) return false;
    const std::string text = store->id + "_" + store->os;
    // The checks run on the joined text, such as "Ann_android", because that is what is sent and
    // stored. Decode applies the same two checks, so a submission that failed them here would make
    // its own state file unreadable.
    if (names::CheckDisplayText(text) != names::Fault::None || !IsPlayerId(store->progress.myID)) {
        Log::Write("World ranking: the game's replay is not sent: the name cannot go up");
        return false;
    }
    // The replay is copied because the span only borrows the caller's bytes, while the submission
    // lives on in the state and the upload.
    return Submit({boardNumber, score, store->progress.myID, store->progress.tier, text,
                   std::vector<uint8_t>(replay.begin(), replay.end())},
                  day);
}

bool ReplaySubmitter::Submit(ReplaySubmission submission, std::string_view day) {
    const auto& settings = OnlineSettings::Current();
    const int32_t b = submission.board;
    const std::optional<OnlineSettings::Board> board = settings ? settings->BoardOf(b) : std::nullopt;
    // The range test guards sending_ and nextDue_, which are indexed by board number.
    if (!board || b < 0 || b >= kBoards) return false;
    BoardSubmissions state = BoardSubmissions::Load(b, board->readCode);
    if (!day.empty()) {
        // A board whose ranking starts each day: the best listed is the day's.
        const std::string owner = board->readCode + std::string(BoardSubmissions::kDaySeparator) + std::string(day);
        // With 9000 listed yesterday, a 1200 today would lose the comparison below; resetting
        // `listed` to 0 and dropping the old replay lets it through. `refused` is kept, so a
        // refusal from the day before can still be shown.
        if (state.readCode != owner) {
            if (state.pending) Log::Write("World ranking: a replay of another day is no longer sent");
            state.readCode = owner;
            state.listed = 0;
            state.pending.reset();
        }
    }
    const int32_t waiting = state.pending ? state.pending->score : 0;
    // An equal score is not sent again. With 5000 listed and 7000 waiting, 7000 is turned away and
    // 7001 takes the waiting place.
    if (submission.score <= std::max(state.listed, waiting)) return false;
    const int32_t score = submission.score;
    state.pending = std::move(submission);
    // Written before it goes, so a game closed meanwhile sends it at its next start.
    if (!state.Save(b)) {
        Log::Write("World ranking: the replay of " + std::to_string(score) + " could not be kept; it is not sent");
        return false;
    }
    Log::Write("World ranking: the replay of " + std::to_string(score) + " waits to be sent");
    // If this board is already sending, the call does nothing; when the running upload is listed
    // or refused, Answered notices the new replay and has it sent.
    Ensure().Send(b);
    return true;
}

void ReplaySubmitter::MenuVisit() {
    const auto& settings = OnlineSettings::Current();
    if (!settings) return;
    for (int32_t b = 0; b < kBoards; ++b) {
        const std::optional<OnlineSettings::Board> board = settings->BoardOf(b);
        if (!board || !Storage::Exists(BoardSubmissions::FileName(b))) continue;
        BoardSubmissions state = BoardSubmissions::Load(b, board->readCode);
        if (!state.refused.empty()) refusalDue_ = true;
        // A replay waiting for a board that no longer takes replays stays in its file, unsent.
        // Send loads the state again, so the copy read here is just for the decision.
        if (state.pending && board->verified) Send(b);
    }
}

void ReplaySubmitter::Send(int32_t board) {
    // One upload per board at a time; a call during a running one is ignored, not queued.
    if (board < 0 || board >= kBoards || sending_[static_cast<size_t>(board)]) return;
    const auto& settings = OnlineSettings::Current();
    const std::optional<OnlineSettings::Board> address = settings ? settings->BoardOf(board) : std::nullopt;
    if (!address) return;
    BoardSubmissions state = BoardSubmissions::Load(board, address->readCode);
    if (!state.pending) return;
    // Set before the sequence starts, so a further Send for this board is turned away from here
    // on.
    sending_[static_cast<size_t>(board)] = true;
    StartSequence(Sending(board, std::move(*state.pending)));
}

int ReplaySubmitter::InFlight() {
    return static_cast<int>(std::count(sending_.begin(), sending_.end(), true));
}

// The URL holds a write code: it stays in this frame and is never logged.
Sequence ReplaySubmitter::Sending(int32_t board, ReplaySubmission submission) {
    // The destructor clears the mark on every way out: the early co_return, the normal end, and a
    // frame destroyed while it waits. On the normal path this happens after Answered has returned,
    // so a Send from inside Answered would be ignored; that is why it sets nextDue_ for Update
    // instead.
    struct Flag {
        int32_t board;
        ~Flag() { sending_[static_cast<size_t>(board)] = false; }
    } flag{board};
    const auto& settings = OnlineSettings::Current();
    const std::optional<OnlineSettings::Board> address = settings ? settings->BoardOf(board) : std::nullopt;
    if (!address) co_return;
    // The base address ends in "/", so the code follows directly. A player "p1" of tier 3 with the
    // text "Ann_android" gives a path ending in "/replay/p1/3/Ann_android". The score is not part
    // of it.
    const std::string url = address->url + address->writeCode + "/replay/" + HttpRequest::EscapeURL(submission.name) +
                            "/" + std::to_string(submission.tier) + "/" + HttpRequest::EscapeURL(submission.text);
    std::unique_ptr<HttpRequest> request = HttpRequest::Post(
        url, std::string(submission.replay.begin(), submission.replay.end()), BoardRequestOptions());
    HttpRequest* r = request.get();
    // The raw pointer stays valid through the wait because the unique_ptr that owns the request
    // lives in the same frame.
    co_await Until([r] { return r->isDone(); });
    Answered(board, submission, r->status(), r->error(), r->text());
}

void ReplaySubmitter::Answered(int32_t board, const ReplaySubmission& sent, int status, const std::string& error,
                               const std::string& text) {
    const auto& settings = OnlineSettings::Current();
    const std::optional<OnlineSettings::Board> address = settings ? settings->BoardOf(board) : std::nullopt;
    if (!address) return;
    const bool listed = error.empty();
    // Too early, too many waiting: the board did not look at it.
    const bool refused = !listed && status >= 400 && status <= 499 && status != 408 && status != 429;
    // A 503, a 429 or a lost connection ends here with the file untouched, so the replay is still
    // pending. A 422 counts as a refusal and goes on below.
    if (!listed && !refused) {
        Log::Write("World ranking: the replay of " + std::to_string(sent.score) + " was not sent (" + error +
                   "); it is sent again at the next menu visit");
        return;
    }
    // Read again: a better game may have taken the waiting place meanwhile.
    BoardSubmissions state = BoardSubmissions::Load(board, address->readCode);
    // Score and bytes must both match before the waiting replay is removed. If 7000 was sent and
    // 8000 took its place meanwhile, the 8000 stays pending and is marked to go next.
    const bool same = state.pending && state.pending->score == sent.score && state.pending->replay == sent.replay;
    if (same) state.pending.reset();
    else if (state.pending) nextDue_[static_cast<size_t>(board)] = true;
    if (listed) {
        std::optional<int32_t> made;
        // "OK 7000" gives 7000, the score the board reached itself. An answer in another form, or
        // with text after the number, falls back to the score that was sent.
        if (text.starts_with("OK ")) made = Number(std::string_view(text).substr(3));
        const int32_t score = made.value_or(sent.score);
        // The maximum keeps the best listed score from falling when the board reaches a lower one.
        state.listed = std::max(state.listed, score);
        Log::Write("World ranking: the board played the replay and listed " + std::to_string(score) +
                   (made && *made != sent.score ? " (the game ended on " + std::to_string(sent.score) + ")" : ""));
    } else {
        state.refused = Reason(text.empty() ? error : text);
        Log::Write("World ranking: the board refused the replay of " + std::to_string(sent.score) + ": " +
                   LogEscaped(state.refused));
        // With no submitter alive the reason is still saved below, and the next menu visit raises
        // the mark from the file.
        if (instance) instance->refusalDue_ = true;
    }
    state.Save(board);
}

std::string ReplaySubmitter::RefusalKey(std::string_view reason) {
    // The board's reasons, by what the player can do about them.
    static constexpr std::pair<std::string_view, std::string_view> kReasons[] = {
        {"recorded by build", "submit_refused_version"},
        {"diverges", "submit_refused_check"},
        {"checksums", "submit_refused_check"},
        {"scene", "submit_refused_check"},
    };
    // The search is case-sensitive, matches anywhere in the reason, and the first word in table
    // order wins: "replay diverges at step 40" gives "submit_refused_check". A reason with none of
    // the words gets the general message.
    for (const auto& [word, key] : kReasons)
        if (reason.find(word) != std::string_view::npos) return std::string(key);
    return "submit_refused";
}

void ReplaySubmitter::Update() {
    // Waits until the board's running upload has cleared its mark, since Send would ignore the
    // call before that. The request is taken back first, so it leads to one Send.
    for (int32_t b = 0; b < kBoards; ++b)
        if (nextDue_[static_cast<size_t>(b)] && !sending_[static_cast<size_t>(b)]) {
            nextDue_[static_cast<size_t>(b)] = false;
            Send(b);
        }
    if (refusalDue_) ShowRefusals();
}

void ReplaySubmitter::ShowRefusals() {
    MainMenu* menu = MainMenu::instance;
    const auto& settings = OnlineSettings::Current();
    // Only at the menu: a refusal never comes up over a game.
    if (!menu || !menu->HasScene() || !menu->scene.menuScene->activeInHierarchy() || !settings) return;
    // Until the menu is up the mark stays set and Update tries again on its next call. It is
    // lowered even if a second board has a refusal too; that one stays in its file, and MenuVisit
    // raises the mark again.
    refusalDue_ = false;
    for (int32_t b = 0; b < kBoards; ++b) {
        const std::optional<OnlineSettings::Board> board = settings->BoardOf(b);
        if (!board || !Storage::Exists(BoardSubmissions::FileName(b))) continue;
        BoardSubmissions state = BoardSubmissions::Load(b, board->readCode);
        if (state.refused.empty()) continue;
        // The message is chosen before the reason is cleared, as the key depends on its words.
        const std::string key = RefusalKey(state.refused);
        state.refused.clear();
        // Shown once: cleared before it is shown.
        state.Save(b);
        menu->ErrorMessageOn(key);
        return;  // one pop-up at a time; the next shows at the next visit
    }
}

}  // namespace mw
