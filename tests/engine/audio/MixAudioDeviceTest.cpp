// The mixer device on SDL's dummy audio driver: clips load, loops take their own channels, and
// missing clips or a missing device stay silent.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/sdl/MixAudioDevice.h"

namespace mw::test {
namespace {

// A tenth of a second of a 440 Hz tone, 16-bit mono.
void WriteTone(const std::filesystem::path& path) {
    // 22050 / 10 gives 2205 samples, 4410 bytes of sound.
    const uint32_t rate = 22050, n = rate / 10;
    std::vector<int16_t> samples(n);
    // A square wave that changes sign every 25 samples: a period of 50 samples, 22050 / 50 = 441
    // Hz.
    for (uint32_t i = 0; i < n; ++i) samples[i] = static_cast<int16_t>((i / 25) % 2 ? 8000 : -8000);
    std::ofstream f(path, std::ios::binary);
    // Both helpers write the number's bytes as they lie in memory. WAV fields are little-endian,
    // so this relies on a little-endian host.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size counts everything after itself: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples, 4446 in all.
    u32(36 + n * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(n * 2);
    f.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(n * 2));
}

class MixAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already chosen in the environment. It has to be set before a
        // test opens the mixer.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("mw-mix-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        WriteTone(dir / "tone.wav");
        std::ofstream(dir / "broken.wav") << "not a wave file";
        // The clip folder is shared by the whole process, so the old one is kept here and put back
        // in TearDown.
        previous = AudioClips::folder();
        AudioClips::SetFolder(dir.string());
    }
    void TearDown() override {
        AudioClips::SetFolder(previous);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string previous;
};

TEST_F(MixAudioDeviceTest, LoopsGetTheirOwnVoicesAndEffectsOverlap) {
    MixAudioDevice mixer;
    ASSERT_TRUE(mixer.open());
    // The effects come first, so the loops below must get their voices while effects are crowding
    // the channels.
    for (int i = 0; i < 40; ++i) mixer.PlayOnce("tone", 0.5f);  // more than there are channels
    std::vector<int> voices;
    for (int i = 0; i < MixAudioDevice::kLoopChannels; ++i) voices.push_back(mixer.StartLoop("tone", 0.3f));
    for (int v : voices) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, MixAudioDevice::kLoopChannels);
    }
    LogCapture log;
    EXPECT_EQ(mixer.StartLoop("tone", 1), -1);
    EXPECT_TRUE(log.Contains("too many looping sounds"));
    mixer.SetVolume(voices[0], 0);
    mixer.Stop(voices[1]);
    // All other voices are still taken, so the freed one is the only possible answer. voices[0] at
    // volume 0 is silent but not free.
    EXPECT_EQ(mixer.StartLoop("tone", 1), voices[1]);  // a stopped voice is free again
    // Voice numbers out of range must be harmless; the check is simply that these calls return.
    mixer.Stop(999);
    mixer.SetVolume(-1, 1);
}

TEST_F(MixAudioDeviceTest, MissingOrBrokenClipsAreSilentAndLoggedOnce) {
    MixAudioDevice mixer;
    LogCapture log;
    mixer.PlayOnce("gone", 1);
    mixer.PlayOnce("gone", 1);
    // Asking for a loop of the same missing clip must not add a second log line either.
    EXPECT_EQ(mixer.StartLoop("gone", 1), -1);
    mixer.PlayOnce("broken", 1);
    mixer.PlayOnce("broken", 1);
    EXPECT_EQ(log.Count("'gone'"), 1);
    EXPECT_EQ(log.Count("'broken'"), 1);
}

// A page fetches its music after the first frame: a loop asked for before its file is there
// starts once the files have arrived, and not before.
TEST_F(MixAudioDeviceTest, ALoopWaitingForItsFileStartsWhenFilesArrive) {
    MixAudioDevice mixer;
    ASSERT_TRUE(mixer.open());
    AudioDevice::Install(&mixer);
    {
        // The inner block ends the source's life while the mixer is still installed.
        AudioSource music("later");
        music.loop = true;
        music.Play();
        EXPECT_FALSE(music.isPlaying());
        WriteTone(dir / "later.wav");
        music.Update();
        EXPECT_FALSE(music.isPlaying()) << "the folder is looked at again only when told";
        AudioClips::FilesArrived();
        music.Update();
        EXPECT_TRUE(music.isPlaying());
        // Asks the device directly, apart from the source's own retry.
        EXPECT_GE(mixer.StartLoop("later", 1), 0);  // the device knows the clip now
        music.Stop();
        // Stop also ends the wait: without that, the next arrival of files would start the music
        // again.
        AudioClips::FilesArrived();
        music.Update();
        EXPECT_FALSE(music.isPlaying()) << "a stopped loop stays stopped";
    }
    // The mixer is local to this test, so the installed pointer must be cleared before it goes out
    // of scope.
    AudioDevice::Install(nullptr);
}

TEST_F(MixAudioDeviceTest, WithoutAnOutputEverythingIsSilence) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    std::string driver = was ? was : "";
    // Overwrites this time, since SetUp has made sure the variable is set.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        LogCapture log;
        MixAudioDevice mixer;
        EXPECT_FALSE(mixer.open());
        EXPECT_TRUE(log.Contains("playing silence"));
        // After the failed open, every call must still be accepted: effects do nothing, and loops
        // report -1.
        mixer.PlayOnce("tone", 1);
        EXPECT_EQ(mixer.StartLoop("tone", 1), -1);
        mixer.Stop(0);
    }
    if (was) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace mw::test
