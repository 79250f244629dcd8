// The spawn director in a fixture scene with the game's pools: difficulty, log lines, spawn angles,
// spawn set-up and the five sequences.
#include "game/enemies/spawn/MapManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/Player.h"
#include "game/enemies/pools/O_Damageorite.h"
#include "game/enemies/pools/O_DirectMeteorite.h"
#include "game/enemies/pools/O_ExoticLaser.h"
#include "game/enemies/pools/O_GiantMeteorite.h"
#include "game/enemies/pools/O_HighHomingMeteorite.h"
#include "game/enemies/pools/O_HomingMeteorite.h"
#include "game/enemies/pools/O_Lifeorite.h"
#include "game/enemies/pools/O_MiddleMeteorite.h"
#include "game/enemies/spawn/SpawnPatterns.h"
#include "scenes/game/EnemyTemplates.h"
#include "support/EngineFixture.h"

namespace mw {
namespace {

// Runs the spawn director in simulated time, with the game's pools where a test needs them and a
// game manager and player that only hold fields. Each test builds its own scene first, and the
// next frame starts the director's sequences, so times are measured from there. Spawn operations
// and patterns are also called directly, and what they did is read from the active copies in the
// pools. Longer runs watch the pools frame by frame and note each activation. The frame length
// here serves as tolerance for events that can only fall on whole frames.
constexpr double kFrame = 1.0 / 60;

// Building is left to the tests because they differ in what they need: the pools can be left out,
// and so can the game manager and player.
class MapManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::SetQuiet(true);  // the difficulty lines every 5 s; captures still see them
    }
    void TearDown() override {
        // The quiet switch belongs to the whole log, not to this fixture, so it must be undone for
        // the tests that follow.
        Log::SetQuiet(false);
        EngineFixture::TearDown();
    }
    // The director, optionally with the game's pools, and the game manager and player as plain
    // state holders (their object stays inactive, so only their fields take part).
    void Build(bool pools, bool withGame = true) {
        // A fixed seed makes the random angles, waves and waits repeat from run to run.
        Random::Seed(7);
        Scene::BuildScope scope;
        if (withGame) {
            Object& state = CreateObject("game state");
            state.SetActive(false);
            game = &state.Add<GameManager>();
            player = &state.Add<Player>();
            player->CheckSceneReferences(Wiring::OnMissing::StandIn);
        }
        if (pools) EnemyTemplates::AddGamePools(CreateObject("pools"));
        Object& d = CreateObject("MapManager");
        director = &d.Add<MapManager>();
        // The first letter tells the size, so the spawn test can see that each kind draws from its
        // own list.
        director->meteoritesS = {"s0", "s1", "s2", "s3"};
        director->meteoritesM = {"m0", "m1", "m2"};
        director->meteoritesL = {"l0", "l1"};
    }

    // Both pointers stay null when the scene is built without a game.
    GameManager* game = nullptr;
    Player* player = nullptr;
    MapManager* director = nullptr;
};

TEST_F(MapManagerTest, DifficultyRisesEveryFiveSecondsIn32BitFloats) {
    Build(false);
    Frames(1);  // the first frame starts the sequences
    EXPECT_EQ(director->baseHp, 4.f);
    EXPECT_EQ(director->baseDelay, 2.f);
    EXPECT_EQ(director->baseSpeed, 7);
    EXPECT_EQ(director->currentPhase, 1);
    // The state expected a given number of seconds after the first frame.
    struct Row {
        double seconds;
        float baseHp, baseDelay;
        int32_t baseSpeed, currentPhase;
        float maxComboDelay;
    };
    // Exact 32-bit results (in double the 300 s value would be 907.68896).
    const Row rows[] = {
        {5, 4.19999981f, 1.98500001f, 7, 1, 2.9749999f},
        {60, 7.60380077f, 1.82000017f, 8, 1, 2.69999886f},
        {80, 9.96702957f, 1.76000023f, 8, 2, 2.59999847f},
        {160, 36.7468185f, 1.52000046f, 9, 3, 2.19999695f},
        {240, 198.625992f, 1.28000069f, 11, 4, 1.7999965f},
        {300, 907.686523f, 1.10000086f, 12, 4, 1.7999965f},
        {665, 758516416.f, 0.00500165019f, 18, 4, 1.7999965f},
        {670, 963315840.f, -0.00999834947f, 18, 4, 1.7999965f},
    };
    double start = Time::time;
    for (const Row& r : rows) {
        // Waits up to a moment counted from the start instead of adding up intervals, so rounding
        // to whole frames cannot pile up. The extra 0.05 s lands just after the step.
        Seconds(start + r.seconds + 0.05 - Time::time);
        SCOPED_TRACE(std::to_string(r.seconds) + " s");
        // Compared exactly on purpose: a change in the type or order of the arithmetic would
        // already show in the last digits.
        EXPECT_EQ(director->baseHp, r.baseHp);
        EXPECT_EQ(director->baseDelay, r.baseDelay);
        EXPECT_EQ(director->baseSpeed, r.baseSpeed);
        EXPECT_EQ(director->currentPhase, r.currentPhase);
        EXPECT_EQ(player->maxComboDelay, r.maxComboDelay) << "lowered while above 1.8, then left";
        // The reciprocal has to be renewed whenever the delay changes, or the two fields would
        // drift apart.
        EXPECT_EQ(player->multipleMaxComboDelay, 1.f / r.maxComboDelay);
    }
}

