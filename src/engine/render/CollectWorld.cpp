// Turns the live scene's sprite renderers into draw commands in play-area pixels.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"

namespace mw {

namespace {
// Where a frame of `sprite` drawn with the world matrix `m` lands on the play area; false when it
// has no size.
bool Place(const std::string& sprite, int frame, bool flipX, bool flipY, const Affine& m, DrawCommand& c) {
    const SpriteInfo& info = SpriteCatalog::Get(sprite);
    float sx = std::hypot(m.m00, m.m10);
    if (sx < 1e-12f) return false;
    float sy = (m.m00 * m.m11 - m.m01 * m.m10) / sx;  // negative when the transform mirrors
    if (std::fabs(sy) < 1e-12f) return false;
    // The pivot sits at the object's position; flips mirror the picture about it.
    float ox = (0.5f - info.pivot.x) * static_cast<float>(info.width) * (flipX ? -1.f : 1.f);
    float oy = (0.5f - info.pivot.y) * static_cast<float>(info.height) * (flipY ? -1.f : 1.f);
    Vec3 centre = m.Apply({ox, oy, 0});
    float angle = std::atan2(m.m10, m.m00);
    if (sy < 0) {
        // A mirrored transform is a rotation of the x-flipped picture.
        flipX = !flipX;
        angle = std::atan2(-m.m10, -m.m00);
        sy = -sy;
    }
    const float ppu = Camera::PixelsPerUnit();
    c.sprite = info.name;
    c.frame = std::clamp(frame, 0, info.frames - 1);
    c.center = Camera::WorldToPicture(centre);
    c.size = {static_cast<float>(info.width) * sx * ppu, static_cast<float>(info.height) * sy * ppu};
    c.rotation = angle * 57.29578f;
    c.flipX = flipX;
    c.flipY = flipY;
    return true;
}

bool Place(const SpriteRenderer& r, DrawCommand& c) {
    return Place(r.sprite, r.frame, r.flipX, r.flipY, r.object().transform.WorldMatrix(), c);
}

// The world matrix of a renderer's part: as a child object at the part's place would have.
Affine PartMatrix(const SpriteRenderer& r, const SpritePart& part) {
    const Transform& t = r.object().transform;
    Affine frame;
    if (part.upright) {
        frame.m00 = t.localScale.x;
        frame.m11 = t.localScale.y;
        frame.tx = t.localPosition.x;
        frame.ty = t.localPosition.y;
        frame.tz = t.localPosition.z;
        frame.sz = t.localScale.z;
        if (const Transform* p = t.parent()) frame = p->WorldMatrix() * frame;
    } else {
        frame = t.WorldMatrix();
    }
    Affine local;
    local.m00 = part.localScale.x;
    local.m11 = part.localScale.y;
    local.tx = part.localPosition.x;
    local.ty = part.localPosition.y;
    local.tz = part.localPosition.z;
    return frame * local;
}
}  // namespace

void CollectWorld(DrawList& out) {
    struct Item {
        const SpriteRenderer* r;
        int part;  // index into the renderer's parts, or -1 for its own picture
        int sortingOrder;
        float z;
    };
    std::vector<Item> items;
    for (const SpriteRenderer* r : SpriteRenderer::all()) {
        if (!r->isActiveAndEnabled()) continue;
        if (!r->sprite.empty() && r->color.a > 0)
            items.push_back({r, -1, r->sortingOrder, r->object().transform.position().z});
        for (size_t i = 0; i < r->parts.size(); ++i) {
            const SpritePart& p = r->parts[i];
            if (!p.visible || p.sprite.str().empty()) continue;
            items.push_back({r, static_cast<int>(i), p.sortingOrder, PartMatrix(*r, p).tz});
        }
    }
    // all() is in creation order, so a stable sort keeps it for equal order and depth.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.z > b.z;  // larger z is further back, so it is drawn first
    });

    const float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
    for (const Item& it : items) {
        const SpriteRenderer& r = *it.r;
        DrawCommand c;
        c.kind = DrawCommand::Kind::Sprite;
        if (it.part >= 0) {
            const SpritePart& p = r.parts[static_cast<size_t>(it.part)];
            if (!Place(p.sprite, 0, false, false, PartMatrix(r, p), c)) continue;
            c.color = Color::White();
        } else {
            if (!Place(r, c)) continue;
            c.color = r.color;
            if (r.mask) {
                const auto& all = SpriteRenderer::all();
                if (std::find(all.begin(), all.end(), r.mask) != all.end()) {
                    DrawCommand m;
                    // A mask with no picture or no size shows nothing of what it masks.
                    if (r.mask->sprite.empty() || !Place(*r.mask, m)) continue;
                    c.mask = DrawMask{m.sprite, m.frame, m.center, m.size, m.rotation, m.flipX, m.flipY, !r.maskByRect};
                }
            }
        }
        float reach = 0.5f * std::hypot(c.size.x, c.size.y);
        if (c.center.x + reach < 0 || c.center.x - reach > sw || c.center.y + reach < 0 || c.center.y - reach > sh)
            continue;
        out.commands.push_back(std::move(c));
    }
}

}  // namespace mw
