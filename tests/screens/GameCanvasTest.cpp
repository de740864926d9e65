// The game canvas: its screens, the main menu opened once the services are
// ready, the back key that closes the top screen or asks before quitting, and
// screens destroyed while they listen.

#include <gtest/gtest.h>

#include "platform/backend/simulated/ModalDialog.h"
#include "platform/backend/simulated/ServiceUi.h"
#include "screens/ScreensFixture.h"

namespace RolvexTest {
namespace {

using State = NuvraPanel::State;

// Passes false to the base fixture and leaves AddCanvas to each test, so a test can settle the
// state of the services before the canvas exists. The counter shows what a state check can't: a
// menu opened twice still reads Open.
class GameCanvasTest : public ScreensFixture {
protected:
    GameCanvasTest() : ScreensFixture(false) {
        // Subscribed before any test adds the canvas, so even an opening on the canvas's first
        // frame is counted.
        menu->OnOpen.Subscribe(Nuvra::Platform::Delegate<void()>::FromCallable([this] { ++menuOpenings; }));
    }
    int menuOpenings = 0;
};

TEST_F(GameCanvasTest, HandsOutEveryScreenItWasGiven) {
    AddCanvas();
    EXPECT_EQ(GameCanvas::Instance(), canvas);
    EXPECT_EQ(canvas->PanelGame(), game);
    EXPECT_EQ(canvas->PanelGameOver(), gameOver);
    EXPECT_EQ(canvas->PanelMainMenu(), menu);
    EXPECT_EQ(canvas->PanelSettings(), settings);
    EXPECT_EQ(canvas->PanelShop(), nullptr) << "until the shop exists";
    EXPECT_EQ(canvas->PanelRateUs(), rateUs);
    EXPECT_EQ(canvas->PanelAdsBlock(), adsBlock);
}

TEST_F(GameCanvasTest, ServicesReadyBeforeItStartsOpenTheMenuOnItsFirstFrame) {
    OpenTheLaunchGate();
    AddCanvas();
    // Adding the canvas runs no frame, so a menu opened during construction would fail here.
    EXPECT_EQ(menu->CurrentState(), State::Closed);
    Frames(1);
    EXPECT_EQ(menu->CurrentState(), State::Open);
    // Ten more frames would raise the count above 1 if the canvas opened the menu on each frame
    // that finds the services ready.
    Frames(10);
    EXPECT_EQ(menuOpenings, 1);
}

TEST_F(GameCanvasTest, OtherwiseEveryScreenStaysClosedUntilTheFrameTheServicesReportReady) {
    AddCanvas();
    Seconds(2.0);
    // The list type is spelled out because a bare braced list of pointers to different panel
    // classes has no common type to deduce.
    for (const NuvraPanel* panel : std::initializer_list<const NuvraPanel*>{menu, game, gameOver, settings, rateUs}) {
        EXPECT_EQ(panel->CurrentState(), State::Closed);
        EXPECT_FALSE(Shown(*panel));
    }
    // The launch answers arrive one by one: settings, a refused sign-in, then an interstitial
    // loaded and closed. None is acted on until a frame runs, so the menu is still closed after
    // the last of them.
    SettingsArrive();
    world.social->AnswerSignIn(false);
    LastInterstitial()->AnswerLoad();
    LastInterstitial()->Close();
    EXPECT_EQ(menu->CurrentState(), State::Closed);
    Frames(1);
    // Asserted first, so that the next line really compares the same single frame: the ready event
    // has been raised once and the menu is already open.
    ASSERT_EQ(heard.thirdPartiesLoaded, 1);
    EXPECT_EQ(menu->CurrentState(), State::Open) << "in the same frame";
    Frames(10);
    EXPECT_EQ(menuOpenings, 1);
}

TEST_F(GameCanvasTest, WithoutTheServicesObjectThereIsNothingToWaitForAndTheMenuOpensAtOnce) {
    GameObject::Destroy(servicesObject);
    // The destroyed services object goes during this frame. Without it the canvas could still find
    // the object and wait for it.
    Frames(1);
    AddCanvas();
    Frames(1);
    EXPECT_EQ(menu->CurrentState(), State::Open);
    PressBack();  // no one to ask: nothing happens
    EXPECT_FALSE(Application::QuitRequested());
}

class GameCanvasBackKeyTest : public ScreensFixture {
protected:
    // Every test here starts with only the main menu open, the state in which a back press has no
    // screen to close and so leads to the exit question.
    GameCanvasBackKeyTest() { ToMainMenu(); }
};

TEST_F(GameCanvasBackKeyTest, ClosesTheRateUsScreenThenTheSettingsThenAsksBeforeQuitting) {
    settings->Open();
    rateUs->Open();
    // Two screens are open over the menu and one press takes away exactly one, so the settings
    // must survive this press and fall to the next.
    PressBack();
    EXPECT_EQ(rateUs->CurrentState(), State::Closed);
    EXPECT_EQ(settings->CurrentState(), State::Open);
    PressBack();
    EXPECT_EQ(settings->CurrentState(), State::Closed);
    EXPECT_EQ(menu->CurrentState(), State::Open) << "the menu under the settings stays";
    EXPECT_TRUE(world.dialog->messages.empty()) << "a press that closed a screen asks nothing";

    PressBack();
    EXPECT_EQ(world.dialog->messages, std::vector<std::string>{"Are you sure you want to exit the game?"})
        << "one press, one question: the services no longer ask as well";
    world.dialog->Answer(true);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(GameCanvasBackKeyTest, TheExitDialogStaysOnThePressThatOpenedItAndTheNextClosesItForGood) {
    // A real drawn dialog takes the place of the scripted one, which only records messages. The
    // test keeps its own pointer to ask whether the dialog is showing.
    auto dialog = std::make_shared<Services::ModalDialog>();
    Services::OutsideWorld::Install({world.ads, world.social, world.remote, dialog, world.review});
    PressBack();
    ASSERT_TRUE(dialog->IsShowing());
    // Idle frames without a new press: a dialog that took the opening press as its own closing
    // press would vanish here.
    Frames(5);
    EXPECT_TRUE(dialog->IsShowing());
    PressBack();
    // Gives the canvas time to see the press that closed the dialog. If it took that press as its
    // own, the question would be back by the next check.
    Frames(3);
    EXPECT_FALSE(dialog->IsShowing()) << "closed, and not asked again by the same press";
    // Closing the question with the back key counts as a refusal, not as consent to quit.
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_EQ(menu->CurrentState(), State::Open);
    PressBack();
    EXPECT_TRUE(dialog->IsShowing()) << "a later press asks again";
    // Replaces the installed set, which holds this test's dialog, with an empty one so that
    // nothing asks through it afterwards.
    Services::OutsideWorld::Install({});
}

// The exit question as the phone draws it: the left button is the refusal, the right one quits.
TEST_F(GameCanvasBackKeyTest, TheDialogsLeftButtonGoesBackToTheGameAndItsRightButtonQuits) {
    auto dialog = std::make_shared<Services::ModalDialog>();
    Services::OutsideWorld::Install({world.ads, world.social, world.remote, dialog, world.review});
    // Taps where a finger would land: the middle of the button at the card's left, then at its right.
    auto tapButton = [this, &dialog](bool right) {
        using Nuvra::Platform::RectTransform;
        Nuvra::Platform::Transform* panel = dialog->Root()->GetTransform().Find("Panel");
        // An ASSERT returns from the lambda only, and needs it to return void. The test body goes
        // on after a failure here.
        ASSERT_NE(panel, nullptr);
        const RectTransform* chosen = nullptr;
        for (const char* name : {"Decide", "Cancel"}) {
            const auto* rect = panel->Find(name)->GetGameObject().GetComponent<RectTransform>();
            // Buttons are picked by position, not by name, so swapping their places on the card
            // fails the test. With left edges at 100 and 300, right takes the one at 300 and left
            // the one at 100, whichever name comes first.
            const bool further = chosen == nullptr || (right ? rect->ScreenRect().x > chosen->ScreenRect().x
                                                             : rect->ScreenRect().x < chosen->ScreenRect().x);
            if (further) chosen = rect;
        }
        const glm::vec2 at = chosen->ScreenRect().Center();
        for (auto kind : {PointerKind::Press, PointerKind::Release}) {
            // Screen rectangles and pointer events measure y from opposite edges, hence the flip:
            // on a screen 1000 high, a centre at y 200 is queued as 800.
            EventSystem::QueuePointer({kind, at.x, static_cast<float>(Nuvra::Platform::Screen::Height()) - at.y});
            // A frame after each event makes the press and the release land in separate frames, as
            // a real tap does.
            Frames(1);
        }
        Frames(2);
    };
    PressBack();
    ASSERT_TRUE(dialog->IsShowing());
    tapButton(false);
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_FALSE(Application::QuitRequested()) << "the left answer refuses";
    EXPECT_EQ(menu->CurrentState(), State::Open);

    PressBack();
    ASSERT_TRUE(dialog->IsShowing());
    tapButton(true);
    EXPECT_TRUE(Application::QuitRequested()) << "the right answer confirms";
    Services::OutsideWorld::Install({});
}

TEST_F(GameCanvasBackKeyTest, APressThatAServiceScreenTakesLeavesTheGamesScreensAlone) {
    settings->Open();
    GameObject* leaderboard = Services::ServiceUi::MakeCanvas("Leaderboard", Services::ServiceUi::OverlaySortOrder);
    // While this registered screen lives, the back press is its own and the canvas must leave the
    // settings open.
    Services::ServiceUi::RegisterScreen(*leaderboard);
    PressBack();
    EXPECT_EQ(settings->CurrentState(), State::Open) << "the press was the service screen's";
    EXPECT_TRUE(world.dialog->messages.empty());
    // Destroying the object is enough to give the key back to the game: the test makes no call to
    // unregister it.
    GameObject::Destroy(leaderboard);
    Frames(1);
    PressBack();
    EXPECT_EQ(settings->CurrentState(), State::Closed);
}

TEST_F(GameCanvasBackKeyTest, WithTheCanvasGoneTheServicesAskOnTheBackKeyAgain) {
    // Only one side may answer the back key. The manager stands aside while the canvas lives and
    // takes over once it is destroyed; if both answered, one press would ask twice.
    EXPECT_FALSE(manager->HandlesBackKey());
    GameObject::Destroy(root);
    Frames(1);
    EXPECT_TRUE(manager->HandlesBackKey());
    PressBack();
    EXPECT_EQ(world.dialog->messages.size(), 1u);
}

TEST_F(GameCanvasBackKeyTest, ScreensDestroyedWhileTheyListenLeaveNothingBehind) {
    // Baselines are taken on the menu, before the run and game-over screens subscribe, so they
    // count only the other listeners.
    const std::size_t endHandlers = GameManager::OnEndGame.Count();
    // Less the main menu's can-buy marker, which stops listening as the menu closes.
    const std::size_t gemsHandlers = SaveDataManager::OnGemsChange.Count() - 1;
    const std::size_t rewardHandlers = ThirdPartyManager::OnRewardedFinishedCallback.Count();
    Tap(*parts.menu.StartGame);
    gameOver->Open();  // shown alongside, so both screens hold their subscriptions
    // Proves the screens did subscribe. Otherwise the equal counts further down would hold without
    // anything having been removed.
    ASSERT_GT(SaveDataManager::OnGemsChange.Count(), gemsHandlers);

    GameObject::Destroy(&game->GetGameObject());
    GameObject::Destroy(&gameOver->GetGameObject());
    Frames(1);
    // The canvas must report a destroyed screen as null, not keep a pointer to it.
    EXPECT_EQ(canvas->PanelGame(), nullptr);
    EXPECT_EQ(canvas->PanelGameOver(), nullptr);
    EXPECT_EQ(GameManager::OnEndGame.Count(), endHandlers);
    EXPECT_EQ(SaveDataManager::OnGemsChange.Count(), gemsHandlers);
    EXPECT_EQ(ThirdPartyManager::OnRewardedFinishedCallback.Count(), rewardHandlers);

    // Raises the events the destroyed screens listened to, then ends the run with no game-over
    // screen to open. A handler left behind would run on a destroyed object.
    save->AddGems(1);
    ThirdPartyManager::OnRewardedFinishedCallback.Raise(true);
    GameManager::Instance()->EndGame();
    PressBack();
    Frames(2);
    // With both screens gone and the menu closed, the press finds nothing to close and asks once.
    EXPECT_EQ(world.dialog->messages.size(), 1u);
}

}  // namespace
}  // namespace RolvexTest
