/*
 * Drives audio sources frame by frame without a sound device and checks what they asked the mixer
 * to play. Calls on a source become voices in the headless mixer, whose record keeps them in
 * starting order with their clip, volumes and stop state. Frames advances time by a sixtieth of a
 * second per frame, so clip lengths turn into frame counts. Pause, mute and activation decide
 * whether a request becomes a voice at all. The last test drives a mixer directly to check the
 * record's limit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;

namespace {

AudioClipPtr Clip(const char* name, float seconds) { return std::make_shared<const AudioClip>(name, seconds); }

class AudioSourceTest : public RolvexTest::HeadlessFixture {
protected:
    AudioSource* Source(const char* name = "speaker") { return GameObject::Create(name)->AddComponent<AudioSource>(); }
    // Hands out the mixer's own record by reference, so a call made after further sounds already
    // includes them.
    static const std::vector<PlayedSound>& Played() { return Audio::Headless().Played(); }
};

TEST_F(AudioSourceTest, OneShotsAreSeparateVoicesAtTheirVolumeScale) {
    AudioSource* source = Source();
    source->SetVolume(0.5f);
    const AudioClipPtr gem = Clip("gem", 0.4f);
    Frames(1);
    source->PlayOneShot(gem);
    Frames(1);
    source->PlayOneShot(gem, 0.4f);
    source->PlayOneShot(Clip("crash", 1.0f), 2.0f);

    struct Expected {
        std::uint64_t frame;
        const char* clip;
        float volume;
    };
    // A voice starts at the source's volume times the one-shot's scale: 0.5 * 0.4 = 0.2, and 0.5 *
    // 2.0 = 1.0. A scale above 1 is therefore allowed to raise a quiet source.
    const Expected expected[] = {{1, "gem", 0.5f}, {2, "gem", 0.2f}, {2, "crash", 1.0f}};
    ASSERT_EQ(Played().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const PlayedSound& sound = Played()[i];
        EXPECT_EQ(sound.frame, expected[i].frame) << i;
        EXPECT_EQ(sound.clip, expected[i].clip) << i;
        EXPECT_FLOAT_EQ(sound.volume, expected[i].volume) << i;
        EXPECT_FALSE(sound.loop) << i;
        EXPECT_FALSE(sound.pausedAtStart) << i;
        // The first gem lasts 0.4 s, about 24 frames, and the second starts one frame after it, so
        // the two overlap.
        EXPECT_FALSE(sound.stopped) << "an earlier one-shot goes on under a later one";
        EXPECT_EQ(sound.source, source->Id());
    }
    EXPECT_NE(Played()[0].voice, Played()[1].voice);
    EXPECT_FALSE(source->IsPlaying()) << "one-shots are not the source's clip";
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopAndStopSilencesEveryVoice) {
    AudioSource* source = Source();
    source->SetClip(Clip("music", 0.5f));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Clip("gem", 0.4f));
    // 100 frames are about 1.67 s, more than three lengths of the 0.5 s clip, so the playback time
    // must have wrapped.
    Frames(100);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->PlaybackTime(), 0.5f) << "wraps around the clip";
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_TRUE(Played()[0].loop);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    for (const PlayedSound& sound : Played()) {
        EXPECT_TRUE(sound.stopped) << sound.clip;
        // The gem ran out after about 24 frames, yet its stop is recorded at frame 100: reaching
        // the end of a clip does not mark a voice as stopped, while Stop marks those too.
        EXPECT_EQ(sound.stoppedFrame, 100u) << sound.clip;
    }
}

TEST_F(AudioSourceTest, ClipEndsAfterItsLengthInUnscaledTime) {
    Time::SetTimeScale(0.0f);  // a paused game still hears its sounds end
    AudioSource* source = Source();
    source->SetClip(Clip("jingle", 0.5f));
    source->Play();
    // 0.5 s is 30 frames. Checking at 29 and 31 leaves a frame of room on either side for rounding
    // in the summed frame times.
    Frames(29);
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->PlaybackTime(), 0.0f);
}

TEST_F(AudioSourceTest, ListenerPauseIsRecordedAndHoldsPlayback) {
    AudioSource* source = Source();
    source->SetClip(Clip("jingle", 0.5f));
    AudioListener::SetPause(true);
    EXPECT_TRUE(Audio::Headless().Paused());
    source->Play();
    source->PlayOneShot(Clip("gem", 0.4f));
    // 60 frames are twice the clip's length, so it would have ended long ago if the pause did not
    // hold its time.
    Frames(60);
    EXPECT_TRUE(source->IsPlaying()) << "held while paused";
    EXPECT_EQ(source->PlaybackTime(), 0.0f);

    AudioListener::SetPause(false);
    source->PlayOneShot(Clip("gem", 0.4f));
    // The two records are the clip, which was accepted during the pause and waited, and the gem
    // requested after it. One-shots are not kept waiting like that.
    ASSERT_EQ(Played().size(), 2u) << "the one-shot asked for while paused was dropped";
    EXPECT_EQ(Played()[0].clip, "jingle");
    EXPECT_TRUE(Played()[0].pausedAtStart);
    EXPECT_FALSE(Played()[1].pausedAtStart);
    // The clip still has its full 0.5 s to run after the pause: 30 frames, plus one for rounding.
    Frames(31);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, WhilePausedOneShotsAreDroppedAndLoopsResume) {
    AudioSource* music = Source("music");
    music->SetClip(Clip("music", 2.0f));
    music->SetLoop(true);
    music->Play();
    AudioSource* effects = Source("effects");
    Frames(10);
    AudioListener::SetPause(true);
    AudioSource* ambience = Source("ambience");
    ambience->SetClip(Clip("wind", 1.0f));
    ambience->SetLoop(true);
    ambience->Play();
    // Read after the pause began, about 10/60 s into the clip, as the value the music must still
    // have 100 frames later.
    const float heldAt = music->PlaybackTime();
    for (int i = 0; i < 100; ++i) {
        effects->PlayOneShot(Clip("gem", 0.4f));
        music->PlayOneShot(Clip("tap", 0.1f));
        Frames(1);
    }
    // The loop above made 200 one-shot requests. The started count would show them even if they
    // were missing from the record.
    EXPECT_EQ(Audio::Headless().StartedCount(), 2u) << "only the two loops reached the mixer";
    EXPECT_EQ(music->PlaybackTime(), heldAt);
    EXPECT_EQ(ambience->PlaybackTime(), 0.0f);

    AudioListener::SetPause(false);
    EXPECT_EQ(Audio::Headless().StartedCount(), 2u) << "nothing kept from the pause starts at its end";
    Frames(30);
    // Neither loop wraps in this time: the music reaches about 40/60 s of 2 s and the wind 30/60 s
    // of 1 s, so plain sums can be compared.
    EXPECT_NEAR(music->PlaybackTime(), heldAt + 30 * (1.0f / 60.0f), 1e-4f);
    EXPECT_NEAR(ambience->PlaybackTime(), 30 * (1.0f / 60.0f), 1e-4f);
    for (const PlayedSound& sound : Played()) EXPECT_FALSE(sound.stopped) << sound.clip;
    effects->PlayOneShot(Clip("gem", 0.4f));
    ASSERT_EQ(Played().size(), 3u);
    EXPECT_EQ(Played()[2].clip, "gem");
}

TEST_F(AudioSourceTest, PlayAgainRestartsTheClipAndLeavesOneShots) {
    AudioSource* source = Source();
    source->SetClip(Clip("music", 2.0f));
    source->Play();
    source->PlayOneShot(Clip("gem", 0.4f));
    Frames(30);
    source->Play();
    EXPECT_EQ(source->PlaybackTime(), 0.0f);
    // The record is in starting order: the first music voice, the gem, then the restarted music.
    // Playing again opens a new voice and does not rewind the old one.
    ASSERT_EQ(Played().size(), 3u);
    EXPECT_TRUE(Played()[0].stopped) << "the old clip voice";
    EXPECT_FALSE(Played()[1].stopped) << "the one-shot";
    EXPECT_FALSE(Played()[2].stopped) << "the new clip voice";
    EXPECT_EQ(Played()[2].clip, "music");
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesThePlayingClip) {
    AudioSource* source = Source();
    source->SetClip(Clip("music", 2.0f));
    source->SetVolume(1.5f);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->Play();
    source->SetVolume(0.25f);
    ASSERT_EQ(Played().size(), 1u);
    // The record keeps two volumes: the one the voice started with, which stays at 1.0, and the
    // current one, which follows later changes on the source.
    EXPECT_FLOAT_EQ(Played()[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(Played()[0].currentVolume, 0.25f);
    source->SetVolume(-1.0f);
    EXPECT_EQ(Played()[0].currentVolume, 0.0f);
}

TEST_F(AudioSourceTest, AMutedSourcePlaysOnUnheardAndDropsItsOneShotsWhileOthersAreHeard) {
    AudioSource* music = Source("music");
    music->SetClip(Clip("music", 2.0f));
    music->SetLoop(true);
    music->SetVolume(0.5f);
    music->Play();
    AudioSource* effects = Source("effects");
    effects->SetMute(true);
    effects->PlayOneShot(Clip("gem", 0.4f));
    ASSERT_EQ(Played().size(), 1u) << "the muted source's one-shot is dropped";
    EXPECT_FLOAT_EQ(Played()[0].currentVolume, 0.5f) << "the other source is heard";

    music->SetMute(true);
    EXPECT_EQ(Played()[0].currentVolume, 0.0f);
    // Mute and volume are kept apart: the new volume is stored while the voice stays at 0, and
    // unmuting applies 0.8 rather than the 0.5 from before the mute.
    music->SetVolume(0.8f);
    EXPECT_EQ(Played()[0].currentVolume, 0.0f) << "a volume set while muted waits for the unmute";
    Frames(30);
    EXPECT_TRUE(music->IsPlaying()) << "it plays on, unheard";
    EXPECT_GT(music->PlaybackTime(), 0.0f);
    music->SetMute(false);
    EXPECT_FLOAT_EQ(Played()[0].currentVolume, 0.8f);

    effects->SetMute(false);
    effects->PlayOneShot(Clip("gem", 0.4f));
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played()[1].clip, "gem");
    EXPECT_FALSE(AudioListener::Pause()) << "muting one source pauses nothing else";
}

TEST_F(AudioSourceTest, ActivationDrivesPlayback) {
    AudioSource* source = Source();
    source->SetClip(Clip("ambience", 5.0f));
    source->SetLoop(true);
    // Set after the component was added to an active object, so nothing plays yet; the next
    // activation is what starts the clip.
    source->SetPlayOnAwake(true);
    GameObject& object = source->GetGameObject();

    object.SetActive(false);
    source->Play();
    source->PlayOneShot(Clip("gem", 0.4f));
    EXPECT_TRUE(Played().empty()) << "an inactive source plays nothing";

    object.SetActive(true);
    // Exactly one voice also shows that the Play and PlayOneShot calls made while inactive were
    // not saved up for this moment.
    ASSERT_EQ(Played().size(), 1u) << "plays on activation";
    EXPECT_TRUE(source->IsPlaying());
    object.SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(Played()[0].stopped) << "deactivation stops it";
}

TEST_F(AudioSourceTest, RecordIsClearableAndStartsAfreshWithANewEngine) {
    AudioSource* source = Source();
    source->SetClip(Clip("music", 2.0f));
    source->SetLoop(true);
    source->Play();
    // The record is emptied while the looping voice is still playing, so the next Play has to
    // replace a voice the record no longer holds.
    Audio::Headless().Clear();
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(Audio::Headless().StartedCount(), 0u);
    source->Play();
    source->SetVolume(0.5f);
    source->PlayOneShot(Clip("gem", 0.4f));
    source->Stop();
    // Counting restarts from the clear: index 0 is the music started again and index 1 the gem.
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played()[1].clip, "gem");
    EXPECT_FLOAT_EQ(Played()[0].currentVolume, 0.5f) << "voices started after clearing are still found";
    EXPECT_TRUE(Played()[0].stopped);
    EXPECT_TRUE(Played()[1].stopped);

    AudioListener::SetPause(true);
    // The old engine is destroyed before the new one is built; assigning make_unique directly
    // would have both alive at once. The pause set just before must not carry over into the new
    // engine.
    engine_.reset();
    engine_ = std::make_unique<Nuvra::Platform::Engine>(backend_);
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(AudioListener::Pause());
    EXPECT_FALSE(Audio::Headless().Paused());
}

// A long run's sounds fill the record once; later voices are counted and
// stay harmless to stop or fade, and recording them never allocates.
TEST(HeadlessMixerTest, RecordIsBoundedAndLaterVoicesAreOnlyCounted) {
    HeadlessMixer mixer;
    const AudioClipPtr tap = Clip("tap", 0.1f);
    // Counting starts after the mixer and the clip exist, so their own allocations are left out
    // and only starting, stopping and fading are measured.
    RolvexTest::AllocationCounter counter;
    VoiceId last = 0;
    // The final ten voices find the record full, so last names a voice without an entry, and the
    // stop and fade below act on that one.
    for (std::size_t i = 0; i < HeadlessMixer::RecordLimit + 10; ++i) last = mixer.StartVoice(7, tap, 0.5f, false);
    mixer.StopVoice(last);
    mixer.SetVoiceVolume(last, 0.1f);
    mixer.StopSource(7);
    EXPECT_EQ(counter.Count(), 0);
    ASSERT_EQ(mixer.Played().size(), HeadlessMixer::RecordLimit);
    EXPECT_EQ(mixer.StartedCount(), HeadlessMixer::RecordLimit + 10);
    EXPECT_TRUE(mixer.Played().back().stopped) << "the source's recorded voices are still stopped";
    // Still the starting volume: the fade to 0.1 meant for the unrecorded voice did not land on
    // the last recorded one.
    EXPECT_FLOAT_EQ(mixer.Played().back().currentVolume, 0.5f);
    mixer.Clear();
    const VoiceId next = mixer.StartVoice(7, tap, 0.25f, true);
    mixer.SetVoiceVolume(next, 0.75f);
    ASSERT_EQ(mixer.Played().size(), 1u) << "a cleared record has room again";
    EXPECT_FLOAT_EQ(mixer.Played()[0].currentVolume, 0.75f);
}

}  // namespace