TEST_F(MapManagerTest, WritesTwoDiagnosticLinesEveryFiveSeconds) {
    Build(false);
    // Appears as the first number of the second line, in front of the base hit points.
    player->currentDamage = 2.5f;
    LogCapture log;
    Frames(1);
    double start = Time::time;
    Seconds(4.9);
    EXPECT_TRUE(log.lines().empty());
    Seconds(start + 10.05 - Time::time);
    // The numbers show at most seven significant digits: 4.19999981 is written as 4.2, and
    // 9.96702957 at 80 s as 9.96703.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"* COUNT 1 | PHASE 1 *", "2.5 : 4.2", "* COUNT 2 | PHASE 1 *",
                                                      "2.5 : 4.409999"}));
    Seconds(start + 80.05 - Time::time);
    // 80 s hold 16 steps. Each writes its count line first and its values second, which is why the
    // count line is the last but one.
    EXPECT_EQ(log.Count("* COUNT "), 16);
    ASSERT_GE(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[log.lines().size() - 2], "* COUNT 16 | PHASE 2 *");
    EXPECT_EQ(log.lines().back(), "2.5 : 9.96703");
}

TEST_F(MapManagerTest, SpawnAnglesComeFromTheUpperOrLowerArcOnly) {
    Build(false);
    std::map<int, int> seen;
    int upper = 0;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        int a = director->GetRotation();
        ++seen[a];
        // Adds 1 for an angle in the upper arc, since a true comparison counts as 1.
        upper += a < 180;
        ASSERT_TRUE((a >= 30 && a <= 149) || (a >= 210 && a <= 329)) << a;
    }
    // The arcs hold 240 whole angles, so 6000 draws give each about 25 and a missing edge means a
    // wrong range. An angle never drawn reads as 0 here.
    for (int edge : {30, 149, 210, 329}) EXPECT_GT(seen[edge], 0) << edge;
    // Half the draws with 300 to spare, more than seven standard deviations for an even choice.
    EXPECT_NEAR(upper, draws / 2, draws / 20);
}

// The object a pool handed out last: its first active copy not seen before.
template <class Pool>
auto Activated(std::vector<const void*>& seen) -> typename decltype(Pool::instance->pooledObjects)::value_type {
    // The return type is the pool's own pointer type, while the seen list holds untyped pointers
    // so that one list serves all pools. A copy once reported is not reported again, so this works
    // only while the copies handed out stay active.
    for (auto* m : Pool::instance->pooledObjects) {
        if (!m->object().activeInHierarchy()) continue;
        bool known = false;
        for (const void* s : seen) known = known || s == m;
        if (!known) {
            seen.push_back(m);
            return m;
        }
    }
    return nullptr;
}

