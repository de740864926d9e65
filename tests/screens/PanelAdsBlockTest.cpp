// The ads-block overlay: opened and closed by the run's hand-off events, and
// closing itself once its opening animation has finished.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/ui/tween/TweenTestSupport.h"
#include "foundation/ui/tween/TweenerAnimator.h"
#include "gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/PanelAdsBlock.h"

using namespace Nuvra::Platform;
using namespace Nuvra::UI;
using Nuvra::Games::Rolvex::GameManager;
using Nuvra::Games::Rolvex::PanelAdsBlock;
using RolvexTest::Step;

namespace {

// Frames until the built overlay's opening pass has ended, and a few more.
const int OpeningFrames = static_cast<int>(std::ceil(PanelAdsBlock::OpenDuration / Step)) + 3;

// Drives a real overlay through the two static GameManager events, with time advanced in fixed
// steps by the tween fixture. Checks read the object's activity and its group alpha, since the
// overlay raises no open or close event of its own.
class PanelAdsBlockTest : public RolvexTest::TweenFixture {
protected:
    PanelAdsBlockTest() : panel(PanelAdsBlock::Create()) {}

    bool Shown() const { return panel->GetGameObject().ActiveInHierarchy(); }
    float Alpha() const { return panel->GetComponent<CanvasGroup>()->Alpha(); }

    // Not owned by the fixture: it lives as long as its game object. Two tests destroy that object
    // themselves and must not use the pointer afterwards.
    PanelAdsBlock* panel;
};

TEST_F(PanelAdsBlockTest, IsBuiltHiddenAsAFullScreenDimThatCatchesThePointer) {
    EXPECT_FALSE(Shown());
    EXPECT_EQ(panel->CurrentState(), NuvraPanel::State::Closed);
    const Image* dim = panel->GetComponent<Image>();
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->RaycastTarget());
    EXPECT_LT(dim->Color().w, 1.0f) << "a dim, not a wall";
}

TEST_F(PanelAdsBlockTest, OpensOnTheEventAndClosesItselfWhenItsOpeningHasFinished) {
    int opened = 0;
    int closed = 0;
    // Listens to both panel events only to show that neither is raised by an opening or a
    // self-close.
    panel->OnOpen.Subscribe(Delegate<void()>::FromCallable([&opened] { ++opened; }));
    panel->OnClose.Subscribe(Delegate<void()>::FromCallable([&closed] { ++closed; }));

    // The overlay is inactive at this point, so its subscriptions must hold while it is hidden.
    GameManager::OnAdsBlockOpen.Raise();
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "fades in from nothing";
    // The cast drops a part frame and the two extra frames make up for it: a quotient of 12.5
    // becomes 12, then 14, safely past the end of the fade.
    Frames(static_cast<int>(PanelAdsBlock::FadeInDuration / Step) + 2);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "faded in, and holding";
    EXPECT_TRUE(Shown());

    // Counted on top of the fade frames already run, so the opening has certainly ended.
    Frames(OpeningFrames);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(panel->CurrentState(), NuvraPanel::State::Closed);
    EXPECT_EQ(opened, 0) << "the overlay raises neither event";
    EXPECT_EQ(closed, 0);

    GameManager::OnAdsBlockOpen.Raise();
    EXPECT_TRUE(Shown()) << "opens again after closing itself";
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "and fades in again from nothing";
}

TEST_F(PanelAdsBlockTest, TheCloseEventHidesItAtOnceAndItsPendingSelfCloseIsDropped) {
    GameManager::OnAdsBlockOpen.Raise();
    // Leaves the opening under way, so that the close event meets a self-close still pending.
    Frames(30);
    GameManager::OnAdsBlockClose.Raise();
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "tweens back at their start values";

    // Opened again: past the time the first opening would have ended, it is still shown.
    GameManager::OnAdsBlockOpen.Raise();
    // This is 30 + OpeningFrames - 20, so OpeningFrames + 10 frames after the first opening, when
    // a leftover self-close would already have fired. The second opening is still about 17 frames
    // short of its own end; the 30 frames that follow carry it past.
    Frames(OpeningFrames - 20);
    EXPECT_TRUE(Shown());
    Frames(30);
    EXPECT_FALSE(Shown());

    GameManager::OnAdsBlockClose.Raise();  // already closed by itself: nothing changes
    EXPECT_FALSE(Shown());
}

