#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/render/SpriteCatalog.h"

namespace mw {

namespace {
// Every renderer in creation order. A renderer that goes leaves a hole in its slot, so removing
// one costs nothing; the holes are closed, in one pass that keeps the order, when the list is read.
struct RendererList {
    std::vector<SpriteRenderer*> list;
    size_t holes = 0;
};
RendererList& Registry() {
    static RendererList r;
    return r;
}
uint64_t g_nextOrder = 1;
}  // namespace

SpriteRenderer::SpriteRenderer() : order_(g_nextOrder++) {
    auto& r = Registry();
    slot_ = r.list.size();
    r.list.push_back(this);
}

SpriteRenderer::SpriteRenderer(std::string spriteName) : SpriteRenderer() { sprite = std::move(spriteName); }

SpriteRenderer::~SpriteRenderer() {
    auto& r = Registry();
    r.list[slot_] = nullptr;
    ++r.holes;
}

Vec2 SpriteRenderer::worldSize() const {
    const SpriteInfo& info = SpriteCatalog::Get(sprite);
    Vec3 s = object().transform.lossyScale();
    return {info.width * std::fabs(s.x), info.height * std::fabs(s.y)};
}

const std::vector<SpriteRenderer*>& SpriteRenderer::all() {
    auto& r = Registry();
    if (r.holes > 0) {
        size_t out = 0;
        for (SpriteRenderer* s : r.list)
            if (s) {
                s->slot_ = out;
                r.list[out++] = s;
            }
        r.list.resize(out);
        r.holes = 0;
    }
    return r.list;
}

}  // namespace mw