TEST_F(MapManagerTest, SpawnOperationsSetUpTheMeteoriteOnTheRingAndActivateIt) {
    Build(true);
    // The only frame in this test. Everything below is read before another step, so positions and
    // speeds are those given at the spawn.
    Frames(1);
    std::vector<const void*> seen;
    auto expectRing = [&](const Transform& t, float angle) {
        EXPECT_NEAR(t.position().x, 220 * std::cos(angle * radian), 1e-3);
        EXPECT_NEAR(t.position().y, 220 * std::sin(angle * radian), 1e-3);
    };
    auto expectSprite = [](SpriteRenderer* sr, std::vector<std::string> names) {
        // A failed assertion leaves only this lambda, and the test goes on with the next kind.
        ASSERT_NE(sr, nullptr);
        EXPECT_NE(std::find(names.begin(), names.end(), sr->sprite), names.end()) << sr->sprite;
    };

    director->MakeDirectMeteorite(90, 21, 5.5f, 3);
    DirectMeteorite* small = Activated<O_DirectMeteorite>(seen);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->originalRotation, 90.f);
    EXPECT_EQ(small->originalSpeed, 21.f);
    EXPECT_EQ(small->speed, 21.f);
    EXPECT_EQ(small->maxHp, 5.5f);
    EXPECT_EQ(small->currentHp, 5.5f);
    EXPECT_EQ(small->score, 3);
    // The last argument of the call sets both the score and the experience.
    EXPECT_EQ(small->exp, 3);
    expectRing(small->transform(), 90);
    expectSprite(small->sr, {"s0", "s1", "s2", "s3"});

    director->MakeMiddleMeteorite(400, 14, 120, 8);
    DirectMeteorite* middle = Activated<O_MiddleMeteorite>(seen);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->originalRotation, 400.f) << "angles beyond 360 are kept";
    EXPECT_EQ(middle->exp, 8);
    // 400 degrees is one full turn plus 40, so it lies at the same point as 40.
    expectRing(middle->transform(), 40);
    expectSprite(middle->sr, {"m0", "m1", "m2"});

    director->MakeGiantMeteorite(250, 7, 320, 20);
    DirectMeteorite* giant = Activated<O_GiantMeteorite>(seen);
    ASSERT_NE(giant, nullptr);
    EXPECT_EQ(giant->speed, 7.f);
    EXPECT_EQ(giant->maxHp, 320.f);
    expectSprite(giant->sr, {"l0", "l1"});

    // The homing kinds start turned towards the planet: within 60 (homing) or 30 (strong) degrees.
    for (int i = 0; i < 40; ++i) {
        director->MakeHomingMeteorite(200, 42, 60, 10, 5);
        HomingMeteorite* h = Activated<O_HomingMeteorite>(seen);
        ASSERT_NE(h, nullptr);
        float turn = h->transform().rotation() - 200;
        // fmod keeps the sign of its first operand, so 720 is added to make it positive: a
        // rotation of -70 gives -270, then 450, then 90.
        turn = std::fmod(turn + 720.f, 360.f);
        // A turn of 90 points the nose straight at the planet, so 30 to 149 is 60 degrees to
        // either side, and 60 to 119 below is 30.
        EXPECT_TRUE(turn >= 30 && turn <= 149) << turn;
        EXPECT_EQ(h->rotateSpeed, 60.f);
        EXPECT_EQ(h->originalSpeed, 42.f);
        expectRing(h->transform(), 200);

        director->MakeHighHomingMeteorite(100, 35, 0, 10, 5);
        HighHomingMeteorite* s = Activated<O_HighHomingMeteorite>(seen);
        ASSERT_NE(s, nullptr);
        turn = std::fmod(s->transform().rotation() - 100 + 720.f, 360.f);
        EXPECT_TRUE(turn >= 60 && turn <= 119) << turn;
        EXPECT_EQ(s->rotateSpeed, 0.f);
    }

    director->MakeLifeorite(60, 100);
    Lifeorite* life = Activated<O_Lifeorite>(seen);
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->originalRotation, 60.f);
    EXPECT_EQ(life->speed, 100);
    expectRing(life->transform(), 60);

    director->MakeDamageorite(300, 100);
    Damageorite* damage = Activated<O_Damageorite>(seen);
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->speed, 100);
    expectRing(damage->transform(), 300);

    // Takes no angle, because the laser draws its own when it is activated.
    director->MakeExoticLaser();
    EXPECT_NE(Activated<O_ExoticLaser>(seen), nullptr);
}

