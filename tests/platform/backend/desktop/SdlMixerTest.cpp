// The SDL2_mixer voices, on SDL's dummy sound driver (no device needed). Only
// looped voices are checked for being on a channel, so nothing depends on
// how fast the dummy device plays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/desktop/SdlMixer.h"
#include "platform/core/GameObject.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

// Drives SdlMixer through the life of its voices: starting, waiting, playing, pausing, stopping
// and closing. A voice has an id from the start but gets a channel only once the device is open,
// its clip is decoded and the mixer is not paused. Long clips need WaitForLoads and then Update
// before they can be heard, while short ones start at once. LogCounter counts warnings while it
// lives, so tests can require that a failure is reported once. The driver comes from a
// process-wide environment variable, which each test or fixture sets before opening the mixer.
class LogCounter {
public:
    LogCounter()
        : handler_(Log::MessageEvent::Handler::FromCallable(
              [this](const std::string&, const std::string&, LogType type) { warnings += type == LogType::Warning; })) {
        Log::SetEcho(false);
        Log::MessageReceived().Subscribe(handler_);
    }
    // The handler captures this object, so it has to be unsubscribed before the object goes, or a
    // later message would write into dead memory.
    ~LogCounter() {
        Log::MessageReceived().Unsubscribe(handler_);
        Log::SetEcho(true);
    }
    // A copy's handler would still count into the original, so copying is ruled out.
    LogCounter(const LogCounter&) = delete;
    LogCounter& operator=(const LogCounter&) = delete;
    int warnings = 0;

private:
    // Kept as a member because Unsubscribe needs the same handler that was subscribed.
    Log::MessageEvent::Handler handler_;
};

class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Open, as SDL picks its driver when audio starts. The last argument
        // overwrites a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(mixer.Open(ROLVEX_ASSETS));
    }

    // Gives a new clip object on each call, so tests that use one name twice also show that the
    // mixer goes by name and not by object.
    AudioClipPtr FileClip(const char* name = "sounds/tap.wav") { return std::make_shared<const AudioClip>(name, 0.1f); }
    // A clip made from samples in memory, so it covers the path that reads no file. The sine stays
    // within 0.3 of zero.
    AudioClipPtr ToneClip() {
        std::vector<float> samples(4410);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.06f);
        return std::make_shared<const AudioClip>("tone", std::move(samples), 1, 22050);
    }

    SdlMixer mixer;
};

TEST_F(SdlMixerTest, EachVoiceGetsAChannelOfItsOwnWithItsVolume) {
    const VoiceId a = mixer.StartVoice(1, FileClip(), 0.5f, true);
    // Same source and same file as the first voice: neither may make the two share a channel or a
    // volume.
    const VoiceId b = mixer.StartVoice(1, FileClip(), 1.0f, true);
    EXPECT_NE(a, b);
    EXPECT_TRUE(mixer.OnChannel(a));
    EXPECT_TRUE(mixer.OnChannel(b));
    // SDL_mixer holds volume as a whole number from 0 to 128, so a value read back may be off by
    // up to one step.
    EXPECT_NEAR(mixer.ChannelVolume(a), 0.5f, 1.0f / 128);
    EXPECT_NEAR(mixer.ChannelVolume(b), 1.0f, 1.0f / 128);
    mixer.SetVoiceVolume(a, 0.25f);
    EXPECT_NEAR(mixer.ChannelVolume(a), 0.25f, 1.0f / 128);
    EXPECT_NEAR(mixer.ChannelVolume(b), 1.0f, 1.0f / 128) << "the other voice keeps its volume";
    // Update clears away finished voices, so the count afterwards shows that loops are not taken
    // for finished.
    mixer.Update();
    EXPECT_EQ(mixer.VoiceCount(), 2u) << "looping voices go on";
}

TEST_F(SdlMixerTest, MoreVoicesThanTheFirstChannelsStillPlay) {
    std::vector<VoiceId> voices;
    // SDL_mixer starts with 8 channels by default and a looping voice never gives its channel
    // back, so 40 of them play only if the mixer adds channels.
    for (int i = 0; i < 40; ++i) voices.push_back(mixer.StartVoice(1, ToneClip(), 1.0f, true));
    for (VoiceId voice : voices) EXPECT_TRUE(mixer.OnChannel(voice));
    EXPECT_EQ(mixer.VoiceCount(), 40u);
}

