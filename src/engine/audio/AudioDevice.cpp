/*
 * Keeps the current device, falling back to a static recorder so Current always has a target.
 */
#include "engine/audio/AudioDevice.h"

namespace mw {

namespace {
RecordingAudio g_silent;
AudioDevice* g_current = &g_silent;
}  // namespace

AudioDevice& AudioDevice::Current() { return *g_current; }
void AudioDevice::Install(AudioDevice* device) { g_current = device ? device : &g_silent; }

}  // namespace mw
