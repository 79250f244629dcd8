// What an object owns that ends with it, beyond its components: its timed sequences and its
// value watches. Both kinds share one list on the object, told apart by `boundKind`.
#pragma once

#include <cstdint>

namespace mw {

class Object;

struct ObjectBound {
    enum class Kind : uint8_t { Sequence, Watch };
    explicit ObjectBound(Kind kind) : boundKind(kind) {}
    Kind boundKind;
    Object* owner = nullptr;
};

}  // namespace mw