TEST_F(SdlMixerTest, PauseHoldsVoicesAndDefersNewOnesUntilResumed) {
    const VoiceId held = mixer.StartVoice(1, FileClip(), 1.0f, true);
    mixer.SetPaused(true);
    // Started during the pause, so it gets an id and is counted but has no channel yet.
    const VoiceId waiting = mixer.StartVoice(1, FileClip(), 0.5f, true);
    EXPECT_TRUE(mixer.OnChannel(held)) << "a held voice keeps its channel";
    EXPECT_FALSE(mixer.OnChannel(waiting));
    mixer.Update();
    EXPECT_EQ(mixer.VoiceCount(), 2u) << "waiting voices are not finished ones";
    // There is no channel to set this on, so the mixer has to remember it in place of the 0.5
    // given at the start.
    mixer.SetVoiceVolume(waiting, 0.75f);

    // Lifting the pause starts the waiting voice itself; no Update is needed in between.
    mixer.SetPaused(false);
    EXPECT_TRUE(mixer.OnChannel(held));
    EXPECT_TRUE(mixer.OnChannel(waiting));
    EXPECT_NEAR(mixer.ChannelVolume(waiting), 0.75f, 1.0f / 128) << "volume set while waiting applies";
}

TEST_F(SdlMixerTest, StopsOneVoiceOrEveryVoiceOfASource) {
    const VoiceId a = mixer.StartVoice(1, FileClip(), 1.0f, true);
    const VoiceId b = mixer.StartVoice(1, ToneClip(), 1.0f, true);
    const VoiceId c = mixer.StartVoice(2, FileClip(), 1.0f, true);
    mixer.SetPaused(true);
    const VoiceId d = mixer.StartVoice(1, FileClip(), 1.0f, true);  // waiting
    // Has to reach playing and waiting voices alike: a and b leave their channels, d leaves the
    // queue, and only c of source 2 is left.
    mixer.StopSource(1);
    EXPECT_FALSE(mixer.OnChannel(a));
    EXPECT_FALSE(mixer.OnChannel(b));
    EXPECT_TRUE(mixer.OnChannel(c));
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    mixer.SetPaused(false);
    EXPECT_FALSE(mixer.OnChannel(d)) << "a stopped waiting voice never starts";
    mixer.StopVoice(c);
    EXPECT_FALSE(mixer.OnChannel(c));
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    mixer.StopVoice(c);  // twice is harmless
}

TEST_F(SdlMixerTest, AMissingFileIsReportedOnceAndStaysSilent) {
    // Created after the fixture has opened the mixer, so only warnings from the voices are
    // counted.
    LogCounter log;
    const VoiceId first = mixer.StartVoice(1, FileClip("sounds/no-such-sound.wav"), 1.0f, false);
    const VoiceId second = mixer.StartVoice(1, FileClip("sounds/no-such-sound.wav"), 1.0f, false);
    // Even a voice that cannot play gets a fresh id other than 0, so callers need no special case
    // for failure.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_EQ(log.warnings, 1);
    EXPECT_TRUE(mixer.OnChannel(mixer.StartVoice(1, FileClip(), 1.0f, true))) << "other clips still play";
}

// The exit path leaves the device open to the end of the process, so it runs in a
// process of its own, which must then end cleanly with the mixing thread still there.
void PlayThenCloseForExit() {
    // Set again because this runs in a process of its own, where no fixture has prepared the
    // environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Reports through the exit code, the one result the parent test checks.
    auto fail = [](const char* what) {
        std::fprintf(stderr, "%s\n", what);
        std::exit(1);
    };
    SdlMixer mixer;
    if (!mixer.Open(ROLVEX_ASSETS)) fail("no dummy device");
    const VoiceId file = mixer.StartVoice(1, std::make_shared<const AudioClip>("sounds/tap.wav", 0.1f), 1.0f, true);
    const VoiceId tone = mixer.StartVoice(2, std::make_shared<const AudioClip>("tone", std::vector<float>(4410, 0.2f), 1, 22050),
                                          1.0f, true);
    if (!mixer.OnChannel(file) || !mixer.OnChannel(tone)) fail("the voices did not start");
    mixer.CloseForExit();
    if (!mixer.Silent() || mixer.VoiceCount() != 0 || mixer.OnChannel(file) || mixer.OnChannel(tone)) {
        fail("voices survived the close");
    }
    // A call after the close still gets a new id but no channel, so game code that runs late in
    // the shutdown needs no check.
    const VoiceId late = mixer.StartVoice(1, std::make_shared<const AudioClip>("sounds/tap.wav", 0.1f), 1.0f, true);
    if (late == tone || mixer.OnChannel(late)) fail("a voice started after the close");
    mixer.Close();  // harmless after it
    // Leaves without running the destructors of local objects, so the mixer's own never runs here,
    // while static objects are still destroyed.
    std::exit(0);
}

