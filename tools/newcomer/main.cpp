// A simulated newcomer: plays original-mode games headless with a human's limits and reports how
// long the planet held with each device. It sees the meteorites as they were a reaction time ago,
// goes after the one nearest the planet with no forecast of where it will be, moves one weapon end
// at a time at a hand's speed, and plays through the real controls: two fingers, the mouse with its
// pin (one finger left down, the cursor on the other end), held keys and a pad's sticks (through
// the wrapper that turns keys and sticks into fingers, as in the window).
//   newcomer [SEEDS] [DEVICE...]     (devices: touch mouse keys pad; default all, 41 seeds)
// What-ifs: NEWCOMER_EXTRA_HEARTS=N gives N more hearts at the start, NEWCOMER_DAMAGE=F multiplies
// the beam's damage.
// Prints one line per game and the median per device; docs/controls.md has the figures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/DeviceFingers.h"
#include "engine/BackendWrapper.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/device/Storage.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/Player.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponEffect.h"
#include "game/enemies/MeteoriteBase.h"
#include "game/enemies/pools/O_DirectMeteorite.h"
#include "game/enemies/pools/O_GiantMeteorite.h"
#include "game/enemies/pools/O_HighHomingMeteorite.h"
#include "game/enemies/pools/O_HomingMeteorite.h"
#include "game/enemies/pools/O_MiddleMeteorite.h"
#include "game/localisation/DeviceText.h"
#include "game/skills/LevelUpPanel.h"
#include "scenes/Scenes.h"

namespace {

using namespace mw;

// A human's limits.
constexpr int kReactionFrames = 15;       // 0.25 s at 60 frames a second
constexpr float kHandSpeed = 600.f / 60;  // world units a frame (about 660 pixels a second on a 540-wide window)
constexpr float kStickTurn = 540.f / 60;  // degrees a frame a thumb turns a stick round
constexpr float kRadians = 0.017453292f;
constexpr double kGiveUp = 300;           // seconds of play after which a game counts as held

template <class Pool>
void Positions(std::vector<Vec2>& out) {
    if (!Pool::instance) return;
    for (auto* m : Pool::instance->pooledObjects)
        if (m && m->object().activeInHierarchy()) out.push_back(m->object().transform.position().xy());
}

float Angle(Vec2 p) { return std::atan2(p.y, p.x); }
float AngleApart(float a, float b) { return std::abs(std::remainder(a - b, 6.2831853f)); }
Vec2 ScreenOf(Vec2 world) { return Camera::WorldToScreen(Vec3{world, 0}); }

class Newcomer final : public BackendWrapper {
public:
    Newcomer(Backend& inner, InputDevice device) : BackendWrapper(inner), device_(device) {}

    void Poll(BackendEvents& out) override {
        inner_.Poll(out);
        out.device = device_;
        GameManager* gm = GameManager::instance;
        WeaponEffect* beam = WeaponEffect::instance;
        if (!gm || !beam || !beam->weaponA || !beam->weaponB || !gm->onGame || Time::timeScale == 0.f) return;
        std::vector<Vec2> now;
        Positions<O_DirectMeteorite>(now);
        Positions<O_MiddleMeteorite>(now);
        Positions<O_GiantMeteorite>(now);
        Positions<O_HomingMeteorite>(now);
        Positions<O_HighHomingMeteorite>(now);
        seen_.push_back(std::move(now));
        if (seen_.size() > kReactionFrames) seen_.pop_front();
        PickSkill(out);
        if (!gm->hudShown()) return;
        Object* ends[2] = {beam->weaponA, beam->weaponB};
        if (!Holding(out, ends)) return;
        // What the eye took in a reaction time ago: the meteorite nearest the planet.
        std::optional<Vec2> target;
        for (Vec2 m : seen_.front())
            if (m.Length() < 230.f && (!target || m.Length() < target->Length())) target = m;
        if (!target) return;
        const float r = std::clamp(target->Length(), TouchControl::minDistance + 3.f, TouchControl::maxDistance - 3.f);
        Vec2 aim = *target * (r / std::max(target->Length(), 1e-3f));
        Vec2 at[2] = {ends[0]->transform.position().xy(), ends[1]->transform.position().xy()};
        // One end at a time: the one nearer the aim, kept until it gets there.
        if (moving_ < 0 || Vec2::Distance(at[moving_], aim) < 4.f)
            moving_ = AngleApart(Angle(at[0]), Angle(aim)) <= AngleApart(Angle(at[1]), Angle(aim)) ? 0 : 1;
        if (device_ == InputDevice::Mouse) moving_ = 1;  // the pinned end stays
        if (!std::getenv("NEWCOMER_CHASE")) {
            // The beam laid through the meteorite: the moving end where the line from the other end
            // through it leaves the ring. (NEWCOMER_CHASE=1: the end put on the meteorite itself,
            // which does about half as well.)
            const Vec2 from = at[1 - moving_];
            Vec2 u = *target - from;
            const float len = u.Length();
            if (len > 1.f) {
                u = u * (1.f / len);
                const float R = TouchControl::maxDistance - 3.f;
                const float pu = Vec2::Dot(from, u);
                const float disc = pu * pu - (from.SqrLength() - R * R);
                if (disc > 0) aim = from + u * (-pu + std::sqrt(disc));
            }
        }
        Steer(out, moving_, at[moving_], aim);
    }

private:
    // Takes hold of the ends as the device does; true once both are held.
    bool Holding(BackendEvents& out, Object* ends[2]) {
        if (device_ == InputDevice::Keys || device_ == InputDevice::Pad) return true;  // the wrapper grabs
        for (int i = 0; i < 2; ++i) {
            if (down_[i]) continue;
            finger_[i] = ends[i]->transform.position().xy();
            out.touches.push_back({kFinger + i, TouchEvent::Kind::Down, ScreenOf(finger_[i])});
            down_[i] = true;
            return false;  // one grab a frame (the mouse: press, pin, then the other)
        }
        return TouchControl::tc >= 2;
    }

