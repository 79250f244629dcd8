// Scene references a builder must fill, checked once when the scene is built.
#include "engine/Wiring.h"

#include "engine/Log.h"

namespace mw {

Object& Wiring::StandInRoot() {
    if (!standInRoot_) {
        standInRoot_ = &CreateObject(owner_ + " stand-ins");
        standInRoot_->SetActive(false);
    }
    return *standInRoot_;
}

void Wiring::Done() {
    if (missing_.empty()) return;
    std::string names;
    for (const std::string& n : missing_) names += (names.empty() ? "" : ", ") + n;
    const std::string line = owner_ + ": the scene is missing " + names;
    if (onMissing_ == OnMissing::Fail) throw WiringError(line);
    Log::Warn(line + " (hidden stand-ins used)");
}

}  // namespace mw
