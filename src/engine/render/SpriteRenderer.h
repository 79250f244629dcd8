// Draws one frame of a sprite at its object's transform: 1 sprite pixel is 1 world unit at scale 1.
//
// Contract: a renderer draws while its object is live and enabled, by sort order; the sprite is a
// name looked up in SpriteCatalog when drawn (an unknown name draws the placeholder after one log
// line). A mask pointer may go stale: a mask that no longer exists is ignored, never read.
// A renderer may also carry parts: further pictures placed in its object's frame (a gauge above a
// sprite, say) that would otherwise each need an object and a renderer of their own. A part draws
// while the renderer is live and enabled, whatever the renderer's own sprite and colour, and sorts
// among all pictures by its own order and depth, right after its renderer where they tie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tag.h"

namespace mw {

// A picture drawn by a renderer beside its own, placed as a child object at `localPosition` with
// `localScale` would be, in the picture's own colours.
struct SpritePart {
    // A name from the sprite catalogue, kept once for the program: parts are many, their names few.
    Tag sprite = Tag::Empty();
    int sortingOrder = 0;
    Vec3 localPosition;
    Vec2 localScale{1, 1};
    bool visible = true;
    // Placed by the object's position and scale but not by its own rotation: the part stays level
    // while the object turns (its parents' rotation still counts).
    bool upright = false;
};

// A renderer's parts: the first few are held in the renderer itself, any further ones on the heap.
class SpriteParts {
public:
    static constexpr size_t kInline = 2;

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    SpritePart& operator[](size_t i) { return i < kInline ? inline_[i] : (*more_)[i - kInline]; }
    const SpritePart& operator[](size_t i) const { return i < kInline ? inline_[i] : (*more_)[i - kInline]; }
    void push_back(const SpritePart& part) {
        if (count_ < kInline) {
            inline_[count_] = part;
        } else {
            if (!more_) more_ = std::make_unique<std::vector<SpritePart>>();
            more_->push_back(part);
        }
        ++count_;
    }
    void clear() {
        for (SpritePart& p : inline_) p = SpritePart{};
        more_.reset();
        count_ = 0;
    }

private:
    SpritePart inline_[kInline];
    std::unique_ptr<std::vector<SpritePart>> more_;
    uint32_t count_ = 0;
};

class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    explicit SpriteRenderer(std::string spriteName);
    ~SpriteRenderer() override;

    std::string sprite;  // a name from the sprite catalogue; empty draws nothing
    int frame = 0;
    Color color = Color::White();
    // Higher draws later (on top); equal orders fall back to depth, then creation.
    int sortingOrder = 0;
    bool flipX = false, flipY = false;
    // When set, this picture shows only inside the mask's picture: its opaque pixels, or with
    // `maskByRect` its whole rectangle. The mask is another renderer (drawn or not, it may be
    // disabled or fully transparent), usually a parent's; a mask that no longer exists is ignored.
    const SpriteRenderer* mask = nullptr;
    bool maskByRect = false;
    SpriteParts parts;

    // World size of the current sprite at the object's scale.
    Vec2 worldSize() const;

    // Every renderer that exists, in creation order (live or not).
    static const std::vector<SpriteRenderer*>& all();
    uint64_t creationOrder() const { return order_; }

private:
    uint64_t order_;
    size_t slot_ = 0;  // place in the list of all renderers
};

}  // namespace mw
