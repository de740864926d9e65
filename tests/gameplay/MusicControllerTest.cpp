// Which loop sounds when, read from the headless mixer's record: the menu loop
// on the menu, the run loop (with its layer in step) during a run, a crossfade
// between them, the music's own switch apart from the effects', and the
// application's pause.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "gameplay/GameplayFixture.h"
#include "gameplay/MusicController.h"
#include "platform/storage/Preferences.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Audio;
using Nuvra::Platform::PlayedSound;

constexpr float Volume = 0.5f;
constexpr float LayerScale = 0.8f;
constexpr int Crossfade = 30;  // frames: half a second at the fixture's step

class MusicTest : public GameplayFixture {
protected:
    // The 2 is the number of score levels that bring the layer to full volume, and the last 0.5 is
    // the crossfade in seconds, which Crossfade counts in frames.
    explicit MusicTest(MusicSet set = {Loop("menu", 1.0f), Loop("run", 1.0f), Loop("layer", LayerScale), 2, Volume,
                                       0.5f}) {
        MakeHero();
        music = GameObject::Create("MusicController")->AddComponent<MusicController>(std::move(set));
    }

    static SoundData Loop(const char* name, float scale) {
        return {std::make_shared<const Nuvra::Platform::AudioClip>(name, 15.0f), scale};
    }

    /// The loops a player would hear now, by clip, at their current volume.
    static std::map<std::string, float> Sounding() {
        // A voice at volume 0 is left out even while it runs, so a match with the run loop alone
        // proves the layer silent, not stopped. Two live voices of one clip share a key and the
        // later one wins; Voices is the way to count them.
        std::map<std::string, float> loops;
        for (const PlayedSound& sound : Audio::Headless().Played()) {
            if (!sound.loop || sound.stopped || sound.currentVolume <= 0.0f) continue;
            loops[std::string(sound.clip)] = sound.currentVolume;
        }
        return loops;
    }

    /// Voices of `clip` started so far.
    static std::vector<const PlayedSound*> Voices(const std::string& clip) {
        // Stopped voices stay in the list, so its size counts starts and tells a restart from a
        // loop that was kept. The pointers lead into the mixer's own record, so ask again after
        // more frames instead of holding on to them.
        std::vector<const PlayedSound*> voices;
        for (const PlayedSound& sound : Audio::Headless().Played()) {
            if (sound.clip == clip) voices.push_back(&sound);
        }
        return voices;
    }

    // Raises the drum's static event directly, so a test can pass hundreds of pieces without a
    // drum or the frames to turn it.
    static void PassPieces(int count) {
        for (int i = 0; i < count; ++i) PathGenerator::OnPathRotatedToEnd.Raise();
    }

    MusicController* music = nullptr;
};

using Loops = std::map<std::string, float>;

TEST_F(MusicTest, TheMenuLoopOnTheMenuTheRunLoopInARunAndTheMenuAgainAfterTheCrash) {
    struct Step {
        const char* when;
        void (*act)(GameManager&);
        Loops heard;  // after the crossfade
    };
    // The rows run in order on one manager, each from the state the row before it left, so none
    // can be moved or dropped alone.
    const Step steps[] = {
        {"the scene's start", [](GameManager&) {}, {{"menu", Volume}}},
        {"a run", [](GameManager& m) { m.StartGame(); }, {{"run", Volume}}},
        {"the crash", [](GameManager& m) { m.EndGame(); }, {{"menu", Volume}}},
        {"a continued run", [](GameManager& m) { m.ContinueGame(); }, {{"run", Volume}}},
        {"the crash again", [](GameManager& m) { m.EndGame(); }, {{"menu", Volume}}},
        {"back to the menu", [](GameManager& m) { m.ResetGame(); }, {{"menu", Volume}}},
        {"the next run", [](GameManager& m) { m.StartGame(); }, {{"run", Volume}}},
    };
    for (const Step& step : steps) {
        step.act(*manager);
        // Two frames more than the fade, so its last step has landed and the volumes can be
        // compared exactly.
        Frames(Crossfade + 2);
        EXPECT_EQ(Sounding(), step.heard) << step.when;
    }
    // The three starts are the scene's and one after each of the two crashes. The reset finds the
    // menu loop already sounding and adds no voice.
    EXPECT_EQ(Voices("menu").size(), 3u) << "the menu loop restarts after each fade-out, not on a reset that keeps it";
}