// The dim says what comes: the whole seconds left until the interstitial, from each opening.
TEST_F(PanelAdsBlockTest, SaysTheAdIsComingAndCountsDownToItFromEachOpening) {
    // The overlay is still hidden here, so the search has to include inactive objects.
    const Text* words = panel->GetGameObject().GetComponentInChildren<Text>(true);
    ASSERT_NE(words, nullptr);
    EXPECT_FALSE(words->RaycastTarget()) << "it blocks as the dim does, no more";
    // The table below is written for three seconds. A changed delay stops the test here instead of
    // failing on each text.
    ASSERT_FLOAT_EQ(GameManager::InterstitialDelay, 3.0f) << "the counts below assume the shipped wait";
    // Rounded rather than cut, since a float quotient of 49.9999 would otherwise become 49.
    const int second = static_cast<int>(std::lround(1.0f / Step));
    struct Moment {
        int frames;  // since the opening
        const char* reads;
    };
    // Frames must ascend, because the loop runs only the difference between entries. With 50
    // frames to a second they are 0, 48, 51, 101 and 160, kept off the exact second where rounding
    // could decide. The last lies past the full wait and still reads 1, never 0.
    const Moment moments[] = {{0, "Ad in 3\u2026"},          {second - 2, "Ad in 3\u2026"},
                              {second + 1, "Ad in 2\u2026"},   {2 * second + 1, "Ad in 1\u2026"},
                              {3 * second + 10, "Ad in 1\u2026"}};
    // The second round shows that the count starts again at 3 instead of going on from where the
    // first stopped.
    for (int opening = 0; opening < 2; ++opening) {
        GameManager::OnAdsBlockOpen.Raise();
        int at = 0;
        for (const Moment& m : moments) {
            Frames(m.frames - at);
            at = m.frames;
            EXPECT_EQ(words->Content(), m.reads) << "opening " << opening << ", frame " << m.frames;
        }
        GameManager::OnAdsBlockClose.Raise();
        Frames(5);
    }
}

TEST_F(PanelAdsBlockTest, EachEventReachesOneOverlayHandlerHoweverOftenItOpens) {
    // Taken after the overlay was built, so both counts include its own handler; that is why
    // destroying it must lower each by exactly one.
    const std::size_t openHandlers = GameManager::OnAdsBlockOpen.Count();
    const std::size_t closeHandlers = GameManager::OnAdsBlockClose.Count();
    // Subscribing on each opening would add five handlers here, and one raise would then run the
    // overlay's code several times.
    for (int run = 0; run < 5; ++run) {
        GameManager::OnAdsBlockOpen.Raise();
        Frames(10);
        GameManager::OnAdsBlockClose.Raise();
    }
    EXPECT_EQ(GameManager::OnAdsBlockOpen.Count(), openHandlers);
    EXPECT_EQ(GameManager::OnAdsBlockClose.Count(), closeHandlers);

    GameObject::DestroyImmediate(&panel->GetGameObject());
    EXPECT_EQ(GameManager::OnAdsBlockOpen.Count(), openHandlers - 1) << "its subscriptions go with it";
    EXPECT_EQ(GameManager::OnAdsBlockClose.Count(), closeHandlers - 1);
}

TEST_F(PanelAdsBlockTest, DestroyedWhileItsAnimatorStillPlaysTheOpeningIsSafe) {
    // The overlay's animator is a designer's choice and may live elsewhere.
    GameObject* host = Build([](GameObject& object) {
        object.AddComponent<TweenerAnimator>();
        AddFade(*GameObject::Create("fade", &object.GetTransform()),
                {.tag = TweenerTags::PANEL_OPEN, .duration = 20 * Step});
    });
    // Removes the fixture's overlay first, so that only the borrowing one answers the event.
    GameObject::DestroyImmediate(&panel->GetGameObject());
    PanelAdsBlock* borrowing = PanelAdsBlock::Create();
    borrowing->SetTweenerAnimator(host->GetComponent<TweenerAnimator>());
    // The weak reference reads null once the overlay is destroyed, which the raw pointer could not
    // show.
    const WeakRef<PanelAdsBlock> alive(borrowing);

    GameManager::OnAdsBlockOpen.Raise();
    // Five of the twenty frames, so the overlay is destroyed while the fade is running and before
    // the group can report its end.
    Frames(5);
    GameObject::Destroy(&borrowing->GetGameObject());
    Frames(40);  // the group ends after the overlay is gone
    EXPECT_EQ(alive.Get(), nullptr);
    // The fade still reached its end value: losing the overlay neither stops the borrowed animator
    // nor makes it call into a destroyed object.
    EXPECT_FLOAT_EQ(AlphaOf(*host->GetComponentInChildren<TweenerCanvasGroupAlfa>()), 1.0f);
}

}  // namespace
