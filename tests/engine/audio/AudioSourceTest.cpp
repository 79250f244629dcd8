// Sources send one-shots and loops to the device: overlapping, muted, and following the volume.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineFixture.h"

namespace mw::test {
namespace {

class AudioSourceTest : public EngineFixture {
protected:
    // Every call makes a new object with its own source, so a test can ask for several without
    // sharing fields.
    AudioSource& Source(const std::string& clip = "hit") { return CreateObject("speaker").Add<AudioSource>(clip); }
    RecordingAudio& rec() { return backend.recorder; }
};

TEST_F(AudioSourceTest, OneShotsOverlapAtSourceVolumeTimesScale) {
    // The volume sent is source volume times scale, capped at 1: 0.5 * 1 = 0.5, 0.5 * 0.5 = 0.25,
    // and 0.5 * 4 = 2 becomes 1. `Play` adds the third "hit" from the source's own clip.
    auto& s = Source();
    s.volume = 0.5f;
    s.PlayOneShot("hit", 1.f);
    s.PlayOneShot("hit", 0.5f);
    s.PlayOneShot("break", 4.f);  // never louder than full volume
    s.Play();
    ASSERT_EQ(rec().played.size(), 4u);
    EXPECT_EQ(rec().Count("hit"), 3);
    EXPECT_FLOAT_EQ(rec().played[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(rec().played[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(rec().played[2].volume, 1.f);
    for (auto& p : rec().played) EXPECT_FALSE(p.loop);
    // Without `loop`, `Play` is sent as a one-shot that the source does not track, so it does not
    // count as playing.
    EXPECT_FALSE(s.isPlaying());
}

TEST(RecordingAudio, KeepsABoundedWindowButCountsEveryPlay) {
    RecordingAudio rec;
    // Fills the window three times over plus five, so old entries must have been dropped by the
    // end while the counters went on.
    const size_t plays = 3 * RecordingAudio::PlayedLog::kKept + 5;
    for (size_t i = 0; i < plays; ++i) rec.PlayOnce(i % 2 ? "hit" : "break", 1.f);
    rec.PlayOnce("last", 0.5f);
    EXPECT_EQ(rec.played.size(), RecordingAudio::PlayedLog::kKept);
    EXPECT_EQ(rec.played.back().clip, "last");
    // The sum is larger than the window, so the counts cannot come from the entries still kept.
    EXPECT_EQ(rec.Count("hit") + rec.Count("break"), static_cast<int>(plays));
    // Clearing resets the counters together with the window.
    rec.played.clear();
    EXPECT_EQ(rec.Count("hit"), 0);
}

TEST_F(AudioSourceTest, MutedOrSilentSourcesSendNothing) {
    // Each row silences the source through one factor and leaves the others audible, so a failure
    // points at that factor.
    struct Case {
        const char* what;
        float volume;
        bool mute;
        float scale;
    } cases[] = {
        {"volume 0", 0.f, false, 1.f},
        {"muted", 1.f, true, 1.f},
        {"scale 0", 1.f, false, 0.f},
        {"negative volume", -0.5f, false, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& s = Source();
        s.volume = c.volume;
        s.mute = c.mute;
        s.PlayOneShot("hit", c.scale);
        // `Play` takes no scale, so in the row with scale 0 the source would rightly be heard.
        // That row tests the one-shot alone.
        if (c.scale == 1.f) s.Play();
        EXPECT_TRUE(rec().played.empty());
    }
}

TEST_F(AudioSourceTest, LoopFollowsVolumeAndMuteAndStops) {
    auto& s = Source("music");
    s.loop = true;
    s.volume = 0.8f;
    s.Play();
    ASSERT_EQ(rec().played.size(), 1u);
    EXPECT_TRUE(rec().played[0].loop);
    // The recorder keeps one volume per loop started, in order of starting. A value of -1 marks a
    // loop that was stopped, which differs from 0, a silent loop that still runs.
    ASSERT_EQ(rec().loopVolumes.size(), 1u);
    EXPECT_FLOAT_EQ(rec().loopVolumes[0], 0.8f);
    EXPECT_TRUE(s.isPlaying());

    s.volume = 0.3f;
    // A frame has to run before the check: the source hands changed fields to the device as part
    // of the frame.
    Frames(1);
    EXPECT_FLOAT_EQ(rec().loopVolumes[0], 0.3f);
    s.mute = true;
    Frames(1);
    EXPECT_FLOAT_EQ(rec().loopVolumes[0], 0.f);
    s.mute = false;
    s.volume = 0;  // silent but still running: raising the volume brings it back
    Frames(1);
    EXPECT_FLOAT_EQ(rec().loopVolumes[0], 0.f);
    s.volume = 1;
    Frames(1);
    EXPECT_FLOAT_EQ(rec().loopVolumes[0], 1.f);
    // Still the single play from the start: neither the volume changes nor the mute restarted the
    // clip.
    EXPECT_EQ(rec().played.size(), 1u);

    s.Stop();
    EXPECT_FLOAT_EQ(rec().loopVolumes[0], -1.f);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheObjectAndDeactivationStopsTheLoop) {
    Object* o = nullptr;
    {
        // The creation callbacks wait for the end of this scope. The source therefore sees `loop`
        // and `playOnAwake`, although both are set after `Add`.
        Scene::BuildScope build;
        o = &CreateObject("music");
        auto& s = o->Add<AudioSource>("theme");
        s.loop = true;
        s.playOnAwake = true;
        EXPECT_TRUE(rec().played.empty());  // nothing plays while the scene is still being built
    }
    ASSERT_EQ(rec().loopVolumes.size(), 1u);
    o->SetActive(false);
    EXPECT_FLOAT_EQ(rec().loopVolumes[0], -1.f);
    o->SetActive(true);
    // Activating the object again starts a new loop with an entry of its own; the stopped one is
    // not revived.
    ASSERT_EQ(rec().loopVolumes.size(), 2u);
    EXPECT_FLOAT_EQ(rec().loopVolumes[1], 1.f);
    // Playing a running loop again restarts it rather than stacking a second one.
    o->Get<AudioSource>()->Play();
    // The running loop is stopped, leaving -1 in the second entry, and the restart adds a third.
    ASSERT_EQ(rec().loopVolumes.size(), 3u);
    EXPECT_FLOAT_EQ(rec().loopVolumes[1], -1.f);
}

TEST(AudioClipsTest, FindsWavFilesAndLogsAMissingClipOnce) {
    // The process id keeps test runs that share the temporary directory apart.
    auto dir = std::filesystem::temp_directory_path() / ("mw-sounds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the lookup. Four bytes are no playable clip: finding a path depends on the file's name, not
    // its content.
    std::ofstream(dir / "hit.wav") << "RIFF";
    std::ofstream(dir / "notes.txt") << "not a clip";
    // The folder is shared by the whole process, so the previous one is put back at the end for
    // later tests.
    std::string previous = AudioClips::folder();
    AudioClips::SetFolder(dir.string());
    LogCapture log;
    EXPECT_EQ(AudioClips::Path("hit"), (dir / "hit.wav").string());
    // The name works with or without its extension.
    EXPECT_EQ(AudioClips::Path("hit.wav"), (dir / "hit.wav").string());
    EXPECT_FALSE(AudioClips::Path("boom"));
    EXPECT_FALSE(AudioClips::Path("boom"));
    // Two lookups failed but one message was logged, so a clip requested over and over does not
    // flood the log.
    EXPECT_EQ(log.Count("'boom'"), 1);
    EXPECT_EQ(AudioClips::Names(), std::vector<std::string>{"hit"});
    AudioClips::SetFolder(previous);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mw::test
