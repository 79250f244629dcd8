// The replay deck: sits between the frame loop and the live backend. Every game scene that is
// played (original, speed, tutorial; window or headless; bot or player) is recorded from the frame
// it is built in: its seed, the settings that change play, the frame clock, and each frame's time
// step and input, as the game saw them. A replay is played back the same way: frame steps and
// input come from the file, the viewer's own input goes to the watch controls, and the game's
// state is checked against the file's checksums.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/Backend.h"
#include "engine/Random.h"
#include "game/modes/GameModes.h"
#include "game/replay/ReplayFile.h"

namespace mw {

class ReplayDeck final : public Backend {
public:
    explicit ReplayDeck(Backend& live);
    ~ReplayDeck() override;
    ReplayDeck(const ReplayDeck&) = delete;
    ReplayDeck& operator=(const ReplayDeck&) = delete;

    // Plays this replay in the next game scene built (the run's first scene, for --replay); the
    // run ends when it runs out. The caller loads the replay's scene.
    void PlayOnce(ReplayFile file);
    // The seed of the first game recorded (the run's --seed); later games draw theirs.
    void FirstSeed(uint64_t seed) { firstSeed_ = seed; }
    static bool IsGame(int scene) { return IsGameScene(scene); }
    // --record: every recorded game is written here when it ends (the last one stays).
    void RecordTo(std::string path) { recordPath_ = std::move(path); }
    // The run is over: a game still being recorded is written.
    void EndRun();

    bool headless() const override { return live_.headless(); }
    void Poll(BackendEvents& out) override;
    double FrameSeconds() override;
    void Present() override;
    AudioDevice& audio() override { return live_.audio(); }
    void FixPlayArea(int width, int height) override { live_.FixPlayArea(width, height); }
    void SetTextInput(bool on, Rect area) override { live_.SetTextInput(on, area); }

    // After a replay: whether it was played, and the first game frame (1 is the frame the scene
    // was built in) at whose checksum the game differed from the recording.
    bool played() const { return played_; }
    std::optional<int64_t> divergedAt() const { return divergedAt_; }
    // The playback compared every checksum the game needs, its end included: the result line's
    // score is vouched for. A replay without them reads "unchecked".
    bool checkedWhole() const;
    // The replay being played or the game being recorded, as it stands.
    const ReplayFile& tape() const { return tape_; }

private:
    enum class Mode { Idle, Recording, Playing };

    void BeforeBuild(int scene);
    void AfterBuild(int scene);
    void StartRecording();
    void StartPlaying(ReplayFile file);
    void EndGame();
    void EndPlaying(bool toMenu);
    bool RanOut(BackendEvents& out);
    void Record(BackendEvents& out);
    void Feed(BackendEvents& out);
    struct Area {
        int32_t width = 0, height = 0;  // play-area pixels
    };
    // The viewer's presses, from the window's play area, go to the watch controls.
    void PassToViewer(const BackendEvents& live, Area liveArea);
    // After the last recorded frame: the viewer's own input works the results.
    void Rest(const BackendEvents& live, Area liveArea, BackendEvents& out);
    static std::optional<std::vector<uint8_t>> Finish();
    static void MarkEnd();

    Backend& live_;
    Mode mode_ = Mode::Idle;
    ReplayFile tape_;
    size_t cursor_ = 0;         // frames of the tape played or recorded in this game
    bool buildAnnounced_ = false;  // this frame builds the game scene the deck prepared for
    double step_ = 1.0 / 60.0;  // this frame's step, as the game gets it
    std::optional<ReplayFile> once_;  // --replay: the replay for the run's game
    bool endRun_ = false;       // --replay ran out: the next poll ends the run
    bool fromMenu_ = false;     // watching began in the menu, so it ends there
    // The menu's play stream, put back after a watch so the next game does not follow the watched one.
    std::optional<RandomStream> streamBeforeWatch_;
    bool resting_ = false;      // a watch from the menu played to its end and shows the results
    ReplaySettings menuSettings_;  // the menu's own, put back after a watch
    bool played_ = false;
    std::optional<int64_t> divergedAt_;
    bool finalChecked_ = false;
    // `midFrame`: at the game's end, before the frame is presented.
    void TakeFinal(bool midFrame = false);
    void CheckFinal();
    std::string recordPath_;
    std::optional<uint64_t> firstSeed_;
    int drawn_ = 0;  // frames since the last one drawn, for watching at 2x and 4x
    std::pair<int32_t, int32_t> fixed_{0, 0};  // the play area the live backend was given

    static inline ReplayDeck* current_ = nullptr;
};

}  // namespace mw