TEST(SdlMixerExitTest, ClosingForTheExitSilencesAtOnceAndTheProcessEndsCleanly) {
    // The threadsafe style starts the test program anew for the child instead of only forking, so
    // the child does not inherit a process whose other threads are gone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayThenCloseForExit(), ::testing::ExitedWithCode(0), "");
}

// Sources of a headless engine playing through the SDL mixer, as on the desktop.
class SdlMixerSourcesTest : public RolvexTest::HeadlessFixture {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(mixer.Open(ROLVEX_ASSETS));
        Audio::SetMixer(&mixer);
    }
    // Runs before the fixture's members are destroyed, so Audio never holds a pointer to a dead
    // mixer.
    void TearDown() override { Audio::SetMixer(nullptr); }

    // The loop flag is set before Play, so the voice starts out as a looping one.
    static AudioSource* Looping(const char* name) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(std::make_shared<const AudioClip>("sounds/tap.wav", 0.1f));
        source->SetLoop(true);
        source->Play();
        return source;
    }

    SdlMixer mixer;
};

TEST_F(SdlMixerSourcesTest, MutedOneShotsAreNotKeptAndLoopsResume) {
    Looping("music");
    AudioListener::SetPause(true);
    Looping("ambience");
    auto* effects = GameObject::Create("effects")->AddComponent<AudioSource>();
    const auto gem = std::make_shared<const AudioClip>("sounds/tap.wav", 0.1f);
    // If muted one-shots were queued like loops, the count would reach 202 and they would all
    // sound at the unmute.
    for (int i = 0; i < 200; ++i) {
        effects->PlayOneShot(gem);
        Frames(1);
        mixer.Update();
    }
    EXPECT_EQ(mixer.VoiceCount(), 2u) << "the held loop and the one waiting for the unmute";

    AudioListener::SetPause(false);
    // Checked before the next frame, since a burst released by the unmute would show up right
    // here.
    EXPECT_EQ(mixer.VoiceCount(), 2u) << "no burst of one-shots from the mute";
    Frames(1);
    mixer.Update();
    EXPECT_EQ(mixer.VoiceCount(), 2u) << "both loops sound";
}

// The desktop backend opens the mixer only after the first frame; what the game does
// before that must not play late, and a mute set early holds once it opens.
TEST(SdlMixerDeferredTest, VoicesBeforeOpenAreDroppedAndAnEarlyMuteHolds) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixer mixer;
    const auto tap = std::make_shared<const AudioClip>("sounds/tap.wav", 0.1f);
    // A short clip asked for too early is dropped, loop or not, while long music waits for the
    // device, as the long clip tests show.
    const VoiceId early = mixer.StartVoice(1, tap, 1.0f, true);
    mixer.SetPaused(true);
    EXPECT_TRUE(mixer.Silent());
    ASSERT_TRUE(mixer.Open(ROLVEX_ASSETS));
    EXPECT_FALSE(mixer.Silent());
    EXPECT_EQ(mixer.VoiceCount(), 0u) << "the voice asked for before Open is gone";
    const VoiceId muted = mixer.StartVoice(1, tap, 1.0f, true);
    // The id of the dropped voice is not handed out again, so an old id cannot reach a newer
    // voice.
    EXPECT_NE(muted, early);
    EXPECT_FALSE(mixer.OnChannel(muted)) << "the pause set before Open holds";
    mixer.SetPaused(false);
    EXPECT_TRUE(mixer.OnChannel(muted));
    EXPECT_FALSE(mixer.OnChannel(early));
}