TEST_F(MusicTest, TheLoopsCrossfadeAndTheLayerStartsAndStopsWithTheRunLoop) {
    // Lets the menu loop reach full volume first; otherwise the two loops would not add up to
    // Volume halfway.
    Frames(Crossfade + 2);
    manager->StartGame();
    Frames(Crossfade / 2);
    const Loops halfway = Sounding();
    ASSERT_EQ(halfway.size(), 2u) << "both loops sound during the crossfade";
    // After 15 of 30 frames both loops stand near 0.25. One frame moves a loop by 0.5 / 30, about
    // 0.017, so the tolerance covers a fade that is one frame off.
    EXPECT_NEAR(halfway.at("menu") + halfway.at("run"), Volume, 0.02f);
    // The layer has to be looked up by voice, because it starts at volume 0, which Sounding leaves
    // out.
    ASSERT_EQ(Voices("layer").size(), 1u);
    EXPECT_EQ(Voices("layer")[0]->frame, Voices("run")[0]->frame) << "the layer starts in step with the run loop";
    EXPECT_EQ(Voices("layer")[0]->currentVolume, 0.0f) << "silent before the first level";

    Frames(Crossfade);
    EXPECT_TRUE(Voices("menu")[0]->stopped) << "a loop that has faded out stops";
    manager->EndGame();
    Frames(Crossfade + 2);
    EXPECT_TRUE(Voices("run")[0]->stopped);
    EXPECT_TRUE(Voices("layer")[0]->stopped) << "the layer stops with the run loop";
}

TEST_F(MusicTest, TheLayerRisesLevelByLevelAndIsSilentAgainInTheNextRun) {
    Frames(1);
    manager->StartGame();
    // Pieces add up over the rows, to 0, 499, 500, 1000 and 1500. At 500 the first of two levels
    // gives 0.5 * 0.5 * 0.8 = 0.2, at 1000 the layer is full at 0.4, and at 1500 it stays there.
    const struct {
        int pieces;  // passed before the check; a level is 500
        float layer;
    } levels[] = {{0, 0.0f}, {499, 0.0f}, {1, 0.5f}, {500, 1.0f}, {500, 1.0f}};
    for (const auto& level : levels) {
        PassPieces(level.pieces);
        Frames(Crossfade + 2);
        const Loops heard = Sounding();
        // A silent layer is absent from the map, and at() would throw for it.
        const float layer = heard.count("layer") ? heard.at("layer") : 0.0f;
        EXPECT_NEAR(layer, level.layer * Volume * LayerScale, 0.001f) << "at score " << score->CurrentScore();
        EXPECT_NEAR(heard.at("run"), Volume, 0.001f);
    }
    manager->EndGame();
    Frames(Crossfade + 2);
    manager->ResetGame();
    manager->StartGame();
    Frames(Crossfade + 2);
    EXPECT_EQ(Sounding(), (Loops{{"run", Volume}})) << "a new run starts without the layer";
}

TEST_F(MusicTest, WithTheEffectsOffFromTheStartTheMusicStillPlays) {
    // Set before this test runs a frame, so the music has to start under the switch and not merely
    // survive it.
    save->SetAudioMuted(true);
    Frames(Crossfade + 2);
    EXPECT_EQ(Sounding(), (Loops{{"menu", Volume}}));
    manager->StartGame();
    Frames(Crossfade + 2);
    EXPECT_EQ(Sounding(), (Loops{{"run", Volume}})) << "a run under the effects' switch has its music";
    EXPECT_TRUE(Voices("tap").empty()) << "but not the run's first tap";
    // A paused mixer would hold the music as well, so the effects' switch must work without
    // pausing it.
    EXPECT_FALSE(Audio::Headless().Paused());
}