TEST_F(MapManagerTest, APatternPlayedByTheDirectorFillsThePoolsWithItsDesign) {
    Build(true);
    game->onGame = false;  // keep the director's own waves out of the way
    Frames(1);
    director->baseHp = 30;
    // Starting the sequence runs it up to its first wait, so the whole ring is out without another
    // frame.
    SequenceRef wave = director->object().StartSequence(SpawnPatterns::Play(*director, 23));
    std::vector<DirectMeteorite*> ring;
    for (auto* m : O_DirectMeteorite::instance->pooledObjects)
        if (m->object().activeInHierarchy()) ring.push_back(m);
    // The combo trickle takes from the same pool, so the ring is counted now, one frame into the
    // scene, before the trickle adds to it.
    ASSERT_EQ(ring.size(), 12u);
    std::vector<int> angles;
    for (auto* m : ring) {
        EXPECT_EQ(m->speed, 42.f);
        // A tenth of the base hit points of 30, which had to be set before the pattern started.
        EXPECT_FLOAT_EQ(m->maxHp, 3.f);
        EXPECT_EQ(m->exp, 1);
        // Angles may go beyond 360 because they are kept as given, so they are brought into one
        // turn before sorting.
        angles.push_back(static_cast<int>(m->originalRotation) % 360);
        Vec3 p = m->transform().position();
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 220.f, 1e-3);
    }
    std::sort(angles.begin(), angles.end());
    // Twelve meteorites 30 degrees apart close the full circle, wherever the ring begins.
    for (size_t i = 1; i < angles.size(); ++i) EXPECT_EQ(angles[i] - angles[i - 1], 30);
    EXPECT_TRUE(wave.running()) << "then the closing wait";
    // The wave goes on waiting for one base delay after its last spawn, which keeps the next wave
    // back.
    Seconds(director->baseDelay + 0.05);
    EXPECT_FALSE(wave.running());
}

// Counts every activation of the pools' objects, frame by frame.
struct ActivationLog {
    struct Entry {
        std::string kind;
        double time;
        float speed;
    };
    std::vector<Entry> entries;
    // Whether each object was active at the last scan. An object not met before reads as false, so
    // copies added by growth are counted too.
    std::map<const void*, bool> was;

    template <class Pool>
    void Scan(const char* kind) {
        for (auto* m : Pool::instance->pooledObjects) {
            bool now = m->object().activeInHierarchy();
            // Only the change from inactive to active is an entry, so a meteorite that flies for
            // many frames counts once.
            if (now && !was[m]) entries.push_back({kind, Time::time, static_cast<float>(m->speed)});
            was[m] = now;
        }
    }
    void ScanAll() {
        Scan<O_DirectMeteorite>("small");
        Scan<O_MiddleMeteorite>("middle");
        Scan<O_GiantMeteorite>("giant");
        Scan<O_HomingMeteorite>("homing");
        Scan<O_HighHomingMeteorite>("strong");
        Scan<O_Damageorite>("damage");
        Scan<O_Lifeorite>("life");
    }
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : entries) n += e.kind == kind;
        return n;
    }
};

class MapManagerRunTest : public MapManagerTest {
protected:
    void Run(double seconds, ActivationLog& log) {
        double end = Time::time + seconds;
        // The small margin absorbs rounding in the summed frame times, which could otherwise add
        // one frame too many.
        while (Time::time + 1e-9 < end) {
            Frames(1);
            // Scanned after each frame, because a copy that came and went between two scans would
            // be missed.
            log.ScanAll();
        }
    }
};

TEST_F(MapManagerRunTest, BonusMeteoritesComeInTurnEveryBonusDelayOnceTheGameIsOn) {
    Build(true);
    game->onGame = false;
    Frames(1);
    ActivationLog log;
    // Longer than the bonus delay of 10 s plus the one-second look at the game, so a bonus that
    // ignored the switch would show.
    Run(12, log);
    EXPECT_EQ(log.Count("damage") + log.Count("life"), 0) << "no bonus before the game is on";
    EXPECT_EQ(log.Count("middle") + log.Count("giant") + log.Count("homing") + log.Count("strong"), 0)
        << "no wave either";
    EXPECT_GE(log.Count("small"), 5) << "the combo trickle does not wait for the game";
    game->onGame = true;
    double on = Time::time;
    // The first bonus comes after 10 to 11 s and the sixth 50 s later, at 61 s at the latest.
    Run(62, log);
    std::vector<std::string> order;
    std::vector<double> times;
    for (auto& e : log.entries) {
        if (e.kind != "damage" && e.kind != "life") continue;
        order.push_back(e.kind);
        times.push_back(e.time - on);
        EXPECT_EQ(e.speed, 100.f);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"damage", "life", "damage", "damage", "life", "damage"}));
    // The game is looked at once a second, then every bonus comes 10 s after the one before.
    ASSERT_EQ(times.size(), 6u);
    EXPECT_GT(times[0], 10 - kFrame);
    EXPECT_LT(times[0], 11 + 2 * kFrame);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_NEAR(times[i] - times[i - 1], 10, 2 * kFrame);
}

