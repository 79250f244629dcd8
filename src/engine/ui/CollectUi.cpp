// Turns the live UI into draw commands for the window backend.
#include "engine/render/DrawList.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/internal/UiTree.h"

namespace mw {

void CollectUi(DrawList& out) {
    UiTree::Layout();
    UiTree::ForEachGraphic(
        [&](Graphic& g, const std::optional<Rect>& clip, const Affine& world) { g.Collect(out.commands, clip, world); });
}

}  // namespace mw
