/*
 * Turns the text into one draw command, with its box and font size taken to world scale, and adds
 * none when the text is empty, fully transparent or without a rect.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace mw {

void Text::Collect(std::vector<DrawCommand>& out, const std::optional<Rect>& clip, const Affine& world) {
    RectTransform* rt = rectTransform();
    Color c = DrawColor();
    if (!rt || text.empty() || c.a <= 0) return;
    Rect box = Bounds(rt->rect(), world);
    const Transform& t = transform();
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.text = text;
    cmd.font = font;
    // A fontSize of 16 under a y scale of -2 gives 32.
    cmd.fontSize = fontSize * std::fabs(t.lossyScale().y);
    cmd.align = alignment;
    cmd.box = box;
    cmd.center = box.center();
    cmd.size = {box.width, box.height};
    cmd.color = c;
    cmd.clip = clip;
    out.push_back(std::move(cmd));
}

}  // namespace mw