TEST_F(MapManagerRunTest, NoNewWaveWhileNoLifeIsLeftAndWavesResumeAfterARevive) {
    Build(true);
    Frames(1);
    ActivationLog log;
    Run(10, log);
    size_t withLives = log.entries.size();
    // The trickle alone gives about five in 10 s at a delay of 2 s, so more than 12 needs waves.
    EXPECT_GT(withLives, 12u) << "waves and the combo trickle";

    // Let the running wave end, then take every life.
    game->currentLife = 0;
    // Lets a wave that had already begun run out. Its entries are thrown away, but the record of
    // active objects is kept, so those still flying do not count as new.
    Run(20, log);
    log.entries.clear();
    Run(20, log);
    for (auto& e : log.entries) {
        EXPECT_TRUE(e.kind == "small" || e.kind == "damage" || e.kind == "life") << e.kind;
        if (e.kind == "small") {
            // The trickle flies at three times the base speed, 21 while the base is 7, and this
            // tells its small meteorites from those of a wave.
            EXPECT_EQ(e.speed, static_cast<float>(director->baseSpeed * 3));
        }
    }
    // By now the base delay has fallen to about 1.9 s, so 20 s hold 10 or 11 of them.
    EXPECT_LE(log.Count("small"), 11) << "only the combo trickle, one every baseDelay";
    EXPECT_GE(log.Count("small"), 9);

    // Setting the lives is all that is needed: the director kept running and looks at them again.
    game->currentLife = 3;
    log.entries.clear();
    Run(10, log);
    EXPECT_GT(log.entries.size(), 12u) << "a revive brings the waves back";
}

TEST_F(MapManagerRunTest, EnemyLaserFirstComesAfter48To55SecondsThenEvery16To23) {
    Build(true);
    Frames(1);
    double start = Time::time;
    std::vector<double> fired;
    bool was = false;
    // Even the slowest draws put the third laser at 55 + 23 + 23 = 101 s, so 130 s are enough for
    // three.
    while (Time::time - start < 130) {
        Frames(1);
        bool now = false;
        for (auto* l : O_ExoticLaser::instance->pooledObjects) now = now || l->object().activeInHierarchy();
        // Noted when the first laser becomes active after none was. A laser is gone long before
        // the shortest wait of 16 s ends, so two do not run into one.
        if (now && !was) fired.push_back(Time::time - start);
        was = now;
    }
    ASSERT_GE(fired.size(), 3u);
    EXPECT_GE(fired[0], 48 - kFrame);
    EXPECT_LE(fired[0], 55 + 2 * kFrame);
    for (size_t i = 1; i < fired.size(); ++i) {
        EXPECT_GE(fired[i] - fired[i - 1], 16 - 2 * kFrame);
        EXPECT_LE(fired[i] - fired[i - 1], 23 + 2 * kFrame);
    }
}

TEST_F(MapManagerTest, WithoutAGameManagerNoWaveStartsAndNothingBreaks) {
    Build(true, false);
    LogCapture log;
    Frames(1);
    Seconds(12);
    // The pool still has its 8 pre-filled copies and none is active, so no wave has taken one.
    EXPECT_EQ(O_MiddleMeteorite::instance->pooledObjects.size(), 8u);
    for (auto* m : O_MiddleMeteorite::instance->pooledObjects) EXPECT_FALSE(m->object().activeInHierarchy());
    // The difficulty goes on without a game manager: 12 s hold two steps.
    EXPECT_TRUE(log.Contains("* COUNT 2 | PHASE 1 *"));
    EXPECT_TRUE(log.Contains("0 : 4.409999")) << "no player: its damage shows as 0";
}

}  // namespace
}  // namespace mw
