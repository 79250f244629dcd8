// Record-and-replay round trips through the replay deck, as the app runs it: each game recorded
// from the frame its scene is built in, then played back headless from the file alone.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AutoplayBackend.h"
#include "app/DeviceFingers.h"
#include "engine/BackendWrapper.h"
#include "engine/FloatMath.h"
#include "app/ReplayDeck.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/device/Storage.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LiveMode.h"
#include "game/enemies/MeteoriteBase.h"
#include "game/meta/MainMenu.h"
#include "game/replay/ReplayBanner.h"
#include "game/replay/ReplaySession.h"
#include "game/skills/LevelUpPanel.h"
#include "scenes/Scenes.h"
#include "scenes/game/GameResultProbe.h"
#include "support/FolderHashes.h"
#include "support/ReplayBytes.h"
#include "support/ReplayFixture.h"
#include "support/ResultLine.h"
#include "support/StreamCapture.h"

namespace mw {
namespace {

using test::ResultLine;

// The defaulted comparison covers every field, and the time is compared as an exact double. Two
// outcomes are therefore equal only if the runs agree on the frame count and on the summed clock,
// not just on the score.
struct Outcome {
    int32_t score, level, lives, kills, crashes;
    int64_t frames;
    double time;
    bool operator==(const Outcome&) const = default;
};

// Lets a failed comparison print both outcomes field by field.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "score " << o.score << " level " << o.level << " lives " << o.lives << " kills " << o.kills
              << " crashes " << o.crashes << " frames " << o.frames << " time " << o.time;
}

// Reads static counters and the global clock, so callers take it before the Runtime::ResetAll that
// closes a run.
Outcome Now() {
    return {GameResultProbe::score, GameResultProbe::level, GameResultProbe::lives, MeteoriteBase::destroyedCount,
            MeteoriteBase::crashedCount, Time::frameCount, Time::time};
}

using Script = std::function<bool(HeadlessBackend&)>;  // false: stop the run

struct Recording {
    Outcome outcome;
    std::vector<uint8_t> bytes;
};

// Adds the keys and sticks a test holds, frame by frame, to what the backend reports.
class HeldControls final : public BackendWrapper {
public:
    HeldControls(Backend& inner, std::function<void(Controls&)> hold) : BackendWrapper(inner), hold_(std::move(hold)) {}
    void Poll(BackendEvents& out) override {
        inner_.Poll(out);
        hold_(out.controls);
    }

private:
    std::function<void(Controls&)> hold_;
};

class ReplayDeckTest : public test::ReplayFixture {
protected:
    // What the keys and a pad hold in each frame of a recording, when set.
    std::function<void(Controls&)> controls;

    // Plays `scene` for `seconds` of game time, with the bot or a script at the fingers, and
    // returns where the game stood and its replay.
    Recording Record(int scene, uint64_t seed, double seconds, bool bot, const Script& script = {},
                     double frameSeconds = 1.0 / 60.0) {
        Runtime::ResetAll();
        Random::Seed(seed);
        HeadlessBackend headless;
        headless.frameSeconds = frameSeconds;
        std::unique_ptr<AutoplayBackend> player;
        if (bot) player = std::make_unique<AutoplayBackend>(headless);
        // Keys and a pad, when a test gives them, reach the game as the window's do.
        std::unique_ptr<Backend> held;
        std::unique_ptr<DeviceFingers> devices;
        if (controls) {
            held = std::make_unique<HeldControls>(headless, controls);
            devices = std::make_unique<DeviceFingers>(*held);
        }
        ReplayDeck deck(devices ? static_cast<Backend&>(*devices) : player ? static_cast<Backend&>(*player) : headless);
        deck.FirstSeed(seed);
        Runtime runtime(deck);
        RegisterScenes();
        SceneManager::LoadScene(scene);
        while (Time::time + 1e-9 < seconds && runtime.Frame())
            if (script && !script(headless)) break;
        deck.EndRun();
        Recording r{Now(), deck.tape().Encode()};
        Runtime::ResetAll();
        return r;
    }

