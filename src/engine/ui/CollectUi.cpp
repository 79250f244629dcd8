// Turns the live UI into draw commands for the window backend.
#include "engine/render/DrawList.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/internal/UiTree.h"

namespace mw {

void CollectUi(DrawList& out) {
    UiTree::Layout();
    UiTree::ForEachGraphic(
        [&](Graphic& g, const std::optional<Rect>& clip, const Affine& world) { g.Collect(out.commands, clip, world); });
    // The keyboard's or pad's focus: a frame round the widget, over everything.
    if (std::optional<Rect> f = EventSystem::ShownFocus()) {
        const float t = 4.f;
        const Color c{1.f, 0.85f, 0.2f, 1.f};
        auto bar = [&](float x, float y, float w, float h) {
            DrawCommand d;
            d.kind = DrawCommand::Kind::Fill;
            d.center = {x + w / 2, y + h / 2};
            d.size = {w, h};
            d.color = c;
            out.commands.push_back(d);
        };
        bar(f->x - t, f->y - t, f->width + 2 * t, t);
        bar(f->x - t, f->y + f->height, f->width + 2 * t, t);
        bar(f->x - t, f->y, t, f->height);
        bar(f->x + f->width, f->y, t, f->height);
    }
}

}  // namespace mw
