#include "engine/physics/Physics2D.h"

namespace mw {

void Physics2D::Step(float) {}
void Physics2D::Reset() {}

}  // namespace mw