    // What a playback ended with: divergedAt is empty when no checksum disagreed, and framesLeft
    // is the number of recorded frames that were not played.
    struct Replayed {
        Outcome outcome;
        std::optional<int64_t> divergedAt;
        size_t framesLeft;
    };
    // Plays a replay back headless, on a play area of its own size.
    Replayed Replay(const std::vector<uint8_t>& bytes, int width = 1080, int height = 2160) {
        ReplayRead read = ReplayFile::Decode(bytes);
        EXPECT_TRUE(read.file) << read.error;
        // An ASSERT cannot be used in a function that returns a value, so a failed decode is
        // reported above and an empty result is returned.
        if (!read.file) return {};
        Runtime::ResetAll();
        HeadlessBackend headless(width, height);
        ReplayDeck deck(headless);
        // The scene and the frame count are copied out first, because the file is moved into the
        // deck below.
        const int scene = read.file->scene;
        const size_t frames = read.file->frames.size();
        deck.PlayOnce(std::move(*read.file));
        Runtime runtime(deck);
        RegisterScenes();
        SceneManager::LoadScene(scene);
        int64_t ran = 0;
        while (runtime.Frame()) ++ran;
        // The call to Frame that returns false is not counted, so zero frames left means that
        // exactly the recorded number ran.
        Replayed r{Now(), deck.divergedAt(), frames - static_cast<size_t>(ran)};
        EXPECT_TRUE(deck.played());
        Runtime::ResetAll();
        return r;
    }

};

struct BotCase {
    const char* name;
    int scene;
    uint64_t seed;
    // Game seconds to record. It also sets the size limit of the tape at 800 bytes a second, so 75
    // s allows 60,000 bytes.
    double seconds;
};
// Found by GoogleTest through argument lookup, so a parameter is printed by its name instead of
// its raw bytes.
void PrintTo(const BotCase& c, std::ostream* os) { *os << c.name; }

class BotRoundTrip : public ReplayDeckTest, public ::testing::WithParamInterface<BotCase> {};

TEST_P(BotRoundTrip, ReplayPlaysTheRecordedGameFrameForFrame) {
    const BotCase& c = GetParam();
    const Recording rec = Record(c.scene, c.seed, c.seconds, true);
    ASSERT_GT(rec.outcome.kills, 3) << "the bot played";
    const Replayed back = Replay(rec.bytes);
    EXPECT_EQ(back.outcome, rec.outcome);
    EXPECT_EQ(back.divergedAt, std::nullopt);
    EXPECT_EQ(back.framesLeft, 0u);
    // About 30 KB a minute of the bot's two busy fingers: ten minutes stay a few hundred KB.
    EXPECT_LT(rec.bytes.size(), static_cast<size_t>(c.seconds * 800)) << rec.bytes.size() << " bytes";
}

// Two seeds for each of the three game scenes. The names become part of the test names, so they
// must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Modes, BotRoundTrip,
                         ::testing::Values(BotCase{"Original3", 1, 3, 75}, BotCase{"Original11", 1, 11, 75},
                                           BotCase{"Speed3", 2, 3, 40}, BotCase{"Speed11", 2, 11, 40},
                                           BotCase{"Tutorial3", 3, 3, 60}, BotCase{"Tutorial11", 3, 11, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// World objects have to go through the camera to become a touch position, while a UI rectangle's
// centre is used as a touch position directly.
Vec2 ScreenOf(const Object& o) { return Camera::WorldToScreen(o.transform.position()); }
Vec2 CentreOf(RectTransform& r) { return r.worldRect().center(); }

// A player with two fingers: holds both weapon ends and turns the beam round the ring, takes the first skill
// offered, pauses with the pause button and resumes with the back key, then lets go and watches
// the planet lose its lives. Every step is taken from what the game shows, as a player would.
struct ScriptedPlayer {
    // The steps run strictly in this order. Each change goes through `next`, which also notes the
    // frame, so a step measures its waits from its own start.
    enum Step { Wait, Sweep, Picked, Paused, Resumed, LetGo, Over } step = Wait;
    float angle = 0;
    int64_t stepFrame = 0;
    bool sawPause = false;
    bool skillTaken = false;
    // Finger ids of the two held weapon ends. The taps use 2 and 3, so a tap never replaces a
    // finger that is still holding the beam.
    static constexpr int64_t kEnds[2] = {1, 4};

    // Screen position of one end on a circle of 90 world units. The second end is half a turn
    // further on: at angle 0 they are at x = 90 and x = -90.
    Vec2 EndAt(int64_t i) const {
        const float a = angle + (i ? 3.14159265f : 0.f);
        return Camera::WorldToScreen({90.f * std::cos(a), 90.f * std::sin(a), 0});
    }
    void MoveEnds(HeadlessBackend& b) const {
        for (int64_t i = 0; i < 2; ++i) {
            const Vec2 s = EndAt(i);
            b.Move(kEnds[i], s.x, s.y);
        }
    }

    // Called by Record after each frame; it acts on what that frame left and returns false only
    // when the run should stop.
    bool operator()(HeadlessBackend& b) {
        GameManager* gm = GameManager::instance;
        // Before the game scene is built there is nothing to touch, so the run simply goes on.
        if (!gm) return true;
        const int64_t f = Time::frameCount;
        auto next = [&](Step s) {
            step = s;
            stepFrame = f;
        };
        // The finger goes down now and its release is queued two frames ahead, so the press is
        // held over a frame boundary.
        auto tap = [&](int64_t finger, Vec2 at) {
            b.Down(finger, at.x, at.y);
            b.Script(f + 2, {finger, TouchEvent::Kind::Up, at});
        };
        switch (step) {
            case Wait: {
                // 240 frames are four seconds at 60 frames a second.
                if (f < 240) break;
                const std::vector<Object*> ends = Scene::Live().FindAllWithTag("Point");
                if (ends.size() < 2) break;
                const Vec3 p = ends[0]->transform.position();
                // The sweep starts from the first end's real angle, so the beam does not jump when
                // the fingers begin to move.
                angle = std::atan2(p.y, p.x);
                for (int64_t i = 0; i < 2; ++i) {
                    const Vec2 s = ScreenOf(*ends[static_cast<size_t>(i)]);
                    b.Down(kEnds[i], s.x, s.y);
                }
                next(Sweep);
                break;
            }
            case Sweep: {
                // The beam is a diameter of the ring, turning.
                angle += 0.03f;
                // At 0.03 radians a frame the beam makes a full turn in about 210 frames, 3.5 s at
                // 60 frames a second, and it keeps turning until a skill is on offer.
                MoveEnds(b);
                LevelUpPanel* panel = LiveMode::Panel();
                // Taps only when the panel is waiting for a choice, no upgrade is under way and
                // time is running. The level check keeps the tap for after the first level-up.
                if (gm->currentLevel >= 2 && panel && panel->onSkillSelect && !LiveMode::Upgrading() &&
                    Time::timeScale > 0) {
                    tap(2, panel->skillButtons[0]->transform().position().xy());
                    next(Picked);
                }
                break;
            }
            case Picked:
                // onSkillSelect was set when the tap was made; finding it cleared 30 frames later
                // shows that the tap chose a skill. This is read before the pause tap at frame 60.
                if (f - stepFrame == 30) skillTaken = LiveMode::Panel() && !LiveMode::Panel()->onSkillSelect;
                if (f - stepFrame == 60) {
                    tap(3, CentreOf(*gm->hud.pauseButton));
                    next(Paused);
                }
                break;
            case Paused:
                // Latched, since the time scale is back to normal by the end of the run. The wait
                // is counted in frames because game time stands still during the pause.
                sawPause = sawPause || Time::timeScale == 0.f;
                if (f - stepFrame == 40) {
                    b.PressBack();
                    next(Resumed);
                }
                break;
            case Resumed:
                if (f - stepFrame == 20) {
                    // The angle has not changed since the sweep ended, so the fingers lift exactly
                    // where they were holding.
                    for (int64_t i = 0; i < 2; ++i) {
                        const Vec2 s = EndAt(i);
                        b.Up(kEnds[i], s.x, s.y);
                    }
                    next(LetGo);
                }
                break;
            case LetGo:
                if (!gm->onGame) next(Over);
                break;
            case Over:
                return f - stepFrame < 180;  // the result panel's first seconds, then stop
        }
        return true;
    }
};

TEST_F(ReplayDeckTest, ScriptedTouchesWithAPauseASkillAndAGameOverReplayExactly) {
    ScriptedPlayer player;
    // Passed by reference: std::function would otherwise copy the player, and the checks below
    // would read an object that never played. The 900 s are only a ceiling, as the script ends the
    // run itself.
    const Recording rec = Record(1, 5, 900, false, std::ref(player));
    ASSERT_EQ(player.step, ScriptedPlayer::Over) << "the script reached the game over; " << rec.outcome;
    EXPECT_TRUE(player.sawPause);
    EXPECT_TRUE(player.skillTaken);
    EXPECT_GE(rec.outcome.level, 2);
    EXPECT_EQ(rec.outcome.lives, 0);
    const Replayed back = Replay(rec.bytes);
    EXPECT_EQ(back.outcome, rec.outcome);
    EXPECT_EQ(back.divergedAt, std::nullopt);
}

TEST_F(ReplayDeckTest, AGamePlayedWithKeysAndAPadReplaysFromItsFingers) {
    // A turn with the keys, then the sticks swept round, then let go and held again.
    controls = [](Controls& c) {
        const double t = Time::time;
        if (t > 5 && t < 9) c.turn[0] = 1;
        if (t > 9 && t < 20) {
            const float a = static_cast<float>(t) * 2.f;
            c.stick[0] = Vec2{Cos(a), Sin(a)};
            c.stick[1] = Vec2{-Cos(a), -Sin(a)} * 0.6f;
        }
        if (t > 20 && t < 20.05) c.letGo = true;
        if (t > 21 && t < 30) c.turn[1] = -1;
    };
    const Recording rec = Record(1, 9, 30, false);
    ASSERT_GT(rec.outcome.kills, 0) << "the keys and sticks held the beam";
    controls = nullptr;
    const Replayed back = Replay(rec.bytes);
    EXPECT_EQ(back.outcome, rec.outcome);
    EXPECT_EQ(back.divergedAt, std::nullopt);
}

TEST_F(ReplayDeckTest, FrameStepsComeFromTheFileAndTheWindowSizeDoesNotMatter) {
    // Recorded at an uneven 40 to 75 frames a second, played back on a backend of 60 and on a play
    // area of another size.
    int n = 0;
    const Script uneven = [&n](HeadlessBackend& b) {
        // Set after a frame, so it applies to the next one. The steps run 1/75, 1/75, 1/75 and
        // then 1/40, and from there every third is a long one.
        b.frameSeconds = (++n % 3 == 0) ? 1.0 / 40.0 : 1.0 / 75.0;
        return true;
    };
    const Recording rec = Record(1, 7, 60, true, uneven, 1.0 / 75.0);
    ASSERT_GT(rec.outcome.kills, 3);
    // The two sizes differ in shape as well, 1:2 against 9:16, so positions must survive a change
    // of proportions.
    for (auto [w, h] : {std::pair{1080, 2160}, std::pair{720, 1280}}) {
        const Replayed back = Replay(rec.bytes, w, h);
        EXPECT_EQ(back.outcome, rec.outcome) << w << "x" << h;
        EXPECT_EQ(back.divergedAt, std::nullopt) << w << "x" << h;
    }
}

TEST_F(ReplayDeckTest, AChangedTouchIsFoundAtTheNextChecksum) {
    const Recording rec = Record(1, 3, 40, true);
    ReplayFile file = ReplayFile::Decode(rec.bytes).file.value();
    // Shift the bot's fingers a quarter of the play area sideways for a second and a half, from
    // frame 1200 on: the weapon ends are elsewhere at the next checksum.
    const size_t from = 1200;
    ASSERT_GT(file.frames.size(), from + 90);
    for (size_t i = from; i < from + 90; ++i) {
        ReplayFrame f = file.frames[i];
        for (ReplayTouch& t : f.touches) t.x += ReplayFile::kUnit / 4;
        file.frames.Set(i, f);
    }
    const Replayed back = Replay(file.Encode());
    ASSERT_TRUE(back.divergedAt.has_value());
    EXPECT_GT(*back.divergedAt, static_cast<int64_t>(from));
    EXPECT_LE(*back.divergedAt, static_cast<int64_t>(from) + ReplayFile::kChecksumFrames);
}

TEST_F(ReplayDeckTest, WatchingFromTheMenuPlaysTheGameAndReturnsWithTheMenusSettings) {
    // A game in the mirrored layout, watched by a player who uses the usual one.
    Runtime::ResetAll();
    ReplaySettings mirrored;
    Recording rec;
    {
        Random::Seed(9);
        HeadlessBackend headless;
        AutoplayBackend bot(headless);
        ReplayDeck deck(bot);
        Runtime runtime(deck);
        RegisterScenes();
        SceneManager::LoadNow(0);
        ASSERT_NE(MainMenu::instance, nullptr);
        MainMenu::instance->settings.uiNegative = true;
        MainMenu::instance->settings.tutorialed = true;
        SceneManager::LoadScene(1);
        while (Time::time < 45) runtime.Frame();
        EXPECT_TRUE(deck.tape().settings.uiNegative);
        rec.bytes = deck.tape().Encode();
        rec.outcome = Now();
        Runtime::ResetAll();
    }
    // Kept as the replay of the best original score, which the records page offers to watch.
    ASSERT_TRUE(Storage::MakeFolder("replays"));
    ASSERT_TRUE(Storage::WriteFile("replays/original-777-1.replay", rec.bytes));

    HeadlessBackend headless;
    ReplayDeck deck(headless);
    Runtime runtime(deck);
    RegisterScenes();
    SceneManager::LoadNow(0);
    ASSERT_NE(MainMenu::instance, nullptr);
    MainMenu::instance->settings.uiNegative = false;
    MainMenu::instance->progress.originalScores = {777, 0, 0};
    runtime.Frame();
    MainMenu::instance->LocalRecordSetting();
    MainMenu::instance->MenuToMenu(2);
    for (int i = 0; i < 30; ++i) runtime.Frame();
    // The menu's stream stands elsewhere than where the recorded game left it.
    Random::NextUInt();
    const uint64_t menuStream = Random::PlayFingerprint();
    ASSERT_TRUE(MainMenu::instance->scene.originalWatchButtons[0]->activeInHierarchy());
    MainMenu::instance->scene.originalWatchButtons[0]->Get<Button>()->onClick.Invoke();
    bool watched = false;
    for (int i = 0; i < 60 * 60 && !(watched && SceneManager::activeIndex() == 0); ++i) {
        runtime.Frame();
        if (ReplaySession::watching() && GameManager::instance) {
            watched = true;
            EXPECT_TRUE(MainMenu::instance->settings.uiNegative) << "the game plays in its own layout";
            // The banner has the watch's controls: no pause button or control hint of the game's.
            EXPECT_EQ(GameManager::instance->hud.pauseButton->object().Get<Image>()->color.a, 0.f);
            const Object* hint = Scene::Live().Find("ControlHintBand");
            EXPECT_TRUE(hint == nullptr || !hint->activeInHierarchy());
        }
    }
    ASSERT_TRUE(watched);
    EXPECT_EQ(SceneManager::activeIndex(), 0) << "the watch ends in the menu";
    runtime.Frame();
    EXPECT_EQ(MainMenu::instance->currentMenuNumber(), 2) << "on the records page it was watched from";
    EXPECT_EQ(ReplaySession::state(), ReplaySession::State::Off);
    EXPECT_EQ(GameResultProbe::score, rec.outcome.score);
    EXPECT_EQ(deck.divergedAt(), std::nullopt);
    EXPECT_FALSE(MainMenu::instance->settings.uiNegative) << "the menu's own setting is back";
    EXPECT_EQ(Random::PlayFingerprint(), menuStream) << "the next game does not follow from the watched one";
}

TEST_F(ReplayDeckTest, AWatchOfAFileOrDownloadThatCannotBeReadGoesBackToTheMenu) {
    const std::string path = (dir / "broken.replay").string();
    std::ofstream(path, std::ios::binary) << "MWREPLAY not really";
    const std::string text = "MWREPLAY not really";
    for (bool downloaded : {false, true}) {
        SCOPED_TRACE(downloaded ? "downloaded" : "a file");
        HeadlessBackend headless;
        ReplayDeck deck(headless);
        Runtime runtime(deck);
        RegisterScenes();
        SceneManager::LoadNow(0);
        LogCapture log;
        if (downloaded) ReplaySession::RequestWatch(std::vector<uint8_t>(text.begin(), text.end()));
        else ReplaySession::RequestWatch(path);
        SceneManager::LoadSceneAsync(1);
        for (int i = 0; i < 10; ++i) runtime.Frame();
        EXPECT_EQ(SceneManager::activeIndex(), 0) << "no game is played instead";
        EXPECT_EQ(ReplaySession::state(), ReplaySession::State::Off);
        EXPECT_FALSE(deck.played());
        EXPECT_EQ(log.Count(downloaded ? "replay refused: " : "replay " + path + " refused: "), 1);
    }
}

// A replay of no frames (the reader takes it) plays nothing: --replay ends the run at once, and a
// watch of it from the menu brings the menu back.
TEST_F(ReplayDeckTest, AReplayOfNoFramesPlaysNothing) {
    const std::string path = (dir / "empty.replay").string();
    ASSERT_TRUE(ReplayFile::Decode(test::ReplayBytes(2)).file->Save(path));
    EXPECT_NE(ResultLine({"--headless", "--replay", path, "--data-dir", dir.string()}).find(" frames=0 "),
              std::string::npos);

    // The same file again, this time as a watch from the menu.
    HeadlessBackend headless;
    ReplayDeck deck(headless);
    Runtime runtime(deck);
    RegisterScenes();
    SceneManager::LoadNow(0);
    ReplaySession::RequestWatch(path);
    SceneManager::LoadSceneAsync(2);
    for (int i = 0; i < 10; ++i) runtime.Frame();
    // Unlike a refused file, an empty replay counts as played.
    EXPECT_TRUE(deck.played());
    EXPECT_EQ(SceneManager::activeIndex(), 0);
    EXPECT_EQ(ReplaySession::state(), ReplaySession::State::Off);
}

// --replay plays one game: the watch controls' way back to the menu ends the run there.
TEST_F(ReplayDeckTest, LeavingAReplayOfTheCommandLineEndsTheRun) {
    // The recording lasts ten seconds, about 600 frames, so after the 120 frames below the tape is
    // far from its end and only the leave button can stop the run.
    ReplayFile file = ReplayFile::Decode(Record(2, 4, 10, true).bytes).file.value();
    HeadlessBackend headless;
    ReplayDeck deck(headless);
    deck.PlayOnce(std::move(file));
    Runtime runtime(deck);
    RegisterScenes();
    SceneManager::LoadScene(2);
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(runtime.Frame());
    ASSERT_NE(ReplayBanner::instance, nullptr);
    const Vec2 leave = ReplayBanner::instance->leaveButton->object().Get<RectTransform>()->worldRect().center();
    headless.Down(9, leave.x, leave.y);
    // The touch has two frames to take effect; the second is not run if the first already ends the
    // run.
    EXPECT_FALSE(runtime.Frame() && runtime.Frame()) << "the run ends";
    EXPECT_NE(SceneManager::activeIndex(), 0) << "no menu is played instead";
    EXPECT_EQ(ReplaySession::state(), ReplaySession::State::Off);
}

TEST_F(ReplayDeckTest, TheCommandLineRecordsAndReplaysAndRefusesADamagedFile) {
    const std::string file = (dir / "run.replay").string();
    const std::string played = ResultLine({"--headless", "--autoplay", "--scene", "2", "--seed", "4", "--game-seconds",
                                           "20", "--data-dir", dir.string(), "--record", file});
    const std::string replayed = ResultLine({"--headless", "--replay", file, "--data-dir", dir.string()});
    ASSERT_NE(played.find("result scene=2 seed=4 frames=1200"), std::string::npos) << played;
    EXPECT_EQ(replayed, played.substr(0, played.size() - 1) + " replay=ok\n");

    std::vector<uint8_t> bytes = ReplayFile::Load(file).value().Encode();
    bytes[bytes.size() / 2] ^= 0x40;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    LogCapture log;
    test::StreamCapture out(std::cout);
    EXPECT_EQ(Main({"--headless", "--replay", file}), 2);
    EXPECT_EQ(out.text(), "") << "no game is played";
    EXPECT_TRUE(log.Contains("replay " + file + " refused: it is damaged"));
}

// Only a replay whose checksums reach its end vouches for its result line: one without them is
// "unchecked", and an edit behind the last block checksum is found at the end.
TEST_F(ReplayDeckTest, AReplayIsOkOnlyWhenItsChecksumsCoverItsEnd) {
    const std::string made = (dir / "made.replay").string();
    ResultLine({"--headless", "--autoplay", "--scene", "1", "--seed", "3", "--game-seconds", "20.5", "--data-dir",
                dir.string(), "--record", made});
    const ReplayFile recorded = ReplayFile::Load(made).value();
    ASSERT_NE(recorded.frames.size() % ReplayFile::kChecksumFrames, 0u) << "the last frames lie past a block";
    ASSERT_TRUE(recorded.FullyChecked());

    struct Case {
        const char* name;
        void (*edit)(ReplayFile&);
        const char* says;
    };
    const Case cases[] = {
        {"as recorded", [](ReplayFile&) {}, " replay=ok"},
        {"no checksums", [](ReplayFile& f) { f.checksums.clear(), f.finalChecksum.reset(); }, " replay=unchecked"},
        {"no final checksum", [](ReplayFile& f) { f.finalChecksum.reset(); }, " replay=unchecked"},
        {"last frame edited", [](ReplayFile& f) { f.frames.SetStep(f.frames.size() - 1, f.frames.back().stepTicks + 5000); }, " replay=diverged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayFile f = recorded;
        c.edit(f);
        const std::string file = (dir / "edited.replay").string();
        ASSERT_TRUE(f.Save(file));
        EXPECT_NE(ResultLine({"--headless", "--replay", file, "--data-dir", dir.string()}).find(c.says),
                  std::string::npos);
    }
}

// A game that ends on the last frame of a checksum block ends before that block's checksum is
// taken: its final checksum is still the state at its end, and the replay holds. Nobody touches
// anything in these games, and each ends on a block's last frame (frame 540 and others).
TEST_F(ReplayDeckTest, AGameEndingOnABlocksLastFrameReplaysOk) {
    for (const char* seed : {"1703518390913677321", "16761781074300667444", "2239735110392493031", "1783829026464712853"}) {
        SCOPED_TRACE(seed);
        const std::string file = (dir / "end.replay").string();
        const std::string played = ResultLine(
            {"--headless", "--scene", "1", "--seed", seed, "--game-seconds", "30", "--data-dir", dir.string(), "--record", file});
        ASSERT_NE(played.find(" lives=0 "), std::string::npos) << "the game is over: " << played;
        EXPECT_EQ(ResultLine({"--headless", "--replay", file, "--data-dir", dir.string()}),
                  played.substr(0, played.size() - 1) + " replay=ok\n");
    }
}

// A replay played with --replay on a player's own data folder changes none of its files, though
// the replay was made with another layout and weapon: they are the game's for the replay only.
TEST_F(ReplayDeckTest, AReplayOnThePlayersFolderChangesNoFile) {
    const std::string made = (dir / "made.replay").string();
    ResultLine({"--headless", "--autoplay", "--scene", "2", "--seed", "4", "--game-seconds", "10", "--data-dir",
                dir.string(), "--record", made});
    ReplayFile other = ReplayFile::Load(made).value();
    other.settings.uiNegative = !other.settings.uiNegative;
    // Picks 3, or 4 if the recording already used 3, so the weapon always differs from the
    // recorded one.
    other.settings.weaponId = other.settings.weaponId == 3 ? 4 : 3;
    const std::string file = (dir / "other.replay").string();
    ASSERT_TRUE(other.Save(file));
    // Taken after both replay files are written, so they are part of the comparison too.
    const auto before = test::FolderHashes(dir);
    ASSERT_TRUE(before.count("settingssavedata.ren") && before.count("savedata.ren"));

    // Either verdict will do: with another weapon the game may differ from its recording, and only
    // the files matter here.
    EXPECT_NE(ResultLine({"--headless", "--replay", file, "--data-dir", dir.string()}).find(" replay="), std::string::npos);
    EXPECT_EQ(test::FolderHashes(dir), before);
}

}  // namespace
}  // namespace mw
