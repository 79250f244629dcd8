#include "game/core/TouchControl.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace mw {

namespace {

// The weapon end whose trigger contains the point, if any. Other triggers there (the beam, which
// ends on the weapon ends, or a meteorite) do not hide it.
Object* WeaponEndAt(Vec2 w) {
    for (Collider2D* c : Physics2D::OverlapCircleAll(w, 0.f))
        if (c->object().tag == "Point") return &c->object();
    return nullptr;
}

}  // namespace

void TouchControl::Awake() {
    iniPosition = {static_cast<float>(Screen::width / 2), static_cast<float>(Screen::height / 2), 0};
}

void TouchControl::Start() {
    tc = 0;
    maxDistance = 96.f;
    weapons.clear();
}

Vec3 TouchControl::DragTarget(Vec2 screen) const {
    Vec3 w = Camera::ScreenToWorld(screen);
    float d = w.xy().Length();
    if (minDistance < d && d < maxDistance) return {w.x, w.y, -5.f};
    float r = d <= minDistance ? minDistance : maxDistance;
    Vec2 v = screen - iniPosition.xy();
    float alpha = Vec2::Angle(v, {1, 0});
    float beta = Vec2::Angle(v, {0, 1});
    return {r * Cos(alpha * radian), r * Cos(beta * radian), -5.f};
}

void TouchControl::Update() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        // A grab counts only while play allows it (not after a game over), and a grab with nothing
        // held starts a fresh list, so stale entries never pair with the wrong finger.
        if (t.phase == TouchPhase::Began && tc >= 0 && !EventSystem::IsPointerOverUi(t.fingerId)) {
            // Where the finger went down: a quick flick has already moved by its first frame.
            const Vec2 pressed = t.position - t.deltaPosition;
            Vec3 w = Camera::ScreenToWorld(pressed);
            if (Object* end = WeaponEndAt(w.xy())) {
                if (tc <= 0) weapons.clear();
                tc += 1;
                weapons.push_back(end);
                if (!(t.deltaPosition == Vec2{0, 0})) end->transform.SetPosition(DragTarget(t.position));
            }
        }
        if (i < tc && tc > 0 && i < static_cast<int>(weapons.size())) {
            if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
                weapons[static_cast<size_t>(i)]->transform.SetPosition(DragTarget(t.position));
            } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                tc -= 1;
                Object* released = weapons[static_cast<size_t>(i)];
                weapons.erase(std::find(weapons.begin(), weapons.end(), released));
            }
        }
    }
    if (Input::touchCount() < tc) {
        tc = 0;
        weapons.clear();
    }
}

}  // namespace mw
