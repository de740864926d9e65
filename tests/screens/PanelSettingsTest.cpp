// The settings screen: the effects' switch and the music's, each with its
// icon, each silencing its own sounds alone, the button sound under the new
// state, the version, the store page and the privacy policy.

#include <gtest/gtest.h>

#include "platform/StorageTestSupport.h"
#include "gameplay/MusicController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/Preferences.h"
#include "screens/ScreensFixture.h"
#include "screens/StorePage.h"
#include "support/Platform.h"

namespace RolvexTest {
namespace {

using State = NuvraPanel::State;
using Nuvra::Platform::AudioListener;
using Nuvra::Platform::LogType;

// Opens the settings from the main menu with a real music controller beside the effects
// controller. Tests tap the switches and compare the icon, the stored state and what the headless
// audio backend reports as played.
class PanelSettingsTest : public ScreensFixture {
protected:
    PanelSettingsTest() {
        // No crossfade: a loop is heard, or not, in the frame after it is wanted.
        auto loop = [](const char* name) {
            return SoundData{std::make_shared<const Nuvra::Platform::AudioClip>(name, 20.0f), 1.0f};
        };
        // Created before the main menu opens, so that the controller is there to play the menu's
        // loop.
        music = GameObject::Create("Music")->AddComponent<MusicController>(
            MusicSet{loop("menu-loop"), loop("run-loop"), {}, 3, 0.5f, 0.0f});
        ToMainMenu();
        Tap(*parts.menu.Settings);
        // Drops the sounds made on the way here, so each test hears only its own.
        ForgetSounds();
    }
    const std::string& Icon() const { return parts.settings.SoundIcon->Sprite(); }
    const std::string& MusicIcon() const { return parts.settings.MusicIcon->Sprite(); }
    /// Whether one of the music's loops is heard now: playing, at some volume.
    bool MusicHeard() const {
        const Nuvra::Platform::Transform& tracks = music->GetTransform();
        for (std::size_t i = 0; i < tracks.ChildCount(); ++i) {
            const auto* source = tracks.GetChild(i)->GetGameObject().GetComponent<Nuvra::Platform::AudioSource>();
            // All conditions are needed: a source that is playing at volume zero, or muted, makes
            // no sound and must not count. Children without an audio source are passed over.
            if (source != nullptr && source->IsPlaying() && source->Volume() > 0.0f && !source->Mute()) return true;
        }
        return false;
    }
    /// One-shot effects started since the last ForgetSounds.
    static std::vector<std::string> Effects() {
        std::vector<std::string> names;
        for (const auto& sound : Nuvra::Platform::Audio::Headless().Played()) {
            // Music is played as loops, so leaving loops out keeps a restarted track from showing
            // up among the effects.
            if (!sound.loop) names.emplace_back(sound.clip);
        }
        return names;
    }
    MusicController* music = nullptr;
};

TEST_F(PanelSettingsTest, ShowsTheSoundStateAndTheVersionUnchanged) {
    EXPECT_EQ(Icon(), "sound-on");
    EXPECT_EQ(MusicIcon(), "music-on");
    EXPECT_EQ(parts.settings.Version->Content(), Application::Version());
}

TEST_F(PanelSettingsTest, MutingShowsTheOffIconSilentlyAndUnmutingShowsTheOnIconWithTheButtonSound) {
    struct Step {
        const char* name;
        bool muted;
        const char* icon;
        // The click follows the state after the switch: turning effects off is therefore silent,
        // while turning them on is heard as one button sound.
        std::vector<std::string> heard;
    };
    const Step steps[] = {
        {"mute", true, "sound-off", {}},
        {"unmute", false, "sound-on", {"button"}},
        {"mute again", true, "sound-off", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Cleared for each step, so the list holds only what this tap played.
        ForgetSounds();
        Tap(*parts.settings.Sound);
        // The save data, the controller and the icon must change together. A switch that updated
        // only one of them would sound right now and be wrong when the screen is shown again.
        EXPECT_EQ(save->AudioMuted(), step.muted) << "stored in the save data";
        EXPECT_EQ(AudioController::Instance()->EffectsMuted(), step.muted);
        EXPECT_EQ(Icon(), step.icon);
        EXPECT_EQ(Effects(), step.heard);
    }

    // Shown again muted: the icon follows the saved state.
    Tap(*parts.settings.Back);
    // Leaving and coming back makes the screen read its state again; the last step left the
    // effects muted.
    Tap(*parts.menu.Settings);
    EXPECT_EQ(Icon(), "sound-off");
}

TEST_F(PanelSettingsTest, EachSwitchSilencesItsOwnSoundsAndLeavesTheOthersPlaying) {
    using Nuvra::Platform::Preferences;
    // Lets the music controller start its loop before the test relies on hearing it.
    Frames(2);
    ASSERT_TRUE(MusicHeard()) << "the menu loop plays";

    // Effects off: the music plays on, the effects are not heard.
    Tap(*parts.settings.Sound);
    // Counted after the tap, so only the gem sound requested next could raise it.
    const std::size_t effects = Effects().size();
    AudioController::Instance()->PlayGemSound();
    Frames(2);
    EXPECT_EQ(Effects().size(), effects) << "effects off, the click of the switch too";
    EXPECT_TRUE(MusicHeard()) << "the music plays on";
    EXPECT_FALSE(music->Muted());
    // Pausing the listener would silence the effects but the music as well, so the switch must not
    // work that way.
    EXPECT_FALSE(AudioListener::Pause()) << "nothing pauses the whole output";
    Tap(*parts.settings.Sound);

    // Music off: it stops at once, the effects go on, the save record does not hold it.
    ForgetSounds();
    Tap(*parts.settings.Music);
    EXPECT_TRUE(music->Muted());
    EXPECT_EQ(MusicIcon(), "music-off");
    EXPECT_EQ(Effects(), std::vector<std::string>{"button"}) << "the click is an effect, still heard";
    AudioController::Instance()->PlayGemSound();
    // Several frames, so that a loop the controller wrongly started again would be noticed.
    Frames(5);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments;
    // the single-element list above needs none.
    EXPECT_EQ(Effects(), (std::vector<std::string>{"button", "gem"}));
    EXPECT_FALSE(MusicHeard());
    // Stored as the text true or false, outside the save record that holds the effects' switch, so
    // neither setting can overwrite the other.
    EXPECT_EQ(Preferences::GetString(MusicController::MutedPreference), "true") << "a preference of its own";
    EXPECT_FALSE(save->AudioMuted()) << "the effects' switch is untouched";

    // Music on again: the menu's loop comes back.
    Tap(*parts.settings.Music);
    // The loop needs frames to come back, while muting is checked without waiting.
    Frames(2);
    EXPECT_FALSE(music->Muted());
    EXPECT_EQ(MusicIcon(), "music-on");
    EXPECT_TRUE(MusicHeard());
    EXPECT_EQ(Preferences::GetString(MusicController::MutedPreference), "false");
}

TEST_F(PanelSettingsTest, TheRateButtonOpensTheStorePageDirectlyAndSilently) {
    ROLVEX_SKIP_WITHOUT_PROCESSES();
    FakeUrlOpener();
    Tap(*parts.settings.RateUs);
    // Compares the whole list, so one tap must open this one address and nothing else.
    EXPECT_EQ(Opened(1), std::vector<std::string>{"market://details?id=com.nuvra.rolvex"});
    // Unlike the yes button of the rate-us screen, which asks the review service first and falls
    // back to the store page.
    EXPECT_TRUE(world.review->requests.empty()) << "no review flow";
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(settings->CurrentState(), State::Open);
}

TEST_F(PanelSettingsTest, TheTermsButtonOpensThePrivacyPolicy) {
    ROLVEX_SKIP_WITHOUT_PROCESSES();
    FakeUrlOpener();
    Tap(*parts.settings.Terms);
    // Compared with the address the game itself supplies, so the test follows a changed policy
    // address.
    EXPECT_EQ(Opened(1), std::vector<std::string>{Game::PrivacyPolicyURL()});
    EXPECT_TRUE(Played().empty());
}

TEST_F(PanelSettingsTest, AStorePageThatCannotBeOpenedIsOneLogLine) {
    // No program exists at this path, so the attempt to open the page must fail.
    Application::SetUrlOpener("/nonexistent/opener");
    Nuvra::Tests::LogCapture log;
    Tap(*parts.settings.RateUs);
    // Warnings and errors are added together: the failure must be logged once, at either level.
    // Zero would hide it and two would report it twice.
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 1u);
    EXPECT_EQ(settings->CurrentState(), State::Open) << "and the game goes on";
}

TEST(StorePageTest, IsTheAndroidStoresPageExceptOnIos) {
    using Nuvra::Platform::RuntimePlatform;
    // Any platform other than iOS falls to the Android address, which is why Other is listed with
    // the same one.
    const struct {
        RuntimePlatform platform;
        const char* address;
    } cases[] = {
        {RuntimePlatform::Android, "market://details?id=com.nuvra.rolvex"},
        {RuntimePlatform::Other, "market://details?id=com.nuvra.rolvex"},
        {RuntimePlatform::IPhonePlayer, "itms-apps://itunes.apple.com/app/com.nuvra.rolvex"},
    };
    for (const auto& c : cases) {
        // The emulated platform is shared state of the application, so each case sets it before
        // asking for the address.
        Application::EmulatePlatform(c.platform);
        EXPECT_EQ(Nuvra::Games::Rolvex::StorePageAddress(), c.address);
    }
    // Restores the platform for later tests. The loop uses EXPECT, which carries on after a
    // failure, so this line is still reached; an ASSERT would skip it.
    Application::EmulatePlatform(RuntimePlatform::Other);
}

}  // namespace
}  // namespace RolvexTest
