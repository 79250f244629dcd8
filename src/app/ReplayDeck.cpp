#include "app/ReplayDeck.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Version.h"
#include "engine/input/Input.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"
#include "game/meta/PlayerStore.h"
#include "game/online/DailyChallenge.h"
#include "game/replay/ReplayChecksum.h"
#include "game/replay/ReplaySession.h"

namespace mw {

namespace {

ReplaySettings SettingsOf(const PlayerStore& store) {
    return {store.settings.uiNegative, store.extraSettings.controlHintSeen, store.progress.currentWeaponID,
            store.progress.currentEffectID};
}

void Apply(PlayerStore& store, const ReplaySettings& s) {
    store.settings.uiNegative = s.uiNegative;
    store.extraSettings.controlHintSeen = s.controlHintSeen;
    store.progress.currentWeaponID = s.weaponId;
    store.progress.currentEffectID = s.effectId;
}

Vec2 ToPixels(int32_t x, int32_t y, int32_t w, int32_t h) { return {ReplayFile::ToPixels(x, w), ReplayFile::ToPixels(y, h)}; }

}  // namespace

ReplayDeck::ReplayDeck(Backend& live) : live_(live) {
    current_ = this;
    SceneManager::beforeBuild = [this](int scene) { BeforeBuild(scene); };
    SceneManager::afterBuild = [this](int scene) { AfterBuild(scene); };
    ReplaySession::finisher = &ReplayDeck::Finish;
    ReplaySession::endMarker = &ReplayDeck::MarkEnd;
}

ReplayDeck::~ReplayDeck() {
    // The live backend may be gone already: only the deck's own side of a watch is ended.
    fixed_ = {0, 0};
    if (mode_ == Mode::Playing) EndPlaying(false);
    if (current_ == this) {
        current_ = nullptr;
        SceneManager::beforeBuild = nullptr;
        SceneManager::afterBuild = nullptr;
        ReplaySession::finisher = nullptr;
        ReplaySession::endMarker = nullptr;
        ReplaySession::SetState(ReplaySession::State::Off);
    }
}

void ReplayDeck::PlayOnce(ReplayFile file) { once_ = std::move(file); }

std::optional<std::vector<uint8_t>> ReplayDeck::Finish() {
    if (!current_ || current_->mode_ != Mode::Recording) return std::nullopt;
    return current_->tape_.Encode();
}

// At game over (mid-frame, before the results are settled) the state is the final checksum:
// taken while recording, compared while playing back.
void ReplayDeck::MarkEnd() {
    if (!current_) return;
    if (current_->mode_ == Mode::Playing) current_->CheckFinal();
    else if (current_->mode_ == Mode::Recording) current_->TakeFinal(true);
}

void ReplayDeck::TakeFinal(bool midFrame) {
    // Only a full set of block checksums can carry a final one (the reader counts them so). A game
    // that ends on a block's last frame ends before that block's checksum is taken, when the frame
    // is presented (recording goes on to the end of the scene): that one counts as taken.
    const size_t blocks = tape_.frames.size() / ReplayFile::kChecksumFrames;
    const bool blockDue = midFrame && !resting_ && cursor_ > 0 && cursor_ % ReplayFile::kChecksumFrames == 0;
    if (!tape_.finalChecksum && tape_.checksums.size() + (blockDue ? 1 : 0) == blocks)
        tape_.finalChecksum = GameStateChecksum();
}

void ReplayDeck::CheckFinal() {
    if (finalChecked_ || !tape_.finalChecksum) return;
    finalChecked_ = true;
    if (*tape_.finalChecksum != GameStateChecksum() && !divergedAt_) {
        divergedAt_ = static_cast<int64_t>(cursor_);
        Log::Warn("replay: the game's end differs from the recording at frame " + std::to_string(cursor_));
    }
}

bool ReplayDeck::checkedWhole() const { return tape_.FullyChecked() && finalChecked_; }

void ReplayDeck::Poll(BackendEvents& out) {
    BackendEvents live;
    live_.Poll(live);
    const Area liveArea{Screen::width, Screen::height};
    out.quit = live.quit || endRun_;
    out.close = live.close;
    if (out.quit || Runtime::quitRequested()) return;
    if (RanOut(out)) return;

    // A scene built this frame ends the game of the frames before it, and may begin another.
    if (const std::optional<int> due = SceneManager::BuildDue()) {
        if (mode_ != Mode::Idle) EndGame();
        if (endRun_) {
            out.quit = true;
            return;
        }
        if (IsGame(*due)) {
            std::optional<ReplayFile> watch;
            if (once_) {
                watch = std::move(once_);
                once_.reset();
                fromMenu_ = false;
            } else if (std::optional<ReplaySession::WatchRequest> request = ReplaySession::TakeWatchRequest()) {
                if (!request->path.empty()) {
                    watch = ReplayFile::Load(request->path);
                } else {
                    ReplayRead read = ReplayFile::Decode(request->bytes);
                    if (!read.file) Log::Warn("replay refused: " + read.error);
                    watch = std::move(read.file);
                }
                fromMenu_ = true;
                if (!watch) {
                    // The refusal is logged; the menu comes back instead of a game nobody asked for.
                    SceneManager::CancelLoads();
                    SceneManager::LoadScene(0);
                }
            }
            if (watch) {
                if (watch->scene != *due) {
                    Log::Warn("replay refused: it is of scene " + std::to_string(watch->scene) + ", not of scene " +
                              std::to_string(*due));
                    SceneManager::CancelLoads();
                    SceneManager::LoadScene(0);
                } else {
                    StartPlaying(std::move(*watch));
                }
            } else if (SceneManager::BuildDue() == due) {
                StartRecording();
            }
            buildAnnounced_ = mode_ != Mode::Idle;
        }
    }

    if (mode_ == Mode::Playing && RanOut(out)) return;  // a replay of no frames
    if (mode_ == Mode::Playing) {
        const bool buildDue = SceneManager::BuildDue().has_value();
        if (resting_) {
            Rest(live, liveArea, out);
        } else {
            Feed(out);
            // The window going to the background pauses the watch, as it would pause a game.
            if (live.appPaused.value_or(false) && !live_.headless()) ReplaySession::watchPaused = true;
            PassToViewer(live, liveArea);
        }
        // A control that leaves the game has the next scene built in this very frame, before the
        // next poll could see it coming: the watch ends now, and the recorded frame goes nowhere.
        if (mode_ != Mode::Playing || (!buildDue && SceneManager::BuildDue())) {
            EndGame();
            out = BackendEvents{};
            out.quit = endRun_;
        }
        out.close = live.close;  // the viewer's window, not the recorded game's
        return;
    }
    Record(live);
    out = std::move(live);
}

// At the replay's end a watch from the menu rests on the game's results, or goes back to the
// menu, and the frame runs on; --replay ends the run, and this frame does not run (true). The
// watch stays as it is, its play area too, for a last screenshot, until the deck goes.
bool ReplayDeck::RanOut(BackendEvents& out) {
    if (mode_ != Mode::Playing || resting_ || cursor_ < tape_.frames.size()) return false;
    // A recording that never reached a game over ends with the state after its last frame.
    CheckFinal();
    Log::Write("replay: played to its end (" + std::to_string(cursor_) + " frames)");
    if (!fromMenu_) {
        endRun_ = out.quit = true;
        return true;
    }
    const GameManagerBase* gm = LiveMode::Manager();
    if (gm && gm->gameOverCount > 0) {
        // A kept game ends at its results: they stay up, settling nothing, until the viewer
        // leaves them (Main Menu, the banner's close or the back key).
        resting_ = true;
        ReplaySession::watchEnded = true;
        ReplaySession::watchPaused = false;
    } else {
        EndPlaying(true);
    }
    return false;
}

// The live input, as the game gets it: positions on the replay grid of the play area, moves of a
// finger that another move of it follows within the frame left out (the game sees only the last).
void ReplayDeck::Record(BackendEvents& live) {
    const int32_t w = Screen::width, h = Screen::height;
    ReplayFrame f;
    f.areaWidth = w;
    f.areaHeight = h;
    std::vector<TouchEvent> kept;
    for (const TouchEvent& e : live.touches) {
        ReplayTouch t{e.fingerId, e.kind, ReplayFile::ToUnits(e.position.x, w), ReplayFile::ToUnits(e.position.y, h)};
        TouchEvent fed{e.fingerId, e.kind, ToPixels(t.x, t.y, w, h)};
        if (!f.touches.empty() && t.kind == TouchEvent::Kind::Move && f.touches.back().kind == TouchEvent::Kind::Move &&
            f.touches.back().fingerId == t.fingerId) {
            f.touches.back() = t;
            kept.back() = fed;
            continue;
        }
        if (f.touches.size() >= ReplayFile::kMaxTouchesPerFrame) continue;  // more fingers than a hand has
        f.touches.push_back(t);
        kept.push_back(fed);
    }
    live.touches = std::move(kept);
    f.scroll = static_cast<int32_t>(std::lround(std::clamp(live.scroll, -1000.f, 1000.f) * 1000.f));
    live.scroll = static_cast<float>(f.scroll) / 1000.f;
    f.back = live.back;
    f.appPaused = live.appPaused;
    if (mode_ != Mode::Recording) return;
    if (tape_.frames.size() >= ReplayFile::kMaxFrames) {
        Log::Warn("replay: the game is longer than a replay holds; recording stopped");
        EndGame();
        return;
    }
    tape_.frames.push_back(std::move(f));
    ++cursor_;
}

void ReplayDeck::Feed(BackendEvents& out) {
    const ReplayFrame& f = tape_.frames[cursor_++];
    // The game plays in the play area it was recorded in, whatever the window's size.
    if (f.areaWidth != fixed_.first || f.areaHeight != fixed_.second) {
        fixed_ = {f.areaWidth, f.areaHeight};
        live_.FixPlayArea(f.areaWidth, f.areaHeight);
    }
    Screen::width = f.areaWidth;
    Screen::height = f.areaHeight;
    out.touches.clear();
    for (const ReplayTouch& t : f.touches)
        out.touches.push_back({t.fingerId, t.kind, ToPixels(t.x, t.y, f.areaWidth, f.areaHeight)});
    out.back = f.back;
    out.appPaused = f.appPaused;
    out.scroll = static_cast<float>(f.scroll) / 1000.f;
}

void ReplayDeck::Rest(const BackendEvents& live, Area liveArea, BackendEvents& out) {
    // The results are laid out in the recording's play area; the viewer's presses are carried
    // over to it and now reach the game too, so its buttons work.
    const ReplayFrame& last = tape_.frames.back();
    Screen::width = last.areaWidth;
    Screen::height = last.areaHeight;
    const float sx = liveArea.width > 0 ? static_cast<float>(Screen::width) / static_cast<float>(liveArea.width) : 1.f;
    const float sy = liveArea.height > 0 ? static_cast<float>(Screen::height) / static_cast<float>(liveArea.height) : 1.f;
    out.touches.clear();
    for (const TouchEvent& e : live.touches) out.touches.push_back({e.fingerId, e.kind, {e.position.x * sx, e.position.y * sy}});
    out.scroll = live.scroll;
    PassToViewer(live, liveArea);
}

void ReplayDeck::PassToViewer(const BackendEvents& live, Area liveArea) {
    // The game and its HUD are laid out in the recording's play area (Screen, as fed); a press
    // lands on what is drawn under it, so it is carried over from the window's play area.
    const float sx = liveArea.width > 0 ? static_cast<float>(Screen::width) / static_cast<float>(liveArea.width) : 1.f;
    const float sy = liveArea.height > 0 ? static_cast<float>(Screen::height) / static_cast<float>(liveArea.height) : 1.f;
    for (const TouchEvent& e : live.touches)
        if (e.kind == TouchEvent::Kind::Down) ReplaySession::ViewerTap(e.position.x * sx, e.position.y * sy);
    if (!live.back) return;
    if (ReplaySession::onViewerBack) {
        ReplaySession::ViewerBack();
    } else if (fromMenu_) {
        EndPlaying(true);
    } else {
        EndPlaying(false);
        endRun_ = true;
    }
}

double ReplayDeck::FrameSeconds() {
    const double real = live_.FrameSeconds();
    if (mode_ == Mode::Playing && !resting_ && cursor_ > 0) return ReplayFile::ToSeconds(tape_.frames[cursor_ - 1].stepTicks);
    const int64_t ticks = ReplayFile::ToTicks(real);
    if (mode_ == Mode::Recording && cursor_ > 0) tape_.frames.SetStep(cursor_ - 1, ticks);
    return ReplayFile::ToSeconds(ticks);
}

void ReplayDeck::Present() {
    if (mode_ != Mode::Idle && !resting_ && cursor_ > 0 && cursor_ % ReplayFile::kChecksumFrames == 0) {
        const uint32_t sum = GameStateChecksum();
        const size_t k = cursor_ / ReplayFile::kChecksumFrames - 1;
        if (mode_ == Mode::Recording) {
            if (tape_.checksums.size() == k) tape_.checksums.push_back(sum);
        } else if (k < tape_.checksums.size() && tape_.checksums[k] != sum && !divergedAt_) {
            divergedAt_ = static_cast<int64_t>(cursor_);
            Log::Warn("replay: the game differs from the recording at frame " + std::to_string(cursor_));
        }
    }
    if (mode_ != Mode::Playing || live_.headless()) {
        live_.Present();
        return;
    }
    // Watching: 2x and 4x draw every second or fourth frame; a pause keeps drawing the same frame.
    const int speed = !resting_ && (ReplaySession::watchSpeed == 2 || ReplaySession::watchSpeed == 4) ? ReplaySession::watchSpeed : 1;
    if (++drawn_ < speed) return;
    drawn_ = 0;
    live_.Present();
    while (ReplaySession::watchPaused && mode_ == Mode::Playing && !resting_ && !endRun_ && !SceneManager::BuildDue()) {
        const Area gameArea{Screen::width, Screen::height};
        BackendEvents live;
        live_.Poll(live);
        const Area liveArea{Screen::width, Screen::height};
        // The paused frame stays laid out in the recording's play area.
        Screen::width = gameArea.width;
        Screen::height = gameArea.height;
        if (live.quit) {
            endRun_ = true;
            break;
        }
        PassToViewer(live, liveArea);
        live_.Present();
    }
}

void ReplayDeck::StartRecording() {
    tape_ = ReplayFile{};
    tape_.gameVersion = kGameVersion;
    tape_.scene = *SceneManager::BuildDue();
    // Each game has a seed of its own, drawn from the session's, so a game begun in the menu after
    // others replays alone.
    // A daily game (and each Retry of it) is played on the day's seed.
    if (tape_.scene == ModeOf(GameMode::Original).scene && daily::Active()) tape_.seed = daily::Active()->seed;
    else if (firstSeed_) tape_.seed = *firstSeed_;
    else tape_.seed = (static_cast<uint64_t>(Random::NextUInt()) << 32) | Random::NextUInt();
    firstSeed_.reset();
    tape_.clock = {Time::time, Time::unscaledTime, Time::frameCount, Time::timeScale,
                   Runtime::current() ? Runtime::current()->accumulator() : 0.0};
    for (const TouchEvent& e : Input::HeldFingers())
        tape_.held.push_back({e.fingerId, e.kind, ReplayFile::ToUnits(e.position.x, Screen::width),
                              ReplayFile::ToUnits(e.position.y, Screen::height)});
    cursor_ = 0;
    mode_ = Mode::Recording;
    ReplaySession::SetState(ReplaySession::State::Recording);
}

void ReplayDeck::StartPlaying(ReplayFile file) {
    tape_ = std::move(file);
    cursor_ = 0;
    drawn_ = 0;
    resting_ = false;
    ReplaySession::watchEnded = false;
    mode_ = Mode::Playing;
    played_ = true;
    divergedAt_.reset();
    finalChecked_ = false;
    // The clock as it stood before the game's first frame.
    Time::time = tape_.clock.time;
    Time::unscaledTime = tape_.clock.unscaledTime;
    Time::frameCount = tape_.clock.frameCount;
    Time::timeScale = tape_.clock.timeScale;
    if (Runtime::current()) Runtime::current()->SetAccumulator(tape_.clock.accumulator);
    const int32_t w = tape_.frames.empty() ? Screen::width : tape_.frames.front().areaWidth;
    const int32_t h = tape_.frames.empty() ? Screen::height : tape_.frames.front().areaHeight;
    std::vector<TouchEvent> held;
    for (const ReplayTouch& t : tape_.held) held.push_back({t.fingerId, TouchEvent::Kind::Down, ToPixels(t.x, t.y, w, h)});
    Input::RestoreHeld(held);
    if (const PlayerStore* store = PlayerStore::Current()) menuSettings_ = SettingsOf(*store);
    streamBeforeWatch_ = Random::PlayStream();
    ReplaySession::SetState(ReplaySession::State::Watching);
    Log::Write("replay: watching a game of scene " + std::to_string(tape_.scene) + ", " +
               std::to_string(tape_.frames.size()) + " frames");
}

void ReplayDeck::BeforeBuild(int scene) {
    // Back in the menu, the daily game is over.
    if (scene == kMenuSceneIndex) daily::Active().reset();
    if (!IsGame(scene)) return;
    if (!buildAnnounced_) {
        if (mode_ == Mode::Idle) Log::Write("replay: a game built outside the frame loop is not recorded");
        return;
    }
    Random::Seed(tape_.seed);
    if (PlayerStore* store = PlayerStore::Current(); mode_ == Mode::Playing && store) Apply(*store, tape_.settings);
}

void ReplayDeck::AfterBuild(int scene) {
    if (!IsGame(scene) || !buildAnnounced_) return;
    buildAnnounced_ = false;
    PlayerStore* store = PlayerStore::Current();
    if (!store) return;
    if (mode_ == Mode::Recording) {
        tape_.settings = SettingsOf(*store);
    } else if (mode_ == Mode::Playing) {
        // A replay begun without the menu got its store in the build, from the files.
        if (!fromMenu_) menuSettings_ = SettingsOf(*store);
        Apply(*store, tape_.settings);
    }
}

void ReplayDeck::EndGame() {
    if (mode_ == Mode::Playing) {
        EndPlaying(false);
        // --replay plays one game: leaving its scene ends the run.
        if (!fromMenu_) endRun_ = true;
        return;
    }
    if (mode_ != Mode::Recording) return;
    TakeFinal();
    mode_ = Mode::Idle;
    ReplaySession::SetState(ReplaySession::State::Off);
    if (!recordPath_.empty() && tape_.Save(recordPath_))
        Log::Write("replay: recorded " + std::to_string(tape_.frames.size()) + " frames to " + recordPath_);
}

void ReplayDeck::EndPlaying(bool toMenu) {
    if (mode_ != Mode::Playing) return;
    mode_ = Mode::Idle;
    resting_ = false;
    ReplaySession::watchEnded = false;
    if (fixed_ != std::pair<int32_t, int32_t>{0, 0}) live_.FixPlayArea(0, 0);
    fixed_ = {0, 0};
    if (PlayerStore* store = PlayerStore::Current()) Apply(*store, menuSettings_);
    if (streamBeforeWatch_) Random::RestorePlayStream(*streamBeforeWatch_);
    streamBeforeWatch_.reset();
    // The recorded fingers still down are the recording's, not the viewer's.
    Input::RestoreHeld({});
    ReplaySession::SetState(ReplaySession::State::Off);
    ReplaySession::watchPaused = false;
    if (toMenu) {
        SceneManager::CancelLoads();
        SceneManager::LoadScene(0);
    }
}

void ReplayDeck::EndRun() {
    if (mode_ == Mode::Recording) EndGame();
}

}  // namespace mw
