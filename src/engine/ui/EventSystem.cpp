#include "engine/ui/EventSystem.h"

namespace mw {

void EventSystem::Process() {}
void EventSystem::Reset() {}

}  // namespace mw