TEST_F(MusicTest, TheMusicSwitchStopsTheMusicAtOnceAndTheLoopOfTheMomentComesBackWhenItIsOn) {
    Frames(Crossfade + 2);
    AudioController::Instance()->ToggleMusic();
    EXPECT_TRUE(music->Muted());
    EXPECT_TRUE(Sounding().empty()) << "stopped without waiting for a frame";
    // A voice turned down to 0 would also be missing from Sounding, so the stop itself is checked
    // here.
    for (const PlayedSound* voice : Voices("menu")) EXPECT_TRUE(voice->stopped);

    manager->StartGame();
    Frames(Crossfade + 2);
    EXPECT_TRUE(Sounding().empty()) << "a run starts in silence while the music is off";
    // No voice may have started, not even one at volume 0 that Sounding would hide.
    EXPECT_TRUE(Voices("run").empty());
    EXPECT_EQ(Voices("tap").size(), 1u) << "the effects play on";
    EXPECT_FALSE(save->AudioMuted()) << "the effects' switch is its own";

    AudioController::Instance()->ToggleMusic();
    Frames(Crossfade + 2);
    EXPECT_EQ(Sounding(), (Loops{{"run", Volume}})) << "on again: the run's loop, not the menu's";
}

TEST_F(MusicTest, TheMusicSwitchIsAPreferenceReadWhenTheGameStarts) {
    using Nuvra::Platform::Preferences;
    AudioController::Instance()->ToggleMusic();
    EXPECT_EQ(Preferences::GetString(MusicController::MutedPreference), "true");
    EXPECT_FALSE(Preferences::HasUnsavedChanges()) << "stored at once";
    // The next launch's controller reads it before its first note.
    GameObject::DestroyImmediate(&music->GetGameObject());
    // The record still holds the old controller's voices. Once it is cleared, an empty record
    // proves that the new controller played nothing.
    Audio::Headless().Clear();
    MusicController* next = GameObject::Create("MusicController")
                                ->AddComponent<MusicController>(MusicSet{Loop("menu", 1.0f), {}, {}, 2, Volume, 0.5f});
    Frames(Crossfade + 2);
    EXPECT_TRUE(next->Muted());
    EXPECT_TRUE(Audio::Headless().Played().empty());

    // Writes the stored text directly, so the third controller can learn of it only by reading the
    // preference.
    Preferences::SetString(MusicController::MutedPreference, "false");
    GameObject::DestroyImmediate(&next->GetGameObject());
    next = GameObject::Create("MusicController")
               ->AddComponent<MusicController>(MusicSet{Loop("menu", 1.0f), {}, {}, 2, Volume, 0.5f});
    Frames(Crossfade + 2);
    EXPECT_FALSE(next->Muted());
    EXPECT_EQ(Sounding(), (Loops{{"menu", Volume}}));
}

TEST_F(MusicTest, TheApplicationsPauseSilencesAtOnceAndTheLoopFadesInOnReturn) {
    Frames(1);
    manager->StartGame();
    Frames(Crossfade + 2);
    Engine().SendApplicationPause(true);
    EXPECT_TRUE(Sounding().empty()) << "stopped without waiting for a frame";
    // Frames go on during the pause, so an update that ignored it would start the run loop again
    // here.
    Frames(Crossfade);
    EXPECT_TRUE(Sounding().empty()) << "and stays silent while paused";
    Engine().SendApplicationPause(false);
    Frames(Crossfade + 2);
    EXPECT_EQ(Sounding(), (Loops{{"run", Volume}}));
    EXPECT_EQ(Voices("run").size(), 2u) << "it starts again from the beginning";
}

class MusicWithoutMenuLoopTest : public MusicTest {
protected:
    // The menu loop and the layer have no clip, and the crossfade lasts 0 seconds.
    MusicWithoutMenuLoopTest() : MusicTest(MusicSet{{}, Loop("run", 1.0f), {}, 3, 1.0f, 0.0f}) {}
};

TEST_F(MusicWithoutMenuLoopTest, ALoopWithoutAClipIsLeftOutAndNoCrossfadeSwitchesAtOnce) {
    Frames(2);
    EXPECT_TRUE(Audio::Headless().Played().empty());
    manager->StartGame();
    // One frame is enough in either direction: without a fade the run loop is at full volume, or
    // gone, after a single update.
    Frames(1);
    EXPECT_EQ(Sounding(), (Loops{{"run", 1.0f}}));
    manager->EndGame();
    Frames(1);
    EXPECT_TRUE(Sounding().empty());
}

}  // namespace
}  // namespace RolvexTest
