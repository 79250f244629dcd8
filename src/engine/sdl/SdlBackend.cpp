#include "engine/sdl/SdlBackend.h"

#include "engine/Log.h"

namespace mw {

std::unique_ptr<SdlBackend> SdlBackend::Create() {
    Log::Write("window backend not available in this build");
    return nullptr;
}
SdlBackend::~SdlBackend() = default;
void SdlBackend::Poll(BackendEvents&) {}
double SdlBackend::FrameSeconds() { return 1.0 / 60; }
void SdlBackend::Present() {}
bool SdlBackend::SaveScreenshot(const std::string&) { return false; }

}  // namespace mw
