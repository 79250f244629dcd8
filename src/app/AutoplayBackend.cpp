#include "app/AutoplayBackend.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/LiveMode.h"
#include "game/core/Player.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponEffect.h"
#include "game/enemies/ExoticLaser.h"
#include "game/enemies/MeteoriteBase.h"
#include "game/enemies/MeteoriteKinds.h"
#include "game/enemies/pools/O_Damageorite.h"
#include "game/enemies/pools/O_ExoticLaser.h"
#include "game/enemies/pools/O_Lifeorite.h"
#include "game/enemies/pools/O_SpdLifeorite.h"
#include "game/meta/MainMenu.h"
#include "game/meta/PlayerStore.h"
#include "game/online/OnlineLeaderboard.h"
#include "game/online/OnlineSettings.h"
#include "game/online/ReplaySubmitter.h"
#include "game/replay/ReplaySession.h"
#include "game/skills/LevelUpPanel.h"
#include "game/skills/SkillCatalogue.h"

namespace mw {

namespace {
constexpr float kDegrees = 57.29578f;

struct Chord {
    Vec2 a, b;
};

// The radius the ends are held at: just inside the ring, which the expansion skill widens.
float HoldRadius() { return TouchControl::maxDistance - (96.f - AutoplayBackend::kHoldRadius); }

// The chord of the hold circle at `distance` from the centre whose middle lies towards the unit
// vector `facing`.
Chord ChordFacing(Vec2 facing, float distance) {
    float r = HoldRadius();
    // A chord may pass anywhere from the centre out to the hold circle.
    float d = Clamp(distance, 0.f, r - 2.f);
    float h = std::sqrt(r * r - d * d);
    Vec2 side{-facing.y, facing.x};
    return {facing * d - side * h, facing * d + side * h};
}

// The same facing the angle `theta` (radians).
Chord ChordAt(float theta, float distance) {
    float s, c;
    SinCos(theta, s, c);
    return ChordFacing({c, s}, distance);
}


// The planner's constants: a meteorite is lost at this distance from the centre; the beam reaches
// meteorites this far from its line; beam hits land this often; the forecast looks this far ahead.
constexpr float kPlanetReach = 26.f;
constexpr float kBeamReach = 7.f;
constexpr float kHitInterval = 0.05f;
constexpr float kLookAhead = 4.f;
constexpr float kWindow = 0.3f;
constexpr int kPathSamples = 10;
constexpr float kHoldRadiusOuter = 100.f;
// A combo about to lapse: the window left below which the beam goes for a quick kill, and what
// such a kill is worth.
constexpr float kComboAtRisk = 2.f;
constexpr int32_t kComboWorthKeeping = 10;
constexpr float kComboWeight = 3.f;

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool SegmentsCross(Vec2 p, Vec2 q, Vec2 r, Vec2 s) {
    float d1 = Cross(q - p, r - p), d2 = Cross(q - p, s - p);
    float d3 = Cross(s - r, p - r), d4 = Cross(s - r, q - r);
    return d1 * d2 < 0 && d3 * d4 < 0;
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    float t = len2 > 1e-6f ? Clamp(Vec2::Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return Vec2::Distance(p, a + ab * t);
}

// The times within [0, horizon] at which a point leaving p at velocity v is within `reach` of the
// segment ab, in closed form: where its line enters and leaves the capsule round the segment (the
// rectangle along it and the discs at its ends, whose union is convex, so the line meets it in one
// span). Empty when t1 < t0.
struct Span {
    float t0, t1;
};

// A chord with its direction, normal and length, worked out once for all the meteorites it is
// scored against.
struct Frame {
    Vec2 a, b, u, n;
    float len = 0;
    Frame() = default;
    explicit Frame(const Chord& c) : a(c.a), b(c.b) {
        Vec2 ab = b - a;
        len = ab.Length();
        u = len > 1e-4f ? ab * (1.f / len) : Vec2{};
        n = {-u.y, u.x};
    }
};

// The fan of chords round the ring at several depths, each with its frame, and their boxes side by
// side (so one path box is compared with all of them in one sweep): the same while the ring keeps
// its size.
struct Fan {
    std::vector<Chord> chords;
    std::vector<Frame> frames;
    std::vector<float> lox, loy, hix, hiy;
};
const Fan& TheFan() {
    constexpr int kFan = 24;
    static float radius = -1.f;
    static Fan fan;
    if (radius != HoldRadius()) {
        radius = HoldRadius();
        fan = {};
        for (int i = 0; i < kFan; ++i) {
            float theta = 6.2831853f * static_cast<float>(i) / kFan;
            for (float d : {0.f, 25.f, 45.f, 62.f, 76.f}) {
                Chord c = ChordAt(theta, d);
                fan.chords.push_back(c);
                fan.frames.push_back(Frame(c));
                fan.lox.push_back(std::min(c.a.x, c.b.x));
                fan.loy.push_back(std::min(c.a.y, c.b.y));
                fan.hix.push_back(std::max(c.a.x, c.b.x));
                fan.hiy.push_back(std::max(c.a.y, c.b.y));
            }
        }
    }
    return fan;
}

// A path from p at velocity v up to the horizon, in the chord's frame: across its line (h) and
// along it (s).
struct Along {
    float h0, dh, s0, ds;
    Along(Vec2 p, Vec2 v, const Frame& f) {
        const Vec2 w = p - f.a;
        h0 = Vec2::Dot(w, f.n);
        dh = Vec2::Dot(v, f.n);
        s0 = Vec2::Dot(w, f.u);
        ds = Vec2::Dot(v, f.u);
    }
    // The path stays beyond reach of the chord's line, or of either end along it, so it never
    // comes within reach: most pairs stop here.
    bool Misses(const Frame& f, float reach, float horizon) const {
        if (f.len <= 1e-4f) return false;
        const float h1 = h0 + dh * horizon, s1 = s0 + ds * horizon;
        if ((h0 > reach && h1 > reach) || (h0 < -reach && h1 < -reach)) return true;
        return (s0 < -reach && s1 < -reach) || (s0 > f.len + reach && s1 > f.len + reach);
    }
};

Span Capsule(Vec2 p, Vec2 v, const Frame& f, float reach, float horizon) {
    Span s{1e30f, -1e30f};
    const Along path(p, v, f);
    if (path.Misses(f, reach, horizon)) return s;
    const float h0 = path.h0, dh = path.dh, s0 = path.s0, ds = path.ds;
    auto take = [&s](float t0, float t1) {
        if (t1 < t0) return;
        s.t0 = std::min(s.t0, t0);
        s.t1 = std::max(s.t1, t1);
    };
    const float vv = Vec2::Dot(v, v);
    auto disc = [&](Vec2 centre) {
        Vec2 d0 = p - centre;
        float c = Vec2::Dot(d0, d0) - reach * reach;
        if (vv < 1e-12f) {
            if (c < 0) take(0.f, horizon);
            return;
        }
        float half = Vec2::Dot(d0, v);
        float d = half * half - vv * c;
        if (d < 0) return;
        float root = std::sqrt(d);
        take((-half - root) / vv, (-half + root) / vv);
    };
    disc(f.a);
    disc(f.b);
    if (f.len > 1e-4f) {
        // Where a coordinate that starts at x0 and changes by dx a second stays in [lo, hi].
        auto between = [](float x0, float dx, float lo, float hi, float& t0, float& t1) {
            if (dx > -1e-9f && dx < 1e-9f) {
                bool in = x0 >= lo && x0 <= hi;
                t0 = in ? -1e30f : 1e30f;
                t1 = in ? 1e30f : -1e30f;
                return;
            }
            float ta = (lo - x0) / dx, tb = (hi - x0) / dx;
            t0 = std::min(ta, tb);
            t1 = std::max(ta, tb);
        };
        float a0, a1, b0, b1;
        between(s0, ds, 0.f, f.len, a0, a1);
        between(h0, dh, -reach, reach, b0, b1);
        take(std::max(a0, b0), std::min(a1, b1));
    }
    s.t0 = std::max(s.t0, 0.f);
    s.t1 = std::min(s.t1, horizon);
    return s;
}

// The chord of the hold circle along the line through p and q, if that line crosses the circle.
std::optional<Chord> ChordThrough(Vec2 p, Vec2 q) {
    Vec2 u = q - p;
    float len = u.Length();
    if (len < 1e-3f) return std::nullopt;
    u = u * (1.f / len);
    float r = HoldRadius();
    float pu = Vec2::Dot(p, u);
    float disc = pu * pu - (p.SqrLength() - r * r);
    if (disc <= 4.f) return std::nullopt;
    float root = std::sqrt(disc);
    return Chord{p + u * (-pu - root), p + u * (-pu + root)};
}

template <class Pool>
void ActivePositions(std::vector<Vec2>& out) {
    if (!Pool::instance) return;
    for (auto* c : Pool::instance->pooledObjects)
        if (c && c->object().activeInHierarchy()) out.push_back(c->object().transform.position().xy());
}

Vec2 ScreenOf(Vec2 world) { return Camera::WorldToScreen(Vec3{world, 0}); }

// A meteorite as the planner sees it: where it is, where it heads and how long it has left.
struct Threat {
    Vec2 at, velocity;
    float hp;
    float arrival;  // seconds until it reaches the planet
};

// Everything the beam could go after is headed for the centre: the straight kinds fly there, the
// homing kinds turn towards it, so a line to the centre at the meteorite's speed is the forecast.
// Every kind of the registry, in every mode's pool.
void ActiveThreats(std::vector<Threat>& out) {
    static std::vector<MeteoriteBase*> live;
    live.clear();
    LiveMeteorites(live);
    for (MeteoriteBase* m : live) {
        Vec2 at = m->object().transform.position().xy();
        float r = at.Length();
        float speed = std::max(m->speed, 1.f);
        Vec2 inward = r > 1e-3f ? at * (-1.f / r) : Vec2{};
        out.push_back({at, inward * speed, m->currentHp, std::max(r - kPlanetReach, 0.f) / speed});
    }
}

// How well a chord serves: each meteorite counts by the share of its hit points the beam will
// take on its way in, weighted by how soon it arrives; an enemy laser's line must be crossed and a
// life bonus must be left alone.
using Laser = AutoplayBackend::Laser;

// Where the ends will be after one frame of moving towards `target`: each finger takes the nearer
// end of the target chord (so the ends do not cross over) and moves at most kFingerStep.
Chord NextStep(Chord now, Chord target) {
    float straight = Vec2::Distance(now.a, target.a) + Vec2::Distance(now.b, target.b);
    float swapped = Vec2::Distance(now.a, target.b) + Vec2::Distance(now.b, target.a);
    if (swapped < straight) std::swap(target.a, target.b);
    auto step = [](Vec2 from, Vec2 to) {
        Vec2 d = to - from;
        float len = d.Length();
        return len > AutoplayBackend::kFingerStep ? from + d * (AutoplayBackend::kFingerStep / len) : to;
    };
    return {step(now.a, target.a), step(now.b, target.b)};
}

bool Blocks(const Chord& c, const Laser& l) {
    return SegmentsCross(c.a, c.b, l.direction * 100.f, l.direction * 22.f);
}

// The lasers that fire within 0.3 s or are firing: the beam must block them now.
std::vector<Laser> Urgent(const std::vector<Laser>& lasers) {
    std::vector<Laser> out;
    for (const Laser& l : lasers)
        if (l.untilFire < 0.3f) out.push_back(l);
    return out;
}

// Whether a chord, and the ends on their way there, keep every urgent laser blocked.
bool KeepsLasersBlocked(Chord now, const Chord& target, const std::vector<Laser>& urgent) {
    if (urgent.empty()) return true;
    Chord next = NextStep(now, target);
    for (const Laser& l : urgent)
        if (!Blocks(target, l) || !Blocks(next, l)) return false;
    return true;
}


// The damage of one beam hit along a chord: the damage of a hit anywhere (the player's damage with
// overheat and the mean critical bonus), times the concentration factor of the chord's length.
float ChordDamage(const Chord& c, float hitDamage) {
    const WeaponEffect* beam = WeaponEffect::instance;
    if (!beam || !beam->activeLengthDamage) return hitDamage;
    const float width = Vec2::Distance(c.a, c.b) * WeaponEffect::widthCorrection;
    if (width < 3.f) return hitDamage * (beam->currentLengthMagnification + beam->lengthConst);
    if (width < 6.f) return hitDamage * beam->currentLengthMagnification;
    return hitDamage;
}

// A meteorite some chord can reach in the next moments, with the box its path to the horizon
// sweeps (grown by the beam's reach), for a quick look before the exact one.
struct InReach {
    const Threat* threat;
    float horizon;
    Vec2 lo, hi;
    float most = 0;  // the most it can add to any chord's score (see Bound)
};

// Only what the beam takes in the next moments counts: a meteorite it would meet later can be met
// by a later chord, when the ones due first are gone. So only meteorites due within the look ahead
// whose path to the horizon comes within reach of the circle holding every chord can score.
void Reachable(const std::vector<Threat>& threats, float chordRadius, std::vector<InReach>& out) {
    out.clear();
    for (const Threat& t : threats) {
        if (t.arrival > kLookAhead) continue;
        float horizon = std::min(t.arrival, kWindow);
        if (horizon <= 0) continue;  // at the planet: nothing left to take
        Vec2 to = t.at + t.velocity * horizon;
        // The path heads for the centre: its nearest point to it is where it ends.
        if (to.Length() > chordRadius + kBeamReach) continue;
        out.push_back({&t, horizon, {std::min(t.at.x, to.x) - kBeamReach, std::min(t.at.y, to.y) - kBeamReach},
                       {std::max(t.at.x, to.x) + kBeamReach, std::max(t.at.y, to.y) + kBeamReach}});
    }
}

// Bound's first look (boxes only) for every chord of the fan at once: each meteorite's share is
// added chord by chord in the same order as Bound adds it, and adding nothing where the boxes miss
// leaves a sum as it was, so each entry is what Bound gives for its chord.
const std::vector<float>& FanBounds(const Fan& fan, const std::vector<InReach>& reachable) {
    static std::vector<float> bounds;
    const size_t n = fan.chords.size();
    bounds.assign(n, 0.f);
    float* out = bounds.data();
    const float *lox = fan.lox.data(), *loy = fan.loy.data(), *hix = fan.hix.data(), *hiy = fan.hiy.data();
    for (const InReach& r : reachable) {
        const float most = r.most;
        for (size_t i = 0; i < n; ++i) {
            const bool misses = (r.hi.x < lox[i]) | (r.lo.x > hix[i]) | (r.hi.y < loy[i]) | (r.lo.y > hiy[i]);
            out[i] += misses ? 0.f : most;
        }
    }
    return bounds;
}

// The most a chord can score: the most each meteorite can add whose path box meets the chord's box
// and whose path does not pass the chord by outright (the tests ScoreChord makes before it adds
// anything, made the same way). A chord whose bound does not beat the best so far is passed over
// without scoring it. Without the chord's frame only the boxes are compared: a looser bound, for a
// first look.
float Bound(const Chord& c, const Frame* frame, const std::vector<InReach>& reachable) {
    const Vec2 lo{std::min(c.a.x, c.b.x), std::min(c.a.y, c.b.y)}, hi{std::max(c.a.x, c.b.x), std::max(c.a.y, c.b.y)};
    float bound = 0;
    for (const InReach& r : reachable) {
        if (r.hi.x < lo.x || r.lo.x > hi.x || r.hi.y < lo.y || r.lo.y > hi.y) continue;
        if (frame && Along(r.threat->at, r.threat->velocity, *frame).Misses(*frame, kBeamReach, r.horizon)) continue;
        bound += r.most;
    }
    return bound;
}

// What each meteorite in reach can add at most: its whole share (1) at the least damage a chord's
// length can give (the most beam time needed, so the least slack), and the quick-kill weight if
// the most damage could finish it in time. Written as ScoreChord adds it, so that in float too no
// chord scores above its bound.
void SetBounds(std::vector<InReach>& reachable, float hitDamage, float coreBreak, float comboLeft) {
    float least = hitDamage, most = hitDamage;
    if (const WeaponEffect* beam = WeaponEffect::instance; beam && beam->activeLengthDamage)
        for (float d : {hitDamage * (beam->currentLengthMagnification + beam->lengthConst),
                        hitDamage * beam->currentLengthMagnification}) {
            least = std::min(least, d);
            most = std::max(most, d);
        }
    auto needAt = [coreBreak](float hp, float damage) {
        float need = std::max(hp, 0.01f) / damage * kHitInterval;
        if (coreBreak > 0) need = std::min(need, kHitInterval / coreBreak);
        return need;
    };
    for (InReach& r : reachable) {
        const Threat& t = *r.threat;
        float slack = std::max(t.arrival - needAt(t.hp, least), 0.f);
        float soon = 1.f / (slack + 0.2f);
        r.most = soon * soon;
        if (needAt(t.hp, most) < comboLeft) r.most += kComboWeight;
    }
}

float ScoreChord(const Chord& c, const Frame* given, const std::vector<InReach>& reachable,
                 const std::vector<Laser>& lasers, const std::vector<Vec2>& bonuses, float hitDamage, float coreBreak,
                 float comboLeft) {
    float score = 0;
    float damagePerHit = -1.f;  // worked out for the first meteorite in reach
    Frame frame;
    bool framed = given != nullptr;
    if (given) frame = *given;
    const Vec2 lo{std::min(c.a.x, c.b.x), std::min(c.a.y, c.b.y)}, hi{std::max(c.a.x, c.b.x), std::max(c.a.y, c.b.y)};
    for (const InReach& r : reachable) {
        if (r.hi.x < lo.x || r.lo.x > hi.x || r.hi.y < lo.y || r.lo.y > hi.y) continue;
        const Threat& t = *r.threat;
        const float horizon = r.horizon;
        if (!framed) frame = Frame(c), framed = true;
        Span in = Capsule(t.at, t.velocity, frame, kBeamReach, horizon);
        if (in.t1 < in.t0) continue;
        // The path as ten moments from now to the horizon, the share of them in reach.
        const float step = horizon / static_cast<float>(kPathSamples - 1);
        int inside = static_cast<int>(in.t1 / step) - static_cast<int>(std::ceil(in.t0 / step)) + 1;
        if (inside <= 0) continue;
        float seconds = horizon * static_cast<float>(std::min(inside, kPathSamples)) / static_cast<float>(kPathSamples);
        // Beam time this meteorite needs: its hit points at the present damage, or the wait for a
        // one-shot roll when that comes sooner. A tough one is due when its arrival leaves no
        // more time than that, so the beam takes it early and stays along its path.
        if (damagePerHit < 0) damagePerHit = ChordDamage(c, hitDamage);
        float need = std::max(t.hp, 0.01f) / damagePerHit * kHitInterval;
        if (coreBreak > 0) need = std::min(need, kHitInterval / coreBreak);
        float share = std::min(1.f, seconds / std::min(std::max(need, kHitInterval), kWindow));
        float slack = std::max(t.arrival - need, 0.f);
        float soon = 1.f / (slack + 0.2f);
        score += share * soon * soon;
        // A kill before the combo window closes keeps the combo, and with it the damage it adds.
        if (need < comboLeft) score += share * kComboWeight;
    }
    // A laser left open costs about a meteorite about to land (less while it is still warning); so
    // does a life bonus the beam would break.
    for (const Laser& l : lasers)
        if (!Blocks(c, l)) score -= 15.f;
    for (Vec2 b : bonuses)
        if (DistanceToSegment(b, c.a, c.b) < 24.f) score -= 15.f;
    return score;
}

// The chords to weigh beside the fan: along the paths of the meteorites due first, through pairs
// of them, and across the enemy lasers' lines.
const std::vector<Chord>& Candidates(const std::vector<Threat>& threats, const std::vector<Laser>& lasers) {
    static std::vector<Chord> candidates;
    candidates.clear();
    // Along the path of each of the four due first, or a little turned from it, and just inside it.
    static const Vec2 turn = [] {
        float s, c;
        SinCos(0.25f, s, c);
        return Vec2{c, s};
    }();
    for (size_t k = 0; k < threats.size() && k < 4; ++k) {
        float r = threats[k].at.Length();
        if (r < 1e-3f) continue;
        Vec2 out = threats[k].at * (1.f / r), across{-out.y, out.x};
        candidates.push_back(ChordFacing(across, 0.f));
        candidates.push_back(ChordFacing({across.x * turn.x - across.y * turn.y, across.x * turn.y + across.y * turn.x}, 0.f));
        candidates.push_back(ChordFacing({across.x * turn.x + across.y * turn.y, across.y * turn.x - across.x * turn.y}, 0.f));
        if (r < HoldRadius()) candidates.push_back(ChordFacing(out, std::max(r - 4.f, 0.f)));
    }
    // The line through two meteorites due soon takes both at once.
    for (size_t i = 0; i < threats.size() && i < 6; ++i)
        for (size_t j = i + 1; j < threats.size() && j < 6; ++j)
            if (std::optional<Chord> c = ChordThrough(threats[i].at, threats[j].at)) candidates.push_back(*c);
    // Across a laser's line, on its own or through a meteorite due soon.
    for (const Laser& l : lasers) {
        for (float d : {30.f, 50.f, 70.f}) candidates.push_back(ChordFacing(l.direction, d));
        for (float r : {40.f, 60.f, 80.f})
            for (size_t k = 0; k < threats.size() && k < 4; ++k)
                if (std::optional<Chord> c = ChordThrough(l.direction * r, threats[k].at)) candidates.push_back(*c);
        for (const Laser& m : lasers)
            if (&m != &l)
                if (std::optional<Chord> c = ChordThrough(l.direction * 60.f, m.direction * 60.f)) candidates.push_back(*c);
    }
    return candidates;
}

// The chord to hold next: the best of a fan of chords round the ring at several depths, of the
// diameters along the paths of the meteorites due first, and of where the ends are now (which wins
// a tie, so the beam does not wander).
Chord PlanChord(const std::vector<Vec2>& bonuses, const std::vector<Laser>& lasers, Chord now) {
    // Kept from frame to frame, so planning allocates nothing once they have grown.
    static std::vector<Threat> threats;
    static std::vector<InReach> reachable;
    threats.clear();
    ActiveThreats(threats);
    const Player* player = Player::instance;
    // What one hit takes, as the beam's glow and the skills taken show it: overheat once it is on,
    // and critical hits on average; the concentration factor depends on the chord (ChordDamage).
    float damage = player ? player->currentDamage : 1.f;
    if (player) damage *= 1.f + player->currentCriticalChance * (player->currentCriticalDamage - 1.f);
    if (const WeaponEffect* beam = WeaponEffect::instance; beam && beam->onOverheat)
        damage *= beam->currentOverheatMagnification;
    const float coreBreak = player ? player->currentCoreBreakChance : 0.f;
    float comboLeft = 0.f;
    if (player && player->currentCombo >= kComboWorthKeeping && player->comboDelay < kComboAtRisk)
        comboLeft = player->comboDelay;

    // Stable: meteorites of one ring arrive together, and every build must break the tie alike.
    // The threats are few: an insertion sort, which keeps ties in order as a stable sort does.
    for (size_t i = 1; i < threats.size(); ++i)
        for (size_t j = i; j > 0 && threats[j].arrival < threats[j - 1].arrival; --j) std::swap(threats[j], threats[j - 1]);
    const float chordRadius = std::max({HoldRadius(), now.a.Length(), now.b.Length()});
    Reachable(threats, chordRadius, reachable);
    SetBounds(reachable, damage, coreBreak, comboLeft);

    // A laser about to fire or firing takes a life every 0.2 s it reaches the planet: chords that
    // leave it open, now or on the way, come last.
    const std::vector<Laser> urgent = Urgent(lasers);
    auto score = [&](const Chord& c, const Frame* frame) {
        float s = ScoreChord(c, frame, reachable, lasers, bonuses, damage, coreBreak, comboLeft);
        return KeepsLasersBlocked(now, c, urgent) ? s : s - 1000.f;
    };
    Chord best = now;
    float bestScore = score(best, nullptr) + 0.02f;
    // No chord's bound exceeds the bounds of every meteorite in reach added up (in float too: the
    // terms are positive and added in the same order), so when that sum cannot beat holding still
    // no other chord is looked at, nor made.
    float reachableMost = 0;
    for (const InReach& r : reachable) reachableMost += r.most;
    if (reachableMost > bestScore) {
        // A chord far from the ends costs the frames the fingers need to get there.
        auto travel = [&now](const Chord& c) {
            float d = std::min(std::max(Vec2::Distance(now.a, c.a), Vec2::Distance(now.b, c.b)),
                               std::max(Vec2::Distance(now.a, c.b), Vec2::Distance(now.b, c.a)));
            return d / AutoplayBackend::kFingerStep;
        };
        // `boxBound`: Bound's first look, when already known.
        auto consider = [&](const Chord& c, const Frame* frame, const float* boxBound) {
            // Laser and bonus costs, the laser rule and the way there only take off.
            if ((boxBound ? *boxBound : Bound(c, nullptr, reachable)) <= bestScore) return;
            Frame made;
            if (!frame) frame = &(made = Frame(c));
            if (Bound(c, frame, reachable) <= bestScore) return;
            float s = score(c, frame);
            if (s <= bestScore) return;
            s -= std::abs(s) * 0.05f * travel(c);
            if (s > bestScore) {
                bestScore = s;
                best = c;
            }
        };
        const Fan& fan = TheFan();
        const std::vector<float>& fanBounds = FanBounds(fan, reachable);
        for (size_t i = 0; i < fan.chords.size(); ++i)
            if (fanBounds[i] > bestScore) consider(fan.chords[i], &fan.frames[i], &fanBounds[i]);
        for (const Chord& c : Candidates(threats, lasers)) consider(c, nullptr, nullptr);
    }
    if (threats.empty() && lasers.empty() && bestScore <= 0.02f) {
        // Nothing to shoot: a slow sweep round the ring.
        float theta = static_cast<float>(Time::time * 0.8);
        return ChordAt(theta, 40.f);
    }
    return best;
}
}  // namespace

void AutoplayBackend::Poll(BackendEvents& out) {
    inner_.Poll(out);
    // A game scene has the menu's store too, so where the session began is told by the first scene.
    // A game scene started from the command line is built in the first frame, so wait for a scene.
    if (!sessionKnown_ && SceneManager::activeIndex() >= 0) {
        sessionKnown_ = true;
        menuSession_ = LiveMode::Manager() == nullptr;
    }
    // A watched game plays its recorded fingers; the bot keeps its own off it, and a watch it
    // asked for ends the run once the game rests on its results.
    if (ReplaySession::watching()) {
        LiftAll(out);
        if (watchAsked_ && ReplaySession::watchEnded) out.quit = true;
        return;
    }
    if (GameManagerBase* gm = LiveMode::Manager()) {
        rankingDue_ = true;
        if (const GameModeEntry* mode = ModeOfScene(SceneManager::activeIndex()); mode && mode->records)
            lastMode_ = mode->mode;
        if (LiveMode::Game()) PickSkill(out);
        PlayGame(out, *gm);
    } else {
        LiftAll(out);
        if (MainMenu::instance) PlayMenu(out);
    }
}

// ---- Menu ----

// Taps the button of this name (the first live one) with a finger of its own: down in one frame,
// up in the next, as a quick tap.
bool AutoplayBackend::Tap(BackendEvents& out, const char* buttonName, const char* under) {
    Object* o = nullptr;
    if (!under) {
        o = Scene::Live().Find(buttonName);
    } else if (Object* parent = Scene::Live().Find(under)) {
        if (Transform* t = parent->transform.Find(buttonName)) o = &t->object();
    }
    RectTransform* rect = o ? o->Get<RectTransform>() : nullptr;
    if (!rect) return false;
    Vec2 at = rect->worldRect().center();
    out.touches.push_back({kTapFinger, TouchEvent::Kind::Down, at});
    tapUp_ = at;
    tapPending_ = true;
    return true;
}

// On the results: close a promotion window if one is up, then press Main menu once the buttons
// are there.
void AutoplayBackend::LeaveResults(BackendEvents& out) {
    if (FinishTap(out)) return;
    if (Scene::Live().Find("PromotionPanel") && Tap(out, "CloseButton")) return;
    Tap(out, "MainMenuButton");
}

// The second half of a tap, then a pause before the next one. True while that is going on.
bool AutoplayBackend::FinishTap(BackendEvents& out) {
    if (dragTo_) {
        out.touches.push_back({kTapFinger, TouchEvent::Kind::Move, *dragTo_});
        tapUp_ = *dragTo_;
        dragTo_.reset();
        return true;
    }
    if (tapPending_) {
        out.touches.push_back({kTapFinger, TouchEvent::Kind::Up, tapUp_});
        tapPending_ = false;
        menuWait_ = 30;
        return true;
    }
    return --menuWait_ > 0;
}

// From the menu into an original-mode game: take up the tutorial prompt the first time (the bot
// plays the tutorial before the games), close an error if one is up, go shopping while the
// winnings allow, then press the first mode card's start button.
void AutoplayBackend::PlayMenu(BackendEvents& out) {
    if (FinishTap(out)) return;
    MainMenu& menu = *MainMenu::instance;
    if (menu.scene.loadingPanel && menu.scene.loadingPanel->activeInHierarchy()) return;
    // The first-launch prompt is taken up once; the tutorial marks itself as seen when it starts.
    if (menu.scene.tutorialMessagePanel && menu.scene.tutorialMessagePanel->activeInHierarchy()) {
        Tap(out, menu.settings.tutorialed ? "TutorialNo" : "TutorialYes");
        return;
    }
    if (VisitRankings(out)) return;
    if (menu.scene.errorMessagePanel && menu.scene.errorMessagePanel->activeInHierarchy()) {
        if (menu.scene.errorMessageButton && menu.scene.errorMessageButton->activeInHierarchy()) Tap(out, "ErrorMessageButton");
        return;
    }
    // Spend the winnings first, then back to the first page to play.
    if (std::optional<ShopBot::Gesture> g = shopBot_.Next(menu)) {
        if (g->kind == ShopBot::Gesture::Kind::Wait) return;
        out.touches.push_back({kTapFinger, TouchEvent::Kind::Down, g->from});
        tapUp_ = g->from;
        tapPending_ = true;
        if (g->kind == ShopBot::Gesture::Kind::Drag) dragTo_ = g->to;
        return;
    }
    if (menu.currentMenuNumber() != 0) {
        Tap(out, "MenuBar0");
        return;
    }
    if (habits_.playDaily) {
        Tap(out, "DailyButton");
        return;
    }
    // The two modes in turn, game after game, so one session plays both.
    Tap(out, "StartButton", lastMode_ == GameMode::Original ? "SpeedMode" : "OriginalMode");
}

// After each game (and before the first), with online settings: opens the world ranking pop-up
// and both boards, so a menu session uploads and downloads against the server. True while busy.
bool AutoplayBackend::VisitRankings(BackendEvents& out) {
    enum Step { kRecordsTab, kRankingButton, kPopUp, kOriginal, kOriginalLoaded, kWatch, kCloseOriginal, kSpeed,
                kSpeedLoaded, kCloseSpeed, kClosePopUp, kPlayTab, kDone };
    MainMenu& menu = *MainMenu::instance;
    if (rankingDue_) {
        rankingDue_ = false;
        rankingStep_ = OnlineSettings::Current() ? kRecordsTab : kDone;
    }
    if (rankingStep_ == kDone) return false;
    if (menu.onMoving) return true;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    auto waitFor = [&](bool done) {
        if (rankingWaitUntil_ == 0) rankingWaitUntil_ = now + 10;
        if (!done && now < rankingWaitUntil_) return false;
        rankingWaitUntil_ = 0;
        return true;
    };
    auto live = [](Object* o) { return o && o->activeInHierarchy(); };
    OnlineLeaderboard* board = OnlineLeaderboard::instance;
    switch (rankingStep_) {
    case kRecordsTab: Tap(out, "MenuBar2"); break;
    case kRankingButton: Tap(out, "WorldRankingButton"); break;
    case kPopUp:
        if (live(menu.scene.errorMessagePanel)) {
            // No settings file, or no answer: close the message and go back to playing.
            if (!live(menu.scene.errorMessageButton)) return true;
            Tap(out, "ErrorMessageButton");
            rankingStep_ = kPlayTab;
            return true;
        }
        if (!waitFor(live(menu.scene.onlineLeaderBoardPanel))) return true;
        if (!live(menu.scene.onlineLeaderBoardPanel)) rankingStep_ = kClosePopUp;
        break;
    case kOriginal: Tap(out, "OriginalBoardButton"); break;
    case kOriginalLoaded:
        if (!waitFor(board && board->downloadEnded(ModeOf(GameMode::Original).rankingBoard))) return true;
        break;
    case kWatch:
        // The best verified row's Watch (once a session): the menu then loads the watched game,
        // or the error pop-up says why it cannot, and the visit goes on.
        if (!habits_.watchRanking) break;
        if (!watchAsked_) {
            // After the replays this visit sends again have had their answers.
            if (!waitFor(ReplaySubmitter::InFlight() == 0)) return true;
            if (!Tap(out, "RankingWatchButton")) break;
            watchAsked_ = true;
            return true;
        }
        if (live(menu.scene.errorMessagePanel)) {
            if (live(menu.scene.errorMessageButton)) Tap(out, "ErrorMessageButton");
            rankingWaitUntil_ = 0;
            break;
        }
        if (!waitFor(false)) return true;
        break;
    case kCloseOriginal: Tap(out, "OriginalBoardCloseButton"); break;
    case kSpeed: Tap(out, "SpeedBoardButton"); break;
    case kSpeedLoaded:
        if (!waitFor(board && board->downloadEnded(ModeOf(GameMode::Speed).rankingBoard) &&
                     board->pendingUploads() == 0 && ReplaySubmitter::InFlight() == 0))
            return true;
        break;
    case kCloseSpeed: Tap(out, "SpeedBoardCloseButton"); break;
    case kClosePopUp:
        if (live(menu.scene.onlineLeaderBoardPanel)) Tap(out, "OnlineLeaderBoardCloseButton");
        break;
    case kPlayTab: Tap(out, "MenuBar0"); break;
    }
    ++rankingStep_;
    return true;
}

void AutoplayBackend::LiftAll(BackendEvents& out) {
    for (auto& f : fingers_) {
        if (!f.down) continue;
        out.touches.push_back({f.id, TouchEvent::Kind::Up, ScreenOf(f.world)});
        f.down = false;
    }
}

void AutoplayBackend::Press(BackendEvents& out, Finger& f, Vec2 world) {
    f.world = world;
    f.down = true;
    out.touches.push_back({f.id, TouchEvent::Kind::Down, ScreenOf(world)});
}

void AutoplayBackend::MoveTo(BackendEvents& out, Finger& f, Vec2 world, bool jump) {
    Vec2 step = world - f.world;
    float len = step.Length();
    if (!jump && len > kFingerStep) step = step * (kFingerStep / len);
    f.world += step;
    out.touches.push_back({f.id, TouchEvent::Kind::Move, ScreenOf(f.world)});
}

// The enemy lasers in play, with the time each has left before it fires, told from when its
// warning sign was first seen. One that has fired and is fading is harmless and left out.
std::vector<AutoplayBackend::Laser> AutoplayBackend::WatchLasers() {
    std::vector<Laser> lasers;
    std::vector<LaserSighting> still;
    if (O_ExoticLaser::instance)
        for (ExoticLaser* l : O_ExoticLaser::instance->pooledObjects) {
            if (!l || !l->object().activeInHierarchy()) continue;
            LaserSighting seen{l, Time::time, false};
            for (const LaserSighting& s : lasersSeen_)
                if (s.laser == l) seen = s;
            if (l->laserIsOn()) seen.fired = true;
            still.push_back(seen);
            if (seen.fired && !l->laserIsOn()) continue;
            float a = l->firingAngle() / kDegrees;
            float until = l->laserIsOn() ? 0.f : static_cast<float>(seen.since + ExoticLaser::warningTime - Time::time);
            lasers.push_back({{Cos(a), Sin(a)}, std::max(until, 0.f)});
        }
    lasersSeen_ = std::move(still);
    return lasers;
}

void AutoplayBackend::PlayGame(BackendEvents& out, GameManagerBase& gm) {
    WeaponEffect* beam = WeaponEffect::instance;
    if (!beam || !beam->weaponA || !beam->weaponB || Time::timeScale == 0.f) return;
    if (!gm.onGame || TouchControl::tc < 0) {
        LiftAll(out);
        settleFrames_ = 0;
        gameStart_ = -1;
        // A session that began in the menu goes back there from the results and plays again; a
        // game started on its own stays on its results.
        if (menuSession_ && PlayerStore::Current() && gm.hud.resultPanel->activeInHierarchy()) LeaveResults(out);
        return;
    }
    if (gameStart_ < 0) gameStart_ = Time::time;
    // Only a game that can end that way: the tutorial waits for what it teaches.
    const GameModeEntry* mode = ModeOfScene(SceneManager::activeIndex());
    if (habits_.letGoSeconds && mode && mode->records && Time::time - gameStart_ >= *habits_.letGoSeconds) {
        LiftAll(out);
        return;
    }
    // Grab the ends one per frame: A first, so touch 0 drives A and touch 1 drives B.
    Object* ends[2] = {beam->weaponA, beam->weaponB};
    for (int i = 0; i < 2; ++i) {
        if (fingers_[i].down) continue;
        if (i == 1 && TouchControl::tc < 1) return;
        Press(out, fingers_[i], ends[i]->transform.position().xy());
        settleFrames_ = 2;
        return;
    }
    if (TouchControl::tc < 2) {
        // A grab did not take (the end moved under the finger): let go and try again.
        if (--settleFrames_ < 0) LiftAll(out);
        return;
    }

    std::vector<Vec2> bonuses, damage;
    ActivePositions<O_Lifeorite>(bonuses);
    ActivePositions<O_SpdLifeorite>(bonuses);
    ActivePositions<O_Damageorite>(damage);

    const Chord now{fingers_[0].world, fingers_[1].world};
    const std::vector<Laser> lasers = WatchLasers();
    // A damage bonus inside the ring is picked up with end A while no laser needs the beam.
    for (Vec2 d : damage) {
        float r = d.Length();
        if (r > TouchControl::minDistance + 4 && r < TouchControl::maxDistance - 4 &&
            KeepsLasersBlocked(now, {d, now.b}, Urgent(lasers))) {
            MoveTo(out, fingers_[0], d, false);
            return;
        }
    }

    bonuses.insert(bonuses.end(), damage.begin(), damage.end());
    Chord next = NextStep(now, PlanChord(bonuses, lasers, now));
    MoveTo(out, fingers_[0], next.a, false);
    MoveTo(out, fingers_[1], next.b, false);
}

// ---- Skill choice ----

namespace {
// Skills the bot prefers, best first. The bot holds the beam all the time, so overheat and
// concentration are the largest damage factors a pick can give; then more damage and life bonuses
// (each damage bonus picked up is 5 % for good), the one-shot chance (it kills whatever the beam
// holds, however tough), damage, and what keeps
// meteorites in the beam longer. Expansion, which widens the circle the ends are held on, comes
// before all of them: a wider ring meets meteorites sooner, so kills come more evenly and the
// combo holds through the gaps between waves.
constexpr std::array<Skill, kSkillCount> kSkillPreference = {
    Skill::Expansion,     Skill::Overheat,     Skill::Concentration, Skill::FastSupply, Skill::CoreBreaker,
    Skill::DamageUp,      Skill::Freeze,       Skill::BlackHole,     Skill::BigBang,    Skill::Critical,
    Skill::LifeUp,        Skill::SupportAttack, Skill::ThreeCushion, Skill::ShockWave,  Skill::SubWeapon,
    Skill::ThirdParty,    Skill::LifeRecovery};
static_assert(NamesEverySkillOnce(kSkillPreference), "the bot ranks every skill");


// The button whose skill the bot likes best; with few lives left a life skill comes first.
int ChooseSkillButton(const LevelUpPanel& panel, const GameManager& gm) {
    auto offered = [&panel](Skill skill) {
        for (size_t k = 0; k < panel.offeredSkills.size() && k < panel.skillButtons.size(); ++k)
            if (panel.offeredSkills[k] == Number(skill) && panel.skillButtons[k]) return static_cast<int>(k);
        return -1;
    };
    // Lives are what the score of a long game rests on: three back while two or more are missing.
    if (gm.maxLife - gm.currentLife >= 2)
        if (int k = offered(Skill::LifeRecovery); k >= 0) return k;
    if (gm.currentLife <= 2)
        if (int k = offered(Skill::LifeUp); k >= 0) return k;
    for (Skill skill : kSkillPreference)
        if (int k = offered(skill); k >= 0) return k;
    return -1;
}
}  // namespace

void AutoplayBackend::PickSkill(BackendEvents& out) {
    if (skillTapDown_) {
        out.touches.push_back({kSkillFinger, TouchEvent::Kind::Up, skillTapAt_});
        skillTapDown_ = false;
        return;
    }
    LevelUpPanel* panel = LiveMode::Panel();
    GameManager* gm = LiveMode::Game();
    // The buttons are in place once the slide-in has ended (the manager's onUpgrade is cleared).
    if (!panel || !gm || !panel->onSkillSelect || LiveMode::Upgrading() || Time::timeScale == 0.f) return;
    const int k = ChooseSkillButton(*panel, *gm);
    if (k < 0) return;
    // UI world positions are play-area pixels, like touches.
    skillTapAt_ = panel->skillButtons[static_cast<size_t>(k)]->transform().position().xy();
    skillTapDown_ = true;
    out.touches.push_back({kSkillFinger, TouchEvent::Kind::Down, skillTapAt_});
}

}  // namespace mw
