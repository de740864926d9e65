// The services' start-up, the launch gate, run counting for the game-over
// interstitial and the back key, over scripted outside services.

#include <string>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "services/ServicesFixture.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Input;
using Nuvra::Platform::KeyCode;
using Nuvra::Platform::LogType;
using Nuvra::Platform::Time;

// Drives the manager from outside: the tests raise GameManager's static run events, queue keys,
// step the clock and let the scripted services answer, then read the manager's state and what
// `heard` collected. Start-up runs in two stages. The services start when the remote settings
// complete or their wait runs out, and the launch gate opens once both the ad side and the sign-in
// side have reported or been given up on. Tests about finished runs pass the gate first with
// OpenTheLaunchGate, which also uses up the start-up interstitial, so later ones are not shown
// merely because they loaded.
class ThirdPartyManagerTest : public ServicesFixture {
protected:
    bool ServicesStarted() const { return world.ads->Initializations() > 0; }

    // Press and release each get a frame of their own, so a second call is a new key press and not
    // one still held down.
    void PressBack() {
        Input::QueueKey(KeyCode::Escape, true);
        Frames(1);
        Input::QueueKey(KeyCode::Escape, false);
        Frames(1);
    }

    /// One run, its interstitial answered loaded or not before it ends.
    void PlayRun(bool interstitialLoads) {
        GameManager::OnStartGame.Raise();
        EXPECT_TRUE(manager->InGameplay());
        // The run's start has just asked for a fresh interstitial, so the last one made belongs to
        // this run. Answering before the run starts would load an ad that the start discards.
        if (interstitialLoads) LastInterstitial()->AnswerLoad();
        GameManager::OnEndGame.Raise();
        EXPECT_FALSE(manager->InGameplay());
    }
};

TEST_F(ThirdPartyManagerTest, SettingsAfterOneSecondStartTheServicesThenAndTheWaitsEndDoesNothing) {
    Seconds(1.0);
    EXPECT_FALSE(ServicesStarted());
    // Set before the completion, because the zone lists are built from these values when the
    // services start.
    world.remote->values = {{"interstitial-0", "remote-A"}};
    SettingsArrive();
    EXPECT_TRUE(ServicesStarted());
    EXPECT_EQ(world.ads->Units(AdKind::Interstitial), std::vector<std::string>{"remote-A"});
    EXPECT_EQ(world.social->pendingSignIns.size(), 1u);
    // 1.0 s + 2.5 s is past the three-second wait. A wait that still fired would raise the counts
    // below to 2.
    Seconds(2.5);
    EXPECT_EQ(world.ads->Initializations(), 1);
    EXPECT_EQ(world.ads->Made(AdKind::Interstitial).size(), 1u);
    EXPECT_EQ(world.social->pendingSignIns.size(), 1u);
}

class SettingsNeverArriveTest : public ThirdPartyManagerTest, public ::testing::WithParamInterface<float> {};

// The runs of a test at time scale 1 and 0: the waits count real time.
std::string TimeScaleName(const ::testing::TestParamInfo<float>& info) {
    return info.param == 0.0f ? "Paused" : "Running";
}

