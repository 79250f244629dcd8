// Small steps on scene objects and widgets that several controllers take, written once.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace mw {

class RectTransform;
class Text;

// For optional references: a null one is left alone.
inline void SetActive(Object* o, bool on) {
    if (o) o->SetActive(on);
}

// The object a component sits on.
template <class C>
    requires requires(C* c) { c->object(); }
void SetActive(C* c, bool on) {
    if (c) c->object().SetActive(on);
}

void SetText(Text* t, const std::string& s);

// Moves a widget the scene provides in the world, keeping its depth (and its x for SetWorldY).
void SetWorld(RectTransform* r, Vec2 xy);
void SetWorldY(RectTransform* r, float y);

// "{0:N0}": rounded half away from zero, thousands grouped with commas ("-1,235").
std::string FormatN0(float value);
// A count as players read it: thousands grouped with commas ("12,840", "-2,147,483,648").
std::string FormatGrouped(int64_t value);

}  // namespace mw