    void Steer(BackendEvents& out, int end, Vec2 at, Vec2 aim) {
        switch (device_) {
            case InputDevice::Touch:
            case InputDevice::Mouse: {
                Vec2 d = aim - finger_[end];
                const float len = d.Length();
                finger_[end] += len > kHandSpeed ? d * (kHandSpeed / len) : d;
                out.touches.push_back({kFinger + end, TouchEvent::Kind::Move, ScreenOf(finger_[end])});
                break;
            }
            case InputDevice::Keys: {
                const float diff = std::remainder(Angle(aim) - Angle(at), 6.2831853f);
                if (std::abs(diff) > 5.f * kRadians) out.controls.turn[end] = diff > 0 ? 1 : -1;
                break;
            }
            case InputDevice::Pad: {
                // The thumb turns the stick towards the aim and pushes it as far as the aim lies out.
                float& a = stickAngle_[end];
                if (!stickSet_[end]) a = Angle(at) / kRadians, stickSet_[end] = true;
                const float diff = std::remainder(Angle(aim) / kRadians - a, 360.f);
                a += std::clamp(diff, -kStickTurn, kStickTurn);
                const float push = 0.35f + 0.55f * (aim.Length() - TouchControl::minDistance - 2.f) /
                                                (TouchControl::maxDistance - TouchControl::minDistance - 4.f);
                out.controls.stick[end] = Vec2{std::cos(a * kRadians), std::sin(a * kRadians)} * std::clamp(push, 0.36f, 1.f);
                break;
            }
        }
    }

    // A level-up's cards: the first one, a second after they are in, with a tap of its own.
    void PickSkill(BackendEvents& out) {
        if (tapDown_) {
            out.touches.push_back({kFinger + 5, TouchEvent::Kind::Up, tapAt_});
            tapDown_ = false;
            return;
        }
        LevelUpPanel* panel = LevelUpPanel::instance;
        if (!panel || !panel->onSkillSelect || GameManager::onUpgrade) {
            cardsFor_ = 0;
            return;
        }
        if (++cardsFor_ < 60 || panel->skillButtons.empty() || !panel->skillButtons[0]) return;
        tapAt_ = panel->skillButtons[0]->transform().position().xy();
        out.touches.push_back({kFinger + 5, TouchEvent::Kind::Down, tapAt_});
        tapDown_ = true;
        cardsFor_ = 0;
    }

    static constexpr int64_t kFinger = 9301;
    InputDevice device_;
    std::deque<std::vector<Vec2>> seen_;
    bool down_[2] = {false, false};
    Vec2 finger_[2];
    int moving_ = -1;
    float stickAngle_[2] = {0, 0};
    bool stickSet_[2] = {false, false};
    int cardsFor_ = 0;
    bool tapDown_ = false;
    Vec2 tapAt_;
};

// Seconds of play (from the end of the countdown) until the last heart was lost; kGiveUp if held.
double PlayOne(InputDevice device, uint64_t seed, const std::string& dataDir) {
    Runtime::ResetAll();
    std::filesystem::remove_all(dataDir);
    Storage::SetDataDir(dataDir);
    Random::Seed(seed);
    HeadlessBackend headless;
    Newcomer player(headless, device);
    DeviceFingers devices(player);
    Runtime runtime(devices);
    RegisterScenes();
    SceneManager::LoadNow(1);
    std::optional<double> start;
    double lasted = kGiveUp;
    while (true) {
        runtime.Frame();
        GameManager* gm = GameManager::instance;
        if (!gm) break;
        if (!start && gm->hudShown()) {
            start = Time::time;
            // What-ifs, to see what a newcomer would need: more hearts, more damage.
            if (const char* h = std::getenv("NEWCOMER_EXTRA_HEARTS"))
                for (int i = std::atoi(h); i > 0; --i) gm->UnlimitRecovery();
            if (const char* d = std::getenv("NEWCOMER_DAMAGE"); d && Player::instance)
                Player::instance->currentDamage *= static_cast<float>(std::atof(d));
        }
        if (start && !gm->onGame) {
            lasted = Time::time - *start;
            break;
        }
        if (start && Time::time - *start >= kGiveUp) break;
    }
    Runtime::ResetAll();
    return lasted;
}

}  // namespace

int main(int argc, char** argv) {
    int seeds = 41;
    std::vector<InputDevice> devices;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        bool named = false;
        for (InputDevice d : kInputDevices)
            if (a == DeviceName(d)) devices.push_back(d), named = true;
        if (!named) seeds = std::max(1, std::atoi(a.c_str()));
    }
    if (devices.empty()) devices.assign(std::begin(kInputDevices), std::end(kInputDevices));
    Log::SetQuiet(true);
    const std::string data = (std::filesystem::temp_directory_path() / ("newcomer-" + std::to_string(::getpid()))).string();
    for (InputDevice d : devices) {
        std::vector<double> lasted;
        for (int s = 1; s <= seeds; ++s) {
            lasted.push_back(PlayOne(d, static_cast<uint64_t>(s), data));
            std::printf("%s seed %d: %.1f s\n", DeviceName(d), s, lasted.back());
            std::fflush(stdout);
        }
        std::sort(lasted.begin(), lasted.end());
        std::printf("%s: median %.1f s, quartiles %.1f and %.1f s, over %d seeds\n", DeviceName(d),
                    lasted[lasted.size() / 2], lasted[lasted.size() / 4], lasted[lasted.size() * 3 / 4], seeds);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(data);
    return 0;
}