// Music: long clips decode on the mixer's loading thread; their voices wait for it.
AudioClipPtr Music(const char* name, float seconds = 15.0f) { return std::make_shared<const AudioClip>(name, seconds); }

TEST(SdlMixerLongClipTest, AskedForBeforeOpenItPlaysOnceDecodedAndLayersBeginTogether) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixer mixer;
    const VoiceId run = mixer.StartVoice(1, Music("music/run.ogg"), 0.5f, true);
    const VoiceId layer = mixer.StartVoice(2, Music("music/run-intense.ogg"), 0.0f, true);
    EXPECT_EQ(mixer.VoiceCount(), 2u) << "they wait for the device";
    mixer.SetVoiceVolume(layer, 0.25f);
    ASSERT_TRUE(mixer.Open(ROLVEX_ASSETS));
    EXPECT_TRUE(mixer.Loading());
    // The order matters: this blocks until decoding is done, and the Update after it puts the
    // decoded voices on their channels. Because both layers start in that one call, they begin
    // together.
    mixer.WaitForLoads();
    mixer.Update();
    EXPECT_FALSE(mixer.Loading());
    EXPECT_TRUE(mixer.OnChannel(run));
    EXPECT_TRUE(mixer.OnChannel(layer));
    EXPECT_NEAR(mixer.ChannelVolume(run), 0.5f, 1.0f / 128);
    EXPECT_NEAR(mixer.ChannelVolume(layer), 0.25f, 1.0f / 128) << "a volume set while waiting applies";

    // Decoded once: a later voice of the same clip starts at once.
    const VoiceId again = mixer.StartVoice(3, Music("music/run.ogg"), 1.0f, true);
    // The clip is a new object with the same name, and no Update has run since, so the decoded
    // sound was found by name.
    EXPECT_TRUE(mixer.OnChannel(again));
    EXPECT_FALSE(mixer.Loading());
}

TEST(SdlMixerLongClipTest, WaitingVoicesFollowStopsAndThePause) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixer mixer;
    ASSERT_TRUE(mixer.Open(ROLVEX_ASSETS));
    const VoiceId stopped = mixer.StartVoice(1, Music("music/menu.ogg"), 1.0f, true);
    const VoiceId kept = mixer.StartVoice(2, Music("music/run.ogg"), 1.0f, true);
    // Stopped before its clip has been started, so the voice must be dropped even though the
    // decoding may still finish.
    mixer.StopSource(1);
    mixer.SetPaused(true);
    mixer.WaitForLoads();
    mixer.Update();
    EXPECT_FALSE(mixer.OnChannel(stopped));
    EXPECT_FALSE(mixer.OnChannel(kept)) << "decoded during the mute, it waits for the unmute";
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    mixer.SetPaused(false);
    // Its clip was decoded during the pause, so the unmute alone starts it.
    EXPECT_TRUE(mixer.OnChannel(kept));
    EXPECT_FALSE(mixer.OnChannel(stopped));
}

TEST(SdlMixerLongClipTest, AMissingLongFileIsReportedOnceAndTheOthersPlay) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared before the mixer so that it outlives it and also counts warnings from the mixer's
    // closing.
    LogCounter log;
    SdlMixer mixer;
    ASSERT_TRUE(mixer.Open(ROLVEX_ASSETS));
    const VoiceId missing = mixer.StartVoice(1, Music("music/no-such-loop.ogg"), 1.0f, true);
    const VoiceId run = mixer.StartVoice(2, Music("music/run.ogg"), 1.0f, true);
    mixer.WaitForLoads();
    mixer.Update();
    EXPECT_FALSE(mixer.OnChannel(missing));
    EXPECT_TRUE(mixer.OnChannel(run));
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    // Asked for again after the failure is known: the voice is dropped without a second warning,
    // and the count stays at 1 for the loop still playing.
    mixer.StartVoice(1, Music("music/no-such-loop.ogg"), 1.0f, true);
    mixer.WaitForLoads();
    mixer.Update();
    EXPECT_EQ(log.warnings, 1);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
}

