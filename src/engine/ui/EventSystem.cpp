/*
 * Turns touches and wheel movement into handler calls, and moves a focus between widgets for keys
 * and pads. Process lays out the tree, then takes each touch through Begin, Move and End, which
 * raycast and climb from the graphic hit to find a handler. Touches in progress, the last touch
 * position and the focus share one state object, which holds plain pointers, so Forget has to
 * clear a handler that goes away. An ended touch stays listed until the next Process, so
 * IsPointerOverUi still answers for it. Focus uses the same raycast and needs a current layout
 * too.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/internal/UiTree.h"

namespace mw {

namespace {

// One finger's touch from press to release. Its handler pointers own nothing and can become null
// during a handler call, through Forget.
struct Pointer {
    int64_t fingerId = 0;
    Vec2 pressPosition;
    Vec2 position;
    Vec2 lastDragPosition;
    bool overUi = false;
    UiBehaviour* press = nullptr;
    UiBehaviour* drag = nullptr;
    bool dragging = false;
    bool ended = false;
    bool seen = false;
};

struct State {
    std::vector<Pointer> pointers;
    std::optional<Vec2> lastPosition;  // of any finger, for the wheel
    Selectable* focus = nullptr;
};

// Never freed: components destroyed at exit still call Forget.
State& S() {
    static State* s = new State;
    return *s;
}

enum class Want { Press, Drag, Scroll };

// Climbs from the graphic's object towards the root and returns the first enabled behaviour that
// takes this kind of input. Press and drag are looked up separately, so a button inside a list can
// get the press while the list gets the drag.
UiBehaviour* FindHandler(Graphic* hit, Want want) {
    if (!hit) return nullptr;
    for (Transform* t = &hit->transform(); t; t = t->parent())
        for (UiBehaviour* b : UiNode::Of(t->object()).behaviours) {
            if (!b->isActiveAndEnabled()) continue;
            if ((want == Want::Press && b->HandlesPress()) || (want == Want::Drag && b->HandlesDrag()) ||
                (want == Want::Scroll && b->HandlesScroll()))
                return b;
        }
    return nullptr;
}

bool Live(UiBehaviour* b) { return b && b->isActiveAndEnabled(); }

PointerEventData EventOf(const Pointer& p, Vec2 delta) { return {p.fingerId, p.position, delta, p.pressPosition}; }

void Begin(Pointer& p, Vec2 pos) {
    p.pressPosition = p.position = p.lastDragPosition = pos;
    Graphic* hit = UiTree::Raycast(pos);
    p.overUi = hit != nullptr;
    p.press = FindHandler(hit, Want::Press);
    p.drag = FindHandler(hit, Want::Drag);
    if (p.press) p.press->OnPointerDown(EventOf(p, {}));
}

void Move(Pointer& p, Vec2 pos) {
    p.position = pos;
    // A handler disabled mid-touch is dropped without a closing call. It is not looked up again,
    // so enabling it later does not resume the touch.
    if (p.drag && !Live(p.drag)) p.drag = nullptr;
    if (p.press && !Live(p.press)) p.press = nullptr;
    if (!p.dragging && p.drag && !(pos == p.pressPosition)) {
        // With the default threshold of 10, a move of (6, 8) is exactly 10 long and already starts
        // the drag.
        bool far = Vec2::Distance(pos, p.pressPosition) >= EventSystem::dragThreshold;
        if (far || !p.drag->UsesDragThreshold()) {
            p.dragging = true;
            // A drag taken by another handler (a list under a button) ends the press without a click.
            if (p.press && p.press != p.drag) {
                p.press->OnPointerUp(EventOf(p, {}));
                p.press = nullptr;
            }
            p.drag->OnBeginDrag(EventOf(p, {}));
        }
    }
    // This also runs in the call that began the drag. The last drag position is still the press
    // position then, so the first delta covers the whole way: pressed at (100, 100) and now at
    // (100, 112) gives (0, 12). Live is asked again because OnBeginDrag may have disabled the
    // handler.
    if (p.dragging && p.drag && Live(p.drag) && !(pos == p.lastDragPosition)) {
        Vec2 d = pos - p.lastDragPosition;
        p.lastDragPosition = pos;
        p.drag->OnDrag(EventOf(p, d));
    }
    if (p.press && Live(p.press)) p.press->OnPointerOver(FindHandler(UiTree::Raycast(pos), Want::Press) == p.press);
}

// Closes a touch in a fixed order: end of drag, pointer up, then click. A canceled touch gets the
// first two but no click.
void End(Pointer& p, Vec2 pos, bool canceled) {
    p.position = pos;
    if (p.dragging && Live(p.drag)) p.drag->OnEndDrag(EventOf(p, {}));
    p.drag = nullptr;
    if (Live(p.press)) {
        UiBehaviour* b = p.press;
        b->OnPointerUp(EventOf(p, {}));
        // A release over the pressed button clicks it; so does a tap that stayed where it went
        // down, even if the button slid away under it (a button that is still moving in).
        const bool tapped = Vec2::Distance(pos, p.pressPosition) < EventSystem::dragThreshold;
        // OnPointerUp may have disabled the widget, so it is checked again before the click.
        if (!canceled && Live(b) && (tapped || FindHandler(UiTree::Raycast(pos), Want::Press) == b))
            b->OnPointerClick(EventOf(p, {}));
    }
    p.press = nullptr;
    p.ended = true;
}

}  // namespace

void EventSystem::Process() {
    State& s = S();
    auto& ptrs = s.pointers;
    ptrs.erase(std::remove_if(ptrs.begin(), ptrs.end(), [](const Pointer& p) { return p.ended; }), ptrs.end());
    for (auto& p : ptrs) p.seen = false;
    // The raycasts below read the Transforms as they are, so the layout must be current before the
    // first touch is handled.
    UiTree::Layout();

    for (const Touch& t : Input::touches()) {
        s.lastPosition = t.position;
        auto find = [&] {
            return std::find_if(ptrs.begin(), ptrs.end(), [&](const Pointer& p) { return p.fingerId == t.fingerId && !p.ended; });
        };
        auto it = find();
        if (t.phase == TouchPhase::Began) {
            // The same finger going down again means its earlier touch never reported an end; that
            // one is canceled where it last was, without a click.
            if (it != ptrs.end()) End(*it, it->position, true);
            Pointer p;
            p.fingerId = t.fingerId;
            p.seen = true;
            // Listed before Begin runs, so a Forget made from inside OnPointerDown reaches this
            // touch as well.
            ptrs.push_back(p);
            // Handlers may add to the list; index, not a reference, across the call.
            size_t i = ptrs.size() - 1;
            Begin(ptrs[i], t.position);
            continue;
        }
        if (it == ptrs.end()) continue;  // a finger that was down before the UI was reset
        size_t i = static_cast<size_t>(it - ptrs.begin());
        ptrs[i].seen = true;
        switch (t.phase) {
            case TouchPhase::Moved:
            case TouchPhase::Stationary: Move(ptrs[i], t.position); break;
            // Moving first lets a final jump past the threshold start a drag, which can take the
            // press away before End decides on a click.
            case TouchPhase::Ended: Move(ptrs[i], t.position); End(ptrs[i], t.position, false); break;
            case TouchPhase::Canceled: End(ptrs[i], t.position, true); break;
            case TouchPhase::Began: break;
        }
    }
    // A finger missing from this frame's touches is canceled at its last known position, so its
    // handlers are not left pressed or dragging.
    for (size_t i = 0; i < ptrs.size(); ++i)
        if (!ptrs[i].seen && !ptrs[i].ended) End(ptrs[i], ptrs[i].position, true);

    if (float notches = Input::scrollDelta(); notches != 0) {
        // The wheel goes to what lies under the last touch, including one handled above; with no
        // touch yet, or nothing there that scrolls, it goes to the top scroll view.
        UiBehaviour* target = s.lastPosition ? FindHandler(UiTree::Raycast(*s.lastPosition), Want::Scroll) : nullptr;
        if (!target) target = UiTree::TopScrollRect();
        if (target) target->OnScroll(notches);
    }
}

namespace {

std::optional<Rect> RectOf(Selectable& s) {
    RectTransform* r = UiNode::Of(s.object()).rect;
    if (!r) return std::nullopt;
    return r->worldRect();
}

// Whether a tap on the widget's centre would reach it.
bool Reachable(Selectable& s) {
    if (!s.isActiveAndEnabled() || !s.interactable) return false;
    std::optional<Rect> r = RectOf(s);
    if (!r || r->width <= 0 || r->height <= 0) return false;
    // A hit on a child graphic such as a label still counts, because the search climbs to the
    // widget; a graphic on top that leads to another handler, or to none, does not.
    return FindHandler(UiTree::Raycast(r->center()), Want::Press) == &s;
}

// Rows from the top, each from the left.
std::vector<Selectable*> ReadingOrder(std::vector<Selectable*> all) {
    std::stable_sort(all.begin(), all.end(), [](Selectable* a, Selectable* b) {
        // Reading the rectangles unchecked relies on the list coming from Focusable, where
        // Reachable has turned away widgets without one.
        Vec2 ca = RectOf(*a)->center(), cb = RectOf(*b)->center();
        if (std::abs(ca.y - cb.y) > 1.f) return ca.y > cb.y;
        return ca.x < cb.x;
    });
    return all;
}

std::vector<Selectable*> Focusable() {
    std::vector<Selectable*> out;
    UiTree::ForEachBehaviour([&](UiBehaviour& b) {
        if (auto* s = dynamic_cast<Selectable*>(&b); s && Reachable(*s)) out.push_back(s);
    });
    return out;
}

}  // namespace

Selectable* EventSystem::focused() {
    State& s = S();
    // The focus is dropped for good here, so it does not come back when the widget can be reached
    // again.
    if (s.focus && !Reachable(*s.focus)) s.focus = nullptr;
    return s.focus;
}

void EventSystem::MoveFocus(UiMove move) {
    if (move == UiMove::Press) return;
    UiTree::Layout();
    State& s = S();
    Selectable* from = focused();
    // With nothing focused the cast gives null and the move falls through to the search below.
    if (auto* slider = dynamic_cast<Slider*>(from); slider && (move == UiMove::Left || move == UiMove::Right)) {
        // A slider from 0 to 5 steps by 0.5, or by 1 when it holds whole numbers.
        float step = slider->wholeNumbers ? 1.f : (slider->maxValue - slider->minValue) / 10.f;
        slider->SetValue(slider->value() + (move == UiMove::Right ? step : -step));
        return;
    }
    const std::vector<Selectable*> all = Focusable();
    if (all.empty()) return;
    if (!from) {
        s.focus = ReadingOrder(all).front();
        return;
    }
    const Vec2 dir = move == UiMove::Up ? Vec2{0, 1} : move == UiMove::Down ? Vec2{0, -1} : move == UiMove::Left ? Vec2{-1, 0} : Vec2{1, 0};
    const Vec2 at = RectOf(*from)->center();
    Selectable* best = nullptr;
    float bestCost = 0;
    for (Selectable* c : all) {
        if (c == from) continue;
        Vec2 d = RectOf(*c)->center() - at;
        float along = Vec2::Dot(d, dir);
        // Skips widgets behind the focused one or level with it, within a pixel.
        if (along <= 1.f) continue;
        float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Straight ahead first: a widget off to the side counts as twice as far.
        float cost = along + 2.f * across;
        if (!best || cost < bestCost) {
            best = c;
            bestCost = cost;
        }
    }
    if (best) s.focus = best;
}

void EventSystem::StepFocus(int step) {
    UiTree::Layout();
    const std::vector<Selectable*> all = ReadingOrder(Focusable());
    if (all.empty()) return;
    Selectable* from = focused();
    auto it = std::find(all.begin(), all.end(), from);
    const int n = static_cast<int>(all.size());
    // The remainder of a negative number is negative in C++, hence the added n: of 5 widgets,
    // stepping -1 from index 0 gives (-1 + 5) % 5 = 4.
    int i = it == all.end() ? (step > 0 ? 0 : n - 1) : ((static_cast<int>(it - all.begin()) + step) % n + n) % n;
    S().focus = all[static_cast<size_t>(i)];
}

std::optional<Vec2> EventSystem::FocusPoint() {
    Selectable* f = focused();
    if (!f || dynamic_cast<Slider*>(f)) return std::nullopt;
    return RectOf(*f)->center();
}

void EventSystem::ClearFocus() { S().focus = nullptr; }

std::optional<Rect> EventSystem::ShownFocus() {
    const InputDevice d = Input::lastDevice();
    if (d != InputDevice::Keys && d != InputDevice::Pad) return std::nullopt;
    Selectable* f = focused();
    if (!f) return std::nullopt;
    return RectOf(*f);
}

void EventSystem::Reset() {
    S().focus = nullptr;
    // Touches in progress are dropped without calling their handlers; Process then ignores those
    // fingers until they go down again.
    S().pointers.clear();
    S().lastPosition.reset();
    UiNode::Clear();
    dragThreshold = 10;
}

bool EventSystem::IsPointerOverUi(int64_t fingerId) {
    const auto& ptrs = S().pointers;
    // Searched from the newest, because a finger that went down again in the same frame is listed
    // twice, the ended touch first.
    for (auto it = ptrs.rbegin(); it != ptrs.rend(); ++it)
        if (it->fingerId == fingerId) return it->overUi;
    return false;
}

bool EventSystem::IsPointerOverUi(Vec2 position) { return Raycast(position) != nullptr; }

Graphic* EventSystem::Raycast(Vec2 position) { return UiTree::Raycast(position); }

// Clears the pointers but keeps the touch itself, so the finger still counts as over the UI until
// it ends.
void EventSystem::Forget(UiBehaviour* b) {
    if (S().focus == b) S().focus = nullptr;
    for (Pointer& p : S().pointers) {
        if (p.press == b) p.press = nullptr;
        if (p.drag == b) p.drag = nullptr;
    }
}

}  // namespace mw
