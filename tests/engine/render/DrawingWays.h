// Readable names for the two ways the window's drawer draws, for tests run both ways.
#pragma once

#include <ostream>

#include "engine/sdl/DrawListRenderer.h"

namespace mw::test {

inline const char* WayName(DrawListRenderer::Way way) {
    switch (way) {
        case DrawListRenderer::Way::Triangles: return "Triangles";
        case DrawListRenderer::Way::Blits: return "Blits";
        default: return "Auto";
    }
}

}  // namespace mw::test

namespace mw {
inline void PrintTo(DrawListRenderer::Way way, std::ostream* os) { *os << test::WayName(way); }
}  // namespace mw
