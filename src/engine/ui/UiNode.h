// The UI components of one object, looked up once instead of on every pass over the tree.
//
// Contract: the node is a cache owned by the UI (inside the object's first rect, or a table for
// other objects); its pointers are good only until the object's components change or it is
// destroyed, so look it up with Of() in each pass and never keep it. EventSystem::Reset (between
// runs) forgets the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mw {

class Graphic;
class Object;
class RectTransform;
class ScrollRect;
class UiBehaviour;
class VerticalLayoutGroup;

struct UiNode {
    RectTransform* rect = nullptr;
    std::vector<Graphic*> graphics;      // in component order
    std::vector<UiBehaviour*> behaviours;
    VerticalLayoutGroup* stack = nullptr;
    ScrollRect* scroll = nullptr;

    // Components are only ever added to an object, so a changed count means look again; the
    // object id guards against a new object at a freed address.
    static const UiNode& Of(const Object& o);
    static void Clear();

private:
    void Fill(const Object& o);
    uint64_t objectId_ = 0;
    size_t componentCount_ = 0;
};

}  // namespace mw
