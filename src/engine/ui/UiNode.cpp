#include "engine/ui/UiNode.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace mw {

namespace {
// Never freed: objects destroyed at exit may still be looked up.
std::unordered_map<const Object*, UiNode>& Table() {
    static auto* t = new std::unordered_map<const Object*, UiNode>;
    return *t;
}
}  // namespace

// UI objects made by RectTransform::Create or Canvas::Create have their rect first: the node is
// kept in the rect, found without a search. Other objects keep theirs in a table.
const UiNode& UiNode::Of(const Object& o) {
    const auto& comps = o.components();
    RectTransform* first = nullptr;
    if (!comps.empty()) {
        const std::type_info& t = typeid(*comps.front());
        if (t == typeid(RectTransform) || t == typeid(Canvas)) first = static_cast<RectTransform*>(comps.front().get());
    }
    UiNode& n = first ? first->node_ : Table()[&o];
    if (n.objectId_ == o.id() && n.componentCount_ == comps.size()) return n;
    n.Fill(o);
    return n;
}

void UiNode::Fill(const Object& o) {
    const auto& comps = o.components();
    UiNode& n = *this;
    n = UiNode{};
    n.objectId_ = o.id();
    n.componentCount_ = comps.size();
    for (const auto& c : comps) {
        Component* p = c.get();
        if (auto* r = dynamic_cast<RectTransform*>(p); r && !n.rect) n.rect = r;
        if (auto* g = dynamic_cast<Graphic*>(p)) n.graphics.push_back(g);
        if (auto* b = dynamic_cast<UiBehaviour*>(p)) n.behaviours.push_back(b);
        if (auto* v = dynamic_cast<VerticalLayoutGroup*>(p); v && !n.stack) n.stack = v;
        if (auto* s = dynamic_cast<ScrollRect*>(p); s && !n.scroll) n.scroll = s;
    }
}

void UiNode::Clear() { Table().clear(); }

}  // namespace mw
