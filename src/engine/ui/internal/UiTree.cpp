/*
 * Lists the root canvases and walks their object trees for layout, visits and hit tests, ending
 * each branch at an inactive object. Layout goes from parent to child because a rect is sized
 * against its parent. The forward visits call a parent before its children, so later graphics lie
 * on top, and the searches run that order backwards and stop at the first match. World matrices
 * and clips are passed down the recursion rather than stored; they build on the Transforms that
 * Layout writes, so Layout has to run before drawing or touches.
 */
#include "engine/ui/internal/UiTree.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace mw {

namespace {

std::optional<Rect> Intersect(const std::optional<Rect>& a, const std::optional<Rect>& b) {
    if (!a) return b;
    if (!b) return a;
    // Rects that don't meet give an empty rect, not nullopt, which would mean "no clip". For x
    // spans 0 to 10 and 20 to 30, x0 is 20 and x1 is 10, so the width is raised from -10 to 0.
    float x0 = std::max(a->x, b->x), y0 = std::max(a->y, b->y);
    float x1 = std::min(a->x + a->width, b->x + b->width), y1 = std::min(a->y + a->height, b->y + b->height);
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// The clip this object puts on its children, combined with the one it is under.
std::optional<Rect> ChildClipOf(const UiNode& n, const std::optional<Rect>& clip) {
    std::optional<Rect> out = clip;
    for (UiBehaviour* b : n.behaviours)
        if (b->isActiveAndEnabled())
            if (auto r = b->ChildClip()) out = Intersect(out, r);
    return out;
}

// Inactive subtrees are laid out when they are next live; rects without a rect parent are laid
// out against a point, like the setters do.
void LayoutNode(Object& o, const RectTransform* parent, Vec2 parentSize) {
    if (!o.activeInHierarchy()) return;
    const UiNode& n = UiNode::Of(o);
    Vec2 size;
    if (n.rect) size = n.rect->ApplyUnder(parent, parentSize);
    if (n.stack && n.stack->enabled()) {
        n.stack->Arrange();
        if (n.rect) size = n.rect->size();  // it may have fitted its height
    }
    for (Transform* ch : o.transform.children()) LayoutNode(ch->object(), n.rect, size);
    // Clamped after the children, since the content is usually one of them and its height may just
    // have been fitted by its own stack.
    if (n.scroll && n.scroll->enabled()) n.scroll->ClampContent();
}

using GraphicVisitor = std::function<void(Graphic&, const std::optional<Rect>&, const Affine&)>;

void VisitForward(Object& o, const std::optional<Rect>& clip, const Affine& parentWorld, const GraphicVisitor& fn) {
    if (!o.activeInHierarchy()) return;
    const UiNode& n = UiNode::Of(o);
    Affine world = parentWorld * o.transform.LocalMatrix();
    // An object's own graphics get the clip from above; its ChildClip narrows only what its
    // children receive.
    for (Graphic* g : n.graphics)
        if (g->enabled()) fn(*g, clip, world);
    if (o.transform.children().empty()) return;
    std::optional<Rect> inner = ChildClipOf(n, clip);
    // Copied: a callback must not invalidate the walk.
    auto kids = o.transform.children();
    for (Transform* ch : kids) VisitForward(ch->object(), inner, world, fn);
}

void VisitBehaviours(Object& o, const std::function<void(UiBehaviour&)>& fn) {
    if (!o.activeInHierarchy()) return;
    for (UiBehaviour* b : UiNode::Of(o).behaviours)
        if (b->isActiveAndEnabled()) fn(*b);
    auto kids = o.transform.children();
    for (Transform* ch : kids) VisitBehaviours(ch->object(), fn);
}

Graphic* HitBackward(Object& o, const std::optional<Rect>& clip, const Affine& parentWorld, Vec2 p) {
    if (!o.activeInHierarchy()) return nullptr;
    const UiNode& n = UiNode::Of(o);
    Affine world = parentWorld * o.transform.LocalMatrix();
    if (!o.transform.children().empty()) {
        std::optional<Rect> inner = ChildClipOf(n, clip);
        // A point outside the inner clip rules out the whole subtree at once, but this object's
        // own graphics are still tested below against the outer clip.
        if (!inner || inner->Contains(p)) {
            const auto& kids = o.transform.children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                if (Graphic* g = HitBackward((*it)->object(), inner, world, p)) return g;
        }
    }
    if (clip && !clip->Contains(p)) return nullptr;
    // Reached only when no child was hit, because children are drawn over their parent; among its
    // own graphics the last one drawn wins.
    for (auto it = n.graphics.rbegin(); it != n.graphics.rend(); ++it)
        if (Graphic* g = *it; g->enabled() && g->raycastTarget && g->Contains(p, world)) return g;
    return nullptr;
}

ScrollRect* TopScrollIn(Object& o) {
    if (!o.activeInHierarchy()) return nullptr;
    const auto& kids = o.transform.children();
    // Children are searched before the object itself, so a scroll view nested in another one is
    // found first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (ScrollRect* s = TopScrollIn((*it)->object())) return s;
    ScrollRect* s = UiNode::Of(o).scroll;
    return s && s->isActiveAndEnabled() ? s : nullptr;
}

}  // namespace

std::vector<Canvas*> UiTree::Canvases() {
    std::vector<Canvas*> out;
    // A canvas with a parent is left out; if it lies under a listed canvas, the walks reach it as
    // an ordinary node.
    for (Canvas* c : Canvas::all())
        if (!c->transform().parent() && c->isActiveAndEnabled()) out.push_back(c);
    // By sort order, then by root order; the root order is looked up only for ties.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
    });
    return out;
}

void UiTree::Layout() {
    for (Canvas* c : Canvases()) {
        // Applied first, because its size is what the direct children are laid out against.
        c->Apply();
        Vec2 size = c->size();
        for (Transform* ch : c->transform().children()) LayoutNode(ch->object(), c, size);
    }
}

// Canvases are root objects: their parent's world matrix is the identity.
void UiTree::ForEachGraphic(const GraphicVisitor& fn) {
    for (Canvas* c : Canvases()) VisitForward(c->object(), std::nullopt, Affine{}, fn);
}

void UiTree::ForEachBehaviour(const std::function<void(UiBehaviour&)>& fn) {
    for (Canvas* c : Canvases()) VisitBehaviours(c->object(), fn);
}

Graphic* UiTree::Raycast(Vec2 p) {
    auto canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* g = HitBackward((*it)->object(), std::nullopt, Affine{}, p)) return g;
    return nullptr;
}

ScrollRect* UiTree::TopScrollRect() {
    auto canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (ScrollRect* s = TopScrollIn((*it)->object())) return s;
    return nullptr;
}

}  // namespace mw