TEST(SdlMixerLongClipTest, ClosingWhileDecodingEndsTheLoaderAndFreesEverything) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlMixer mixer;
    // Called before the device exists, so the request has to be kept until Open.
    mixer.Prepare(Music("music/menu.ogg", 22.0f));
    ASSERT_TRUE(mixer.Open(ROLVEX_ASSETS));
    mixer.StartVoice(1, Music("music/run.ogg"), 1.0f, true);
    // The loader may be in the middle of a clip here, so Close has to end it before freeing what
    // it works on.
    mixer.Close();
    EXPECT_FALSE(mixer.Loading());
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    // It opens again, with the prepared clip decoded anew.
    ASSERT_TRUE(mixer.Open(ROLVEX_ASSETS));
    const VoiceId menu = mixer.StartVoice(1, Music("music/menu.ogg", 22.0f), 1.0f, true);
    mixer.WaitForLoads();
    mixer.Update();
    EXPECT_TRUE(mixer.OnChannel(menu));
}

TEST(SdlMixerLongClipTest, AFailedOpenDropsTheWaitingVoices) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCounter log;
    SdlMixer mixer;
    mixer.StartVoice(1, Music("music/run.ogg"), 1.0f, true);
    EXPECT_FALSE(mixer.Open(ROLVEX_ASSETS));
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    // The wait for the device is only for the time before the first Open. After a failed one the
    // voice is dropped, or waiting voices would pile up for good.
    mixer.StartVoice(1, Music("music/run.ogg"), 1.0f, true);
    EXPECT_EQ(mixer.VoiceCount(), 0u) << "after the first Open nothing waits for the device";
    // The variable belongs to the whole process, so the bad driver must not stay behind for later
    // tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// One way for Open to fail. The text in what also becomes the test's name, so it may hold only
// letters, digits and underscores.
struct SilentCase {
    const char* what;
    const char* driver;
    const char* library;
};
// GoogleTest finds this by its name and argument type; without it a failure would print the struct
// as raw bytes.
void PrintTo(const SilentCase& silent, std::ostream* out) { *out << silent.what; }

class SdlMixerSilentTest : public ::testing::TestWithParam<SilentCase> {
protected:
    // Restores the driver even when an assertion has ended the test early.
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_P(SdlMixerSilentTest, EveryCallAnswersNothingPlaysAndItIsSaidOnce) {
    setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
    LogCounter log;
    // The library's name is a constructor argument, so a test can make loading fail without
    // touching the system.
    SdlMixer mixer(GetParam().library);
    EXPECT_FALSE(mixer.Open(ROLVEX_ASSETS));
    EXPECT_TRUE(mixer.Silent());
    EXPECT_EQ(log.warnings, 1) << "said once";
    const VoiceId voice = mixer.StartVoice(1, std::make_shared<const AudioClip>("sounds/tap.wav", 0.1f), 1.0f, true);
    EXPECT_NE(voice, 0u);
    mixer.SetPaused(true);
    mixer.SetVoiceVolume(voice, 0.5f);
    mixer.StopSource(1);
    mixer.SetPaused(false);
    mixer.Update();
    EXPECT_EQ(mixer.VoiceCount(), 0u);
    EXPECT_FALSE(mixer.OnChannel(voice));
    // -1 means the voice has no channel, which keeps it apart from a real volume of 0.
    EXPECT_EQ(mixer.ChannelVolume(voice), -1.0f);
    // Both ways of closing must accept a mixer that never opened, and in this order.
    mixer.CloseForExit();
    mixer.Close();
    EXPECT_EQ(log.warnings, 1) << "and not again for each sound";
}

// Each case fails at a different step: the driver is unknown, the library cannot be found, or the
// library loads but is zlib and has no mixer functions.
INSTANTIATE_TEST_SUITE_P(Silent, SdlMixerSilentTest,
                         ::testing::Values(SilentCase{"NoDevice", "no-such-driver", SdlMixer::DefaultLibrary},
                                           SilentCase{"NoLibrary", "dummy", "libno-such-mixer.so.0"},
                                           SilentCase{"NotAMixer", "dummy", "libz.so.1"}),
                         [](const ::testing::TestParamInfo<SilentCase>& param) { return param.param.what; });

}  // namespace
