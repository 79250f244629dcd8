/*
 * Plays sounds through SDL_mixer, with the channels split into two groups so that a burst of
 * effects can't cut off a loop. Both PlayOnce and StartLoop get their samples from Chunk, which
 * loads and caches them by clip name. A loop's voice number is its mixer channel, so once stopped
 * it may be handed to the next loop.
 */
#include "engine/sdl/MixAudioDevice.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/audio/AudioClips.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace mw {

namespace {
// Loops use channels 0..kLoopChannels-1 (group 1); effects the rest (group 0).
constexpr int kLoopGroup = 1, kEffectGroup = 0;
// Clamped first, so 0.5 gives 64 of 128 and 1.7 gives 128.
int MixVolume(float v) { return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME)); }
}  // namespace

MixAudioDevice::MixAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("audio unavailable (") + SDL_GetError() + "); playing silence");
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Error(std::string("audio device could not be opened (") + Mix_GetError() + "); playing silence");
        // Undone here because the destructor returns early when open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kLoopChannels + kEffectChannels);
    Mix_GroupChannels(0, kLoopChannels - 1, kLoopGroup);
    Mix_GroupChannels(kLoopChannels, kLoopChannels + kEffectChannels - 1, kEffectGroup);
}

MixAudioDevice::~MixAudioDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixAudioDevice::Chunk(const std::string& clip) {
    if (clipsSeen_ != AudioClips::generation()) {
        // Files arrived: what was missing is looked for again.
        clipsSeen_ = AudioClips::generation();
        // Only the null entries go: loaded chunks may still be playing.
        std::erase_if(chunks_, [](const auto& entry) { return entry.second == nullptr; });
    }
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    if (auto path = AudioClips::Path(clip)) {
        c = Mix_LoadWAV(path->c_str());
        if (!c) Log::Warn("sound '" + clip + "' unreadable (" + Mix_GetError() + "); playing silence");
    }
    // A failure is stored too, so it is not retried or logged again until the generation changes.
    chunks_[clip] = c;
    return c;
}

void MixAudioDevice::PlayOnce(const std::string& clip, float volume) {
    if (!open_ || volume <= 0) return;
    Mix_Chunk* c = Chunk(clip);
    if (!c) return;
    int ch = Mix_GroupAvailable(kEffectGroup);
    if (ch < 0) ch = Mix_GroupOldest(kEffectGroup);  // all busy: the oldest effect gives way
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    // A channel keeps its last sound's volume, so it is set before playing.
    Mix_Volume(ch, MixVolume(volume));
    Mix_PlayChannel(ch, c, 0);
}

int MixAudioDevice::StartLoop(const std::string& clip, float volume) {
    if (!open_) return -1;
    Mix_Chunk* c = Chunk(clip);
    if (!c) return -1;
    int ch = Mix_GroupAvailable(kLoopGroup);
    if (ch < 0) {
        Log::Warn("too many looping sounds; '" + clip + "' is not played");
        return -1;
    }
    Mix_Volume(ch, MixVolume(volume));
    return Mix_PlayChannel(ch, c, -1) < 0 ? -1 : ch;
}

void MixAudioDevice::SetVolume(int voice, float volume) {
    // The range check also drops the -1 of a failed StartLoop, which SDL_mixer would take as every
    // channel.
    if (open_ && IsLoopVoice(voice)) Mix_Volume(voice, MixVolume(volume));
}

void MixAudioDevice::Stop(int voice) {
    if (open_ && IsLoopVoice(voice)) Mix_HaltChannel(voice);
}

}  // namespace mw
