/*
 * Checks frame by frame how a tween goes through its delay, its pass, its loops and its end. The
 * tests build a fade, play it and step frames of 1/60 s, then read the canvas group's alpha and
 * the number of finished calls. Play shows the first value itself, and each later frame adds one
 * step to the timer, so expected values follow from counting frames. The last tests cover
 * restarts, enabling and the time scale.
 */
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "platform/core/Time.h"

using namespace Nuvra::Platform;
using namespace Nuvra::UI;
using RolvexTest::Fade;
using RolvexTest::FinishCounter;
using RolvexTest::Step;

namespace {

class TweenerPlayTest : public RolvexTest::TweenFixture {
protected:
    /// A fade on an object of its own; `active` false leaves the object inactive.
    TweenerCanvasGroupAlfa* Single(const Fade& fade, bool active = true) {
        GameObject* object = Build([&](GameObject& root) {
            AddFade(root, fade);
            // Runs inside the recipe, before the object is first activated, so passing false gives
            // an object that has never been active.
            root.SetActive(active);
        });
        return object->GetComponent<TweenerCanvasGroupAlfa>();
    }
};

TEST_F(TweenerPlayTest, PlayOnAnInactiveObjectFinishesAtOnceShowingTheFromValue) {
    TweenerCanvasGroupAlfa* deactivated = Single({.duration = 0.5f, .from = 0.25f});
    deactivated->GetGameObject().SetActive(false);
    TweenerCanvasGroupAlfa* neverActive = Single({.duration = 0.5f, .from = 0.25f}, false);
    for (TweenerCanvasGroupAlfa* tweener : {deactivated, neverActive}) {
        FinishCounter finished;
        tweener->Play(finished.Action());
        EXPECT_EQ(finished.calls, 1);
        EXPECT_FLOAT_EQ(AlphaOf(*tweener), 0.25f);
        // Forty frames are about 0.67 s, longer than the 0.5 s duration, so a pass that had
        // started would have moved the alpha and finished again.
        Frames(40);
        EXPECT_EQ(finished.calls, 1);
        EXPECT_FLOAT_EQ(AlphaOf(*tweener), 0.25f) << "nothing plays";
    }
}

TEST_F(TweenerPlayTest, WithoutDelayTheFirstCurveValueShowsInsidePlay) {
    TweenerCanvasGroupAlfa* tweener =
        Single({.duration = 0.5f, .curve = AnimationCurve::Linear(0.0f, 0.25f, 1.0f, 1.0f)});
    tweener->Play();
    EXPECT_FLOAT_EQ(AlphaOf(*tweener), 0.25f);
}

TEST_F(TweenerPlayTest, DelayOvershootCarriesIntoThePassWhichStartsInTheSameFrame) {
    // Delay 0.04 s at 1/60 s: three steps reach 0.05 s, so the pass starts in
    // the third frame after Play with 0.01 s already gone.
    TweenerCanvasGroupAlfa* tweener = Single({.delay = 0.04f, .duration = 1.0f});
    // Neither end of the fade, so the zero read after Play must have been written by Play.
    tweener->GetComponent<CanvasGroup>()->SetAlpha(0.5f);
    tweener->Play();
    EXPECT_FLOAT_EQ(AlphaOf(*tweener), 0.0f) << "the delay shows the from-value";
    Frames(2);
    EXPECT_FLOAT_EQ(AlphaOf(*tweener), 0.0f);
    Frames(1);
    // Three steps make 0.05 s, of which the delay takes 0.04 s. The remaining 0.01 s of a 1 s pass
    // gives an alpha of 0.01.
    EXPECT_NEAR(AlphaOf(*tweener), 3 * Step - 0.04f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(AlphaOf(*tweener), 4 * Step - 0.04f, 1e-5f);
}

TEST_F(TweenerPlayTest, PassEndsOnTheExactToValueWhereverTheCurveEnds) {
    // One curve ends above 1 and one below, so an end value taken from the curve would be wrong in
    // either case.
    for (float curveEnd : {1.3f, 0.7f}) {
        const AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, curveEnd);
        // 0.09 s shows progress 0 to 5/60 / 0.09 in six frames, then ends.
        TweenerCanvasGroupAlfa* tweener = Single({.duration = 0.09f, .curve = curve});
        FinishCounter finished;
        tweener->Play(finished.Action());
        Frames(5);
        // Five steps of 0.09 s are a progress of about 0.926. The curve ending at 1.3 gives about
        // 1.204 there, so values above the to-value are shown during the pass.
        EXPECT_NEAR(AlphaOf(*tweener), curve.Evaluate(5 * Step / 0.09f), 1e-5f) << curveEnd;
        EXPECT_EQ(finished.calls, 0);
        Frames(1);
        // Compared exactly: the last frame sets the to-value itself instead of evaluating the
        // curve.
        EXPECT_EQ(AlphaOf(*tweener), 1.0f) << curveEnd;
        EXPECT_EQ(finished.calls, 1);
    }
}

TEST_F(TweenerPlayTest, ZeroDurationJumpsToTheToValueOnceTheDelayHasPassed) {
    struct Case {
        float delay;
        int framesToEnd;  // after Play; 0 means inside Play
    };
    // Two steps reach only 0.033 s of the 0.04 s delay and the third passes it, hence three
    // frames.
    for (const Case& c : {Case{0.0f, 0}, Case{0.04f, 3}}) {
        TweenerCanvasGroupAlfa* tweener = Single({.delay = c.delay, .duration = 0.0f});
        FinishCounter finished;
        tweener->Play(finished.Action());
        for (int frame = 0; frame < c.framesToEnd; ++frame) {
            EXPECT_EQ(AlphaOf(*tweener), 0.0f) << "delay " << c.delay << ", frame " << frame;
            EXPECT_EQ(finished.calls, 0);
            Frames(1);
        }
        EXPECT_EQ(AlphaOf(*tweener), 1.0f) << "delay " << c.delay;
        EXPECT_EQ(finished.calls, 1);
    }
}

TEST_F(TweenerPlayTest, LoopCarriesItsTimerWithoutRepeatingTheDelayAndNeverFinishes) {
    TweenerCanvasGroupAlfa* tweener = Single({.delay = 0.04f, .duration = 0.09f, .loop = true});
    FinishCounter finished;
    tweener->Play(finished.Action());
    Frames(3);
    float timer = 3 * Step - 0.04f;
    EXPECT_NEAR(AlphaOf(*tweener), timer / 0.09f, 1e-4f) << "first pass";
    Frames(5);
    // The first pass leaves 0.01 s; five steps add 0.083 s and the wrap takes off 0.09 s, leaving
    // about 0.003 s, an alpha near 0.037. A repeated delay would show 0 here.
    timer = timer + 5 * Step - 0.09f;
    EXPECT_NEAR(AlphaOf(*tweener), timer / 0.09f, 1e-4f) << "second pass, started with the first one's overshoot";
    Frames(600);
    EXPECT_EQ(finished.calls, 0);
    EXPECT_LT(AlphaOf(*tweener), 1.0f);
}

TEST_F(TweenerPlayTest, StopAndEndShowTheirEndAndDropTheFinishedAction) {
    struct Case {
        void (Tweener::*operation)();
        float shown;
    };
    // Stop returns to the from-value and End jumps to the to-value. Neither counts as finishing,
    // so the action must stay silent in both cases.
    for (const Case& c : {Case{&Tweener::Stop, 0.2f}, Case{&Tweener::End, 0.8f}}) {
        TweenerCanvasGroupAlfa* tweener = Single({.duration = 0.09f, .from = 0.2f, .to = 0.8f});
        FinishCounter finished;
        tweener->Play(finished.Action());
        Frames(2);
        (tweener->*c.operation)();
        EXPECT_FLOAT_EQ(AlphaOf(*tweener), c.shown);
        Frames(30);
        EXPECT_FLOAT_EQ(AlphaOf(*tweener), c.shown) << "the play task is gone";
        EXPECT_EQ(finished.calls, 0);
    }
}

TEST_F(TweenerPlayTest, PlayAgainRestartsFromTheFromValueAndDropsTheEarlierAction) {
    TweenerCanvasGroupAlfa* tweener = Single({.duration = 0.09f});
    FinishCounter first;
    FinishCounter second;
    tweener->Play(first.Action());
    Frames(3);
    tweener->Play(second.Action());
    EXPECT_FLOAT_EQ(AlphaOf(*tweener), 0.0f);
    // Three frames had already gone by. Had the timer run on, these five would pass the six that a
    // 0.09 s pass takes.
    Frames(5);
    EXPECT_EQ(second.calls, 0) << "the second play runs its full six frames";
    Frames(1);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
}

// Restarts a tween from its own finished action, once.
struct Replayer {
    TweenerCanvasGroupAlfa* tweener = nullptr;
    int calls = 0;
    void OnFinished() {
        if (++calls > 1) return;
        // With the duration left at zero, the next Play would finish inside itself and call back
        // at once, leaving nothing to stop.
        tweener->SetDuration(0.5f);
        tweener->Play(TweenerFinishedAction::Bind<&Replayer::OnFinished>(this));
    }
};

TEST_F(TweenerPlayTest, PlayStartedFromTheFinishedActionCanStillBeStopped) {
    Replayer replayer;
    replayer.tweener = Single({.duration = 0.0f});
    // Without delay or duration the action runs inside this Play, so the replay starts before the
    // outer call has returned. What the outer call does afterwards must not lose track of the
    // replay, or Stop could not reach it.
    replayer.tweener->Play(TweenerFinishedAction::Bind<&Replayer::OnFinished>(&replayer));
    EXPECT_EQ(replayer.calls, 1);
    Frames(2);
    replayer.tweener->Stop();
    // One second, twice the replay's duration, so a replay still running would have raised the
    // count to 2.
    Frames(60);
    EXPECT_EQ(replayer.calls, 1) << "the replay was stopped";
    EXPECT_FLOAT_EQ(AlphaOf(*replayer.tweener), 0.0f);
}

TEST_F(TweenerPlayTest, PlayOnEnableTweenPlaysEachTimeItIsEnabled) {
    TweenerCanvasGroupAlfa* own = Single({.tag = TweenerTags::PLAY_ON_ENABLE, .duration = 0.09f});
    TweenerCanvasGroupAlfa* grouped =
        Single({.tag = TweenerTags::CUSTOM_ENTER, .duration = 0.09f, .from = 0.5f, .to = 0.6f});
    GameObject& object = own->GetGameObject();
    const auto expectReplayed = [&](const char* how) {
        EXPECT_FLOAT_EQ(AlphaOf(*own), 0.0f) << how;
        // Six frames complete a 0.09 s pass. No Play is called in this test, so enabling alone
        // must have started it.
        Frames(6);
        EXPECT_FLOAT_EQ(AlphaOf(*own), 1.0f) << how;
    };
    expectReplayed("built active");
    object.SetActive(false);
    object.SetActive(true);
    expectReplayed("object activated again");
    own->SetEnabled(false);
    own->SetEnabled(true);
    expectReplayed("component enabled again");
    EXPECT_FLOAT_EQ(AlphaOf(*grouped), 1.0f) << "other tags wait for a Play: the group's alpha is untouched";
}

// A screen's tweens run on unscaled time, so they open and close over a paused game whose
// time scale is 0; a scene's tweens stand still with it.
TEST_F(TweenerPlayTest, UnscaledTweensPlayWhileTheTimeScaleIsZeroAndScaledOnesWait) {
    TweenerCanvasGroupAlfa* screen = Single({.duration = 0.1f});
    screen->SetUnscaledTime(true);
    TweenerCanvasGroupAlfa* scene = Single({.duration = 0.1f});
    Time::SetTimeScale(0.0f);
    Frames(1);  // the scale applies from the next frame
    screen->Play();
    scene->Play();
    Frames(3);
    // Three steps of a 0.1 s fade are half of it, although the time scale is 0.
    EXPECT_NEAR(AlphaOf(*screen), 3 * Step / 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(AlphaOf(*scene), 0.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(AlphaOf(*screen), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(*scene), 0.0f) << "a scene tween waits for time to run again";
    Time::SetTimeScale(1.0f);
    // Ten frames are about 0.167 s, enough for the 0.1 s fade even though the restored scale
    // applies only from the next frame.
    Frames(10);
    EXPECT_FLOAT_EQ(AlphaOf(*scene), 1.0f);
}

}  // namespace
