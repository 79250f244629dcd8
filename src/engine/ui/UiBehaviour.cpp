#include "engine/ui/UiBehaviour.h"

#include "engine/ui/EventSystem.h"

namespace mw {

// A press or drag in progress must not call back into a component that is gone.
UiBehaviour::~UiBehaviour() { EventSystem::Forget(this); }

}  // namespace mw
