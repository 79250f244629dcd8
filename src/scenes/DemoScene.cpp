/*
 * Builds a playground in two steps: BuildWorld makes a planet with a trigger and eight drifting
 * movers, then BuildUi adds a title, a click counter, a button and a slider. The small components
 * act on their own once wired: Bouncer reverses movers, TriggerLogger reports overlaps and Pulse
 * colours the planet. The two halves meet in the camera, whose size BuildWorld sets and the slider
 * then controls.
 */
#include "scenes/DemoScene.h"

#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace mw {

namespace {

// Keeps a mover inside the view by turning it back at the edges.
class Bouncer : public Component {
public:
    Rigidbody2D* rb = nullptr;
    // Half the side of the square around the world origin in which the mover stays.
    float limit = 200.f;
    void FixedUpdate() override {
        Vec2 p = transform().position().xy();
        // The sign of the velocity is tested too, so a body still past the edge after turning is
        // not turned again. At x 205 with velocity 90 it flips to -90, and on the next step it is
        // left alone although x may still be above 200.
        if ((p.x > limit && rb->velocity.x > 0) || (p.x < -limit && rb->velocity.x < 0)) rb->velocity.x = -rb->velocity.x;
        if ((p.y > limit && rb->velocity.y > 0) || (p.y < -limit && rb->velocity.y < 0)) rb->velocity.y = -rb->velocity.y;
    }
};

// Logs what enters and leaves the central trigger.
class TriggerLogger : public Component {
public:
    // Number of colliders now overlapping, as long as each enter is matched by an exit.
    int inside = 0;
    void OnTriggerEnter2D(Collider2D& other) override {
        ++inside;
        Log::Write("demo: " + other.object().name + " entered");
    }
    void OnTriggerExit2D(Collider2D& other) override {
        --inside;
        Log::Write("demo: " + other.object().name + " left");
    }
};

// A timed sequence that pulses the planet's colour.
class Pulse : public Component {
public:
    SpriteRenderer* target = nullptr;
    // The pointer is passed on here, so target must be assigned before Start runs; BuildWorld does
    // so right after adding the component.
    void Start() override { StartSequence(Run(target)); }
    static Sequence Run(SpriteRenderer* r) {
        while (true) {
            r->color = {1, 0.6f, 0.6f, 1};
            co_await Wait(0.25f);
            r->color = Color::White();
            co_await Wait(0.75f);
        }
    }
};

// Both anchors are the same point, so the size delta is the rect's actual size and does not depend
// on the parent's.
RectTransform& Rect(const std::string& name, Object* parent, Vec2 anchor, Vec2 size, Vec2 pos) {
    RectTransform& r = RectTransform::Create(name, parent);
    r.SetAnchors(anchor, anchor);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(pos);
    return r;
}

void BuildWorld() {
    Camera::position = {0, 0};
    Camera::orthographicSize = 320;
    Object& planet = CreateObject("Planet");
    auto& sr = planet.Add<SpriteRenderer>("planet");
    planet.transform.localScale = {2, 2, 1};
    planet.Add<CircleCollider2D>(40.f);
    planet.Add<TriggerLogger>();
    planet.Add<Pulse>().target = &sr;

    const char* looks[] = {"meteorite_s_0", "meteorite_m_0", "meteorite_l_0", "meteorite_s_2"};
    for (int i = 0; i < 8; ++i) {
        Object& m = CreateObject("Mover " + std::to_string(i));
        // Movers start within 180, inside the Bouncer's limit of 200, and some may start on top of
        // the planet.
        m.transform.localPosition = {Random::Range(-180.f, 180.f), Random::Range(-180.f, 180.f), 0};
        m.Add<SpriteRenderer>(looks[i % 4]).sortingOrder = 1;
        m.Add<CircleCollider2D>(8.f);
        auto& rb = m.Add<Rigidbody2D>();
        rb.velocity = {Random::Range(-90.f, 90.f), Random::Range(-90.f, 90.f)};
        rb.angularVelocity = Random::Range(-180.f, 180.f);
        // Bouncer uses rb without a null check, so it has to be wired before the first physics
        // step.
        m.Add<Bouncer>().rb = &rb;
    }
}

void BuildUi() {
    Canvas& canvas = Canvas::Create("Canvas", {1080, 2160}, 0);
    Object* root = &canvas.object();

    RectTransform& title = Rect("Title", root, {0.5f, 1}, {1000, 120}, {0, -120});
    auto& text = title.object().Add<Text>();
    text.text = "Engine demo";
    text.fontSize = 64;

    RectTransform& label = Rect("Count", root, {0.5f, 0}, {1000, 80}, {0, 420});
    auto& count = label.object().Add<Text>();
    count.text = "clicks: 0";
    count.fontSize = 48;

    RectTransform& button = Rect("Button", root, {0.5f, 0}, {420, 140}, {0, 260});
    auto& img = button.object().Add<Image>();
    img.sprite = "button";
    auto& b = button.object().Add<Button>();
    RectTransform& caption = Rect("Caption", &button.object(), {0.5f, 0.5f}, {400, 120}, {0, 0});
    auto& ct = caption.object().Add<Text>();
    ct.text = "Press";
    ct.fontSize = 48;
    ct.color = {0.1f, 0.1f, 0.2f, 1};
    // The counter is shared with the listener because it must outlive this function. The label and
    // the button are captured by reference, so they must exist for as long as the button can be
    // clicked.
    auto clicks = std::make_shared<int>(0);
    b.onClick.AddListener([clicks, &count, &button] {
        ++*clicks;
        count.text = "clicks: " + std::to_string(*clicks);
        Tween::MoveYBy(button.object(), 20, 0.3f, Ease::EaseOutElastic);
    });

    RectTransform& track = Rect("Slider", root, {0.5f, 0}, {700, 40}, {0, 120});
    track.object().Add<Image>().color = {0.3f, 0.3f, 0.4f, 1};
    RectTransform& fill = Rect("Fill", &track.object(), {0, 0}, {0, 0}, {0, 0});
    // The anchors span the left half of the track and the size delta is zero, so the fill covers
    // exactly that half, matching the starting value 0.5.
    fill.SetAnchors({0, 0}, {0.5f, 1});
    fill.object().Add<Image>().color = {0.4f, 0.8f, 1, 1};
    auto& slider = track.object().Add<Slider>();
    slider.fillRect = &fill;
    // A value of 0 gives a camera size of 220 and 1 gives 420. The starting 0.5 gives 320, the
    // same size BuildWorld sets, so the view does not change at the start.
    slider.onValueChanged.AddListener([](float v) { Camera::orthographicSize = 220 + 200 * v; });
    slider.SetValue(0.5f);

    // Slides in from below on start.
    Object& panel = title.object();
    // The offset of 300 and the tween of -300 cancel out, so the title ends where its anchors
    // placed it.
    panel.transform.SetPosition(panel.transform.position() + Vec3{0, 300, 0});
    Tween::MoveYBy(panel, -300, 1.2f, Ease::EaseOutExpo);
}

}  // namespace

void BuildDemoScene() {
    BuildWorld();
    BuildUi();
}

}  // namespace mw
