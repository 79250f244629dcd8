/*
 * Turns the image's rect into at most one draw command. The rect is first fitted to the sprite's
 * aspect, then cut by the fill, and last placed in the world, so a gauge fills the fitted sprite
 * and not the empty margin.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace mw {

void Image::Collect(std::vector<DrawCommand>& out, const std::optional<Rect>& clip, const Affine& world) {
    RectTransform* rt = rectTransform();
    Color c = DrawColor();
    if (!rt || c.a <= 0) return;
    Rect r = rt->rect();
    Vec2 pivot = rt->pivot();
    if (preserveAspect && spriteSize && !sprite.empty() && r.width > 0 && r.height > 0) {
        if (auto native = spriteSize(sprite, frame); native && native->x > 0 && native->y > 0) {
            // A 50 x 50 sprite in a 200 x 100 rect gets k = 2 and becomes 100 x 100; a centred
            // pivot shifts it right by 50.
            float k = std::min(r.width / native->x, r.height / native->y);
            Vec2 fit{native->x * k, native->y * k};
            r.x += (r.width - fit.x) * pivot.x;
            r.y += (r.height - fit.y) * pivot.y;
            r.width = fit.x;
            r.height = fit.y;
        }
    }
    Rect uv{0, 0, 1, 1};
    if (fillMethod != FillMethod::None) {
        float a = Clamp01(fillAmount);
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 1) {
                // The shift needs the full width, so it precedes the shrink: width 100 at fill
                // 0.25 moves by 75, starts uv at 0.75 and keeps 25.
                r.x += r.width * (1 - a);
                uv.x = 1 - a;
            }
            r.width *= a;
            uv.width = a;
        } else {
            if (fillOrigin == 1) {
                r.y += r.height * (1 - a);
                uv.y = 1 - a;
            }
            r.height *= a;
            uv.height = a;
        }
    }
    if (r.width <= 0 || r.height <= 0) return;

    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    DrawCommand cmd;
    cmd.kind = sprite.empty() ? DrawCommand::Kind::Fill : DrawCommand::Kind::Sprite;
    cmd.sprite = sprite;
    cmd.frame = frame;
    cmd.center = world.Apply({r.center(), 0}).xy();
    // The size stays positive; a negative scale is passed on as a flip.
    cmd.size = {r.width * std::fabs(scale.x), r.height * std::fabs(scale.y)};
    cmd.rotation = t.rotation();
    cmd.color = c;
    cmd.flipX = scale.x < 0;
    cmd.flipY = scale.y < 0;
    cmd.uv = uv;
    cmd.clip = clip;
    out.push_back(std::move(cmd));
}

}  // namespace mw
