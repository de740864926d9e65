// The settings screen: the sound switch with its icon and its button sound
// under the new state, the version, the store page and the privacy policy.

#include <gtest/gtest.h>

#include "platform/StorageTestSupport.h"
#include "platform/audio/Audio.h"
#include "screens/ScreensFixture.h"
#include "screens/StorePage.h"
#include "support/Platform.h"

namespace RolvexTest {
namespace {

using State = NuvraPanel::State;
using Nuvra::Platform::AudioListener;
using Nuvra::Platform::LogType;

class PanelSettingsTest : public ScreensFixture {
protected:
    PanelSettingsTest() {
        ToMainMenu();
        Tap(*parts.menu.Settings);
        ForgetSounds();
    }
    const std::string& Icon() const { return parts.settings.SoundIcon->Sprite(); }
};

TEST_F(PanelSettingsTest, ShowsTheSoundStateAndTheVersionUnchanged) {
    EXPECT_EQ(Icon(), "sound-on");
    EXPECT_EQ(parts.settings.Version->Content(), Application::Version());
}

TEST_F(PanelSettingsTest, MutingShowsTheOffIconSilentlyAndUnmutingShowsTheOnIconWithTheButtonSound) {
    struct Step {
        const char* name;
        bool muted;
        const char* icon;
        std::vector<std::string> heard;
    };
    const Step steps[] = {
        {"mute", true, "sound-off", {}},
        {"unmute", false, "sound-on", {"button"}},
        {"mute again", true, "sound-off", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ForgetSounds();
        Tap(*parts.settings.Sound);
        EXPECT_EQ(save->AudioMuted(), step.muted) << "stored in the save data";
        EXPECT_EQ(AudioListener::Pause(), step.muted);
        EXPECT_EQ(Icon(), step.icon);
        EXPECT_EQ(Played(), step.heard);
    }

    // Shown again muted: the icon follows the saved state.
    Tap(*parts.settings.Back);
    Tap(*parts.menu.Settings);
    EXPECT_EQ(Icon(), "sound-off");
}

TEST_F(PanelSettingsTest, TheRateButtonOpensTheStorePageDirectlyAndSilently) {
    ROLVEX_SKIP_WITHOUT_PROCESSES();
    FakeUrlOpener();
    Tap(*parts.settings.RateUs);
    EXPECT_EQ(Opened(1), std::vector<std::string>{"market://details?id=com.nuvra.rolvex"});
    EXPECT_TRUE(world.review->requests.empty()) << "no review flow";
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(settings->CurrentState(), State::Open);
}

TEST_F(PanelSettingsTest, TheTermsButtonOpensThePrivacyPolicy) {
    ROLVEX_SKIP_WITHOUT_PROCESSES();
    FakeUrlOpener();
    Tap(*parts.settings.Terms);
    EXPECT_EQ(Opened(1), std::vector<std::string>{Game::PrivacyPolicyURL()});
    EXPECT_TRUE(Played().empty());
}

TEST_F(PanelSettingsTest, AStorePageThatCannotBeOpenedIsOneLogLine) {
    Application::SetUrlOpener("/nonexistent/opener");
    Nuvra::Tests::LogCapture log;
    Tap(*parts.settings.RateUs);
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 1u);
    EXPECT_EQ(settings->CurrentState(), State::Open) << "and the game goes on";
}

TEST(StorePageTest, IsTheAndroidStoresPageExceptOnIos) {
    using Nuvra::Platform::RuntimePlatform;
    const struct {
        RuntimePlatform platform;
        const char* address;
    } cases[] = {
        {RuntimePlatform::Android, "market://details?id=com.nuvra.rolvex"},
        {RuntimePlatform::Other, "market://details?id=com.nuvra.rolvex"},
        {RuntimePlatform::IPhonePlayer, "itms-apps://itunes.apple.com/app/com.nuvra.rolvex"},
    };
    for (const auto& c : cases) {
        Application::EmulatePlatform(c.platform);
        EXPECT_EQ(Nuvra::Games::Rolvex::StorePageAddress(), c.address);
    }
    Application::EmulatePlatform(RuntimePlatform::Other);
}

}  // namespace
}  // namespace RolvexTest