TEST_P(SettingsNeverArriveTest, TheServicesStartAfterThreeSecondsOfRealTimeWithWhatTheSettingsHoldThen) {
    // At scale 0 game time stands still while Seconds() still moves the real clock by 1/60 s a
    // frame, so a wait counted in scaled time would never end here.
    Time::SetTimeScale(GetParam());
    world.remote->values = {{"banner-0", "held-X"}};
    // 174 frames, then 12 more: 2.9 s and 3.1 s bracket the three-second limit without resting on
    // the exact frame.
    Seconds(2.9);
    EXPECT_FALSE(ServicesStarted());
    Seconds(0.2);
    ASSERT_TRUE(ServicesStarted());
    EXPECT_EQ(world.ads->Units(AdKind::Banner), std::vector<std::string>{"held-X"});
    // Only a banner id was held, so the interstitial falls back to the definitions' id.
    EXPECT_EQ(world.ads->Units(AdKind::Interstitial), std::vector<std::string>{Admob().InterstitialBaseHash});
    // A late completion is ignored.
    SettingsArrive();
    EXPECT_EQ(world.ads->Initializations(), 1);
    EXPECT_EQ(world.social->pendingSignIns.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SettingsNeverArriveTest, ::testing::Values(1.0f, 0.0f), TimeScaleName);

TEST_F(ThirdPartyManagerTest, TheLaunchGateOpensOnceWhenBothSidesHaveReported) {
    manager->CheckInitialization();
    // Only one side has reported now, so the next check must leave the gate shut.
    ads->GiveUpWaiting();
    manager->CheckInitialization();
    EXPECT_EQ(heard.thirdPartiesLoaded, 0);
    EXPECT_FALSE(manager->ThirdPartiesLoaded());
    gameServices->GiveUpWaiting();
    manager->CheckInitialization();
    EXPECT_EQ(heard.thirdPartiesLoaded, 1);
    EXPECT_TRUE(manager->ThirdPartiesLoaded());
    manager->CheckInitialization();
    EXPECT_EQ(heard.thirdPartiesLoaded, 1);
}

class GiveUpTest : public ThirdPartyManagerTest, public ::testing::WithParamInterface<float> {};

TEST_P(GiveUpTest, ALaunchWhoseServicesNeverReportGoesOnTenSecondsAfterTheirStart) {
    Nuvra::Tests::LogCapture log;
    Time::SetTimeScale(GetParam());
    // No settings: the services start at 3 s; the sign-in and the ads never answer.
    Seconds(3.1);
    ASSERT_TRUE(ServicesStarted());
    // The services started at about 3 s, so the give-up is due near 13 s: 3.1 + 9.8 = 12.9 s is
    // just before it, and 0.3 s more is just after.
    Seconds(9.8);
    EXPECT_EQ(heard.thirdPartiesLoaded, 0);
    Seconds(0.3);
    EXPECT_EQ(heard.thirdPartiesLoaded, 1);
    EXPECT_TRUE(ads->IsInitializated());
    EXPECT_TRUE(gameServices->IsInitializated());
    EXPECT_TRUE(log.Has(LogType::Warning, "ads did not finish"));
    EXPECT_TRUE(log.Has(LogType::Warning, "sign-in"));
    // An answer after the give-up changes nothing more.
    world.social->AnswerSignIn(true);
    Frames(1);
    EXPECT_EQ(heard.thirdPartiesLoaded, 1);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, GiveUpTest, ::testing::Values(1.0f, 0.0f), TimeScaleName);

TEST_F(ThirdPartyManagerTest, AGateThatOpenedInTimeIsNotGivenUpOn) {
    Nuvra::Tests::LogCapture log;
    OpenTheLaunchGate();
    // Longer than the ten seconds allowed after the services' start, so a give-up still pending
    // would log its warning here.
    Seconds(11.0);
    EXPECT_EQ(heard.thirdPartiesLoaded, 1);
    EXPECT_EQ(log.Count(LogType::Warning), 0u);
}

TEST_F(ThirdPartyManagerTest, EveryThirdRunEndsWithAnInterstitialAndTheCountStartsAgain) {
    OpenTheLaunchGate();
    std::vector<bool> due;
    for (int run = 1; run <= 6; ++run) {
        PlayRun(true);
        due.push_back(manager->IsGameOverInterstitialLoaded());
        if (due.back()) {
            // Held so that the show count and the close refer to the same ad; a close asks for the
            // next one, which LastInterstitial() would then return.
            auto interstitial = LastInterstitial();
            GameManager::OnGameOverShowInterstitial.Raise();
            EXPECT_EQ(interstitial->Shows(), 1);
            interstitial->Close();
        }
    }
    EXPECT_EQ(due, (std::vector<bool>{false, false, true, false, false, true}));
    Frames(1);
    EXPECT_EQ(heard.interstitialClosed, 1 + 2);  // the start-up one and two game-over ones
}

TEST_F(ThirdPartyManagerTest, ADueRunWithoutALoadedInterstitialLeavesItToTheNextRunEnd) {
    OpenTheLaunchGate();
    PlayRun(false);
    PlayRun(false);
    PlayRun(false);
    EXPECT_FALSE(manager->IsGameOverInterstitialLoaded());
    // The fourth run is due only because the count was kept. Had it restarted after the third,
    // this would be run one of three and the check below would fail.
    PlayRun(true);
    EXPECT_TRUE(manager->IsGameOverInterstitialLoaded());
}

TEST_F(ThirdPartyManagerTest, TheBackKeyAsksBeforeQuittingAndOnlyYesQuits) {
    PressBack();
    EXPECT_EQ(world.dialog->labels, (std::vector<std::string>{"yes", "NO!", "close"}));
    ASSERT_EQ(world.dialog->messages, std::vector<std::string>{"Are you sure you want to exit the game?"});
    world.dialog->Answer(false);
    Frames(1);
    EXPECT_FALSE(Nuvra::Platform::Application::QuitRequested());
    // The declined dialog must not block a later one: the second press adds a second message.
    PressBack();
    EXPECT_EQ(world.dialog->messages.size(), 2u);
    world.dialog->Answer(true);
    EXPECT_TRUE(Nuvra::Platform::Application::QuitRequested());
}

TEST_F(ThirdPartyManagerTest, WithTheBackKeyHandedOverItAsksNothingUntilItIsHandedBack) {
    manager->SetHandlesBackKey(false);
    PressBack();
    EXPECT_TRUE(world.dialog->messages.empty());
    manager->SetHandlesBackKey(true);
    PressBack();
    // Exactly one message: the press made while the key was handed over was dropped, not saved up.
    EXPECT_EQ(world.dialog->messages.size(), 1u);
}

TEST_F(ThirdPartyManagerTest, ADialogAnswerAfterTheManagerIsGoneDoesNothing) {
    PressBack();
    GameObject::DestroyImmediate(servicesObject);
    // The dialog is still open while the manager goes. The frame lets the engine finish the
    // removal, so the answer arrives when no manager is left to receive it.
    Frames(1);
    world.dialog->Answer(true);
    EXPECT_FALSE(Nuvra::Platform::Application::QuitRequested());
}

class NoDialogTest : public ServicesFixture {
protected:
    // Stays on Android, so the dialog service is the only thing that differs from the other tests'
    // setup.
    NoDialogTest() : ServicesFixture(RuntimePlatform::Android, false) {}
};

TEST_F(NoDialogTest, WithoutADialogServiceTheBackKeyIsLoggedAndIgnored) {
    Nuvra::Tests::LogCapture log;
    Input::QueueKey(KeyCode::Escape, true);
    Frames(1);
    EXPECT_TRUE(log.Has(LogType::Log, "no dialog service"));
    EXPECT_FALSE(Nuvra::Platform::Application::QuitRequested());
}

}  // namespace
}  // namespace RolvexTest
