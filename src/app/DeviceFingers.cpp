#include "app/DeviceFingers.h"

#include <algorithm>
#include <cmath>

#include "engine/FloatMath.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponEffect.h"

namespace mw {

namespace {

constexpr float kRadians = 0.017453292f;

Vec2 ScreenOf(Vec2 world) { return Camera::WorldToScreen(Vec3{world, 0}); }

bool Lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// The radius a stick pushed this far asks for: the inner edge just past the dead zone, the outer
// edge from nine tenths of its travel on.
float StickRadius(float push) {
    const float inner = TouchControl::minDistance + 2.f, outer = TouchControl::maxDistance - 2.f;
    const float t = std::clamp((push - 0.35f) / (0.9f - 0.35f), 0.f, 1.f);
    return inner + (outer - inner) * t;
}

}  // namespace

void DeviceFingers::Poll(BackendEvents& out) {
    inner_.Poll(out);
    const GameManagerBase* gm = LiveMode::Manager();
    const bool playing = gm && gm->onGame && TouchControl::tc >= 0 && WeaponEffect::instance && TouchControl::instance;
    Focus(out, playing && Time::timeScale > 0.f);
    if (!playing) {
        LiftAll(out);
        return;
    }
    if (out.controls.letGo) {
        LiftAll(out);
        return;
    }
    if (Time::timeScale > 0.f) Ends(out);
}

// Focus moves and presses: a press taps the focused widget (down now, up at the next poll), so it
// reaches the game as a touch. In play the side arrows turn end B, so there Up and Down run the
// focus through the widgets in reading order (a pad's cross moves it as in a menu).
void DeviceFingers::Focus(BackendEvents& out, bool playing) {
    if (tapDown_) {
        out.touches.push_back({kTapFinger, TouchEvent::Kind::Up, tapAt_});
        tapDown_ = false;
    }
    for (const UiPress& p : out.controls.moves) {
        if (playing && p.from == InputDevice::Keys && p.move != UiMove::Press) {
            if (p.move == UiMove::Up || p.move == UiMove::Down) EventSystem::StepFocus(p.move == UiMove::Down ? 1 : -1);
            continue;
        }
        if (p.move != UiMove::Press) {
            EventSystem::MoveFocus(p.move);
            continue;
        }
        if (!EventSystem::focused()) {
            EventSystem::MoveFocus(UiMove::Down);  // the first press shows where the focus is
            continue;
        }
        if (tapDown_) continue;
        if (std::optional<Vec2> at = EventSystem::FocusPoint()) {
            out.touches.push_back({kTapFinger, TouchEvent::Kind::Down, *at});
            tapAt_ = *at;
            tapDown_ = true;
        }
    }
}

int64_t DeviceFingers::ForeignHolder(const Object* end) {
    const TouchControl* tc = TouchControl::instance;
    const auto& touches = Input::touches();
    const size_t n = std::min({static_cast<size_t>(std::max(TouchControl::tc, 0)), tc->weapons.size(), touches.size()});
    for (size_t i = 0; i < n; ++i) {
        const Touch& t = touches[i];
        if (tc->weapons[i] != end || Lifted(t)) continue;
        if (t.fingerId != kEndFinger[0] && t.fingerId != kEndFinger[1]) return t.fingerId;
    }
    return -1;
}

void DeviceFingers::Ends(BackendEvents& out) {
    WeaponEffect* beam = WeaponEffect::instance;
    Object* ends[2] = {beam->weaponA, beam->weaponB};
    if (!ends[0] || !ends[1]) return;
    const Controls& c = out.controls;
    const float dt = Time::unscaledDeltaTime * Time::timeScale;
    for (int s = 0; s < 2; ++s) {
        Finger& f = fingers_[static_cast<size_t>(s)];
        const bool wants = c.turn[s] != 0 || c.stick[s].has_value();
        if (f.down) {
            // The grab did not take, or a finger or the mouse took the end over: let it go.
            const auto& held = TouchControl::instance->weapons;
            if (std::find(held.begin(), held.end(), f.end) == held.end() || ForeignHolder(f.end) >= 0) {
                Lift(out, f, s);
                continue;
            }
        }
        if (!wants) continue;
        if (!f.down) {
            // Its own end, or the other one while a finger holds its own; never one our other
            // finger holds.
            Object* other = fingers_[static_cast<size_t>(1 - s)].down ? fingers_[static_cast<size_t>(1 - s)].end : nullptr;
            Object* pick = nullptr;
            for (Object* e : {ends[s], ends[1 - s]})
                if (e != other && ForeignHolder(e) < 0) {
                    pick = e;
                    break;
                }
            if (!pick) continue;
            f = Finger{true, pick, pick->transform.position().xy()};
            out.touches.push_back({kEndFinger[s], TouchEvent::Kind::Down, ScreenOf(f.world)});
            continue;  // it moves from the next frame on, once the grab has taken
        }
        Vec2 at = f.end->transform.position().xy();
        Vec2 to;
        if (c.stick[s]) {
            const Vec2 dir = *c.stick[s];
            const float push = dir.Length();
            to = dir * (StickRadius(push) / std::max(push, 1e-6f));
        } else {
            // Keys turn an end on the outer part of the ring, where the beam is long and meets
            // meteorites early; one left further out stays there.
            const float r = std::clamp(at.Length(), kKeyRadius * TouchControl::maxDistance, TouchControl::maxDistance - 1.f);
            const float angle = Atan2(at.y, at.x) + static_cast<float>(c.turn[s]) * kTurnSpeed * kRadians * dt;
            to = {r * Cos(angle), r * Sin(angle)};
        }
        f.world = to;
        out.touches.push_back({kEndFinger[s], TouchEvent::Kind::Move, ScreenOf(to)});
    }
}

void DeviceFingers::Lift(BackendEvents& out, Finger& f, int slot) {
    if (!f.down) return;
    out.touches.push_back({kEndFinger[slot], TouchEvent::Kind::Up, ScreenOf(f.world)});
    f = Finger{};
}

void DeviceFingers::LiftAll(BackendEvents& out) {
    for (int s = 0; s < 2; ++s) Lift(out, fingers_[static_cast<size_t>(s)], s);
}

}  // namespace mw
