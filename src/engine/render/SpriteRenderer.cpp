#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/render/SpriteCatalog.h"

namespace mw {

namespace {
std::vector<SpriteRenderer*>& Registry() {
    static std::vector<SpriteRenderer*> r;
    return r;
}
uint64_t g_nextOrder = 1;
}  // namespace

SpriteRenderer::SpriteRenderer() : order_(g_nextOrder++) { Registry().push_back(this); }

SpriteRenderer::SpriteRenderer(std::string spriteName) : SpriteRenderer() { sprite = std::move(spriteName); }

SpriteRenderer::~SpriteRenderer() {
    auto& r = Registry();
    r.erase(std::find(r.begin(), r.end(), this));
}

Vec2 SpriteRenderer::worldSize() const {
    const SpriteInfo& info = SpriteCatalog::Get(sprite);
    Vec3 s = object().transform.lossyScale();
    return {info.width * std::fabs(s.x), info.height * std::fabs(s.y)};
}

const std::vector<SpriteRenderer*>& SpriteRenderer::all() { return Registry(); }

}  // namespace mw
