/*
 * Plays groups of fades through a TweenerAnimator and checks on which frame, and how often, a
 * group's finished action runs. The fixture gives each fade its own child, steps frames of 1/60 s
 * by hand, and reads progress from the canvas group alphas and a call counter. Durations fall
 * between frame boundaries, so 0.04, 0.09 and 0.19 s end on frames 3, 6 and 12 without hanging on
 * float rounding. A counter is bound by address, so it has to outlive any play that may still call
 * it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"
#include "foundation/ui/tween/TweenerAnimator.h"

using namespace Nuvra::Platform;
using namespace Nuvra::UI;
using RolvexTest::Fade;
using RolvexTest::FinishCounter;
using RolvexTest::Step;

namespace {

// Unwraps a group's entries into raw pointers, to compare them with what AddFade returned. A null
// list and an empty one both give an empty vector, so a test that cares about the difference has
// to check the list pointer itself.
std::vector<Tweener*> Members(const TweenerAnimator::TweenerList* list) {
    std::vector<Tweener*> members;
    if (list != nullptr) {
        for (const auto& entry : *list) members.push_back(entry.Get());
    }
    return members;
}

class TweenerAnimatorTest : public RolvexTest::TweenFixture {
protected:
    /// An animator over one child per fade, in order; the fades are returned in `tweens`.
    TweenerAnimator* Group(const std::vector<Fade>& fades) {
        // Some tests call Group once per case, so old entries must go to keep tweens[i] matched
        // with fades[i] of the newest group.
        tweens.clear();
        GameObject* root = Build([&](GameObject& object) {
            // The animator can be added before its children exist because the object stays
            // inactive until the recipe has finished.
            object.AddComponent<TweenerAnimator>();
            for (const Fade& fade : fades) {
                // Two fades on one object would write the same canvas group alpha and could not be
                // told apart, hence a child for each.
                GameObject* child = GameObject::Create("tween", &object.GetTransform());
                tweens.push_back(AddFade(*child, fade));
            }
        });
        return root->GetComponent<TweenerAnimator>();
    }

    std::vector<TweenerCanvasGroupAlfa*> tweens;
};

TEST_F(TweenerAnimatorTest, GroupsTheActiveTweensAtCreationInHierarchyOrder) {
    std::vector<Tweener*> expected;
    Tweener* open = nullptr;
    GameObject* inactive = nullptr;
    Tweener* disabled = nullptr;
    TweenerAnimator* animator = nullptr;
    Build([&](GameObject& root) {
        animator = root.AddComponent<TweenerAnimator>();
        expected.push_back(AddFade(root, {}));
        GameObject* a = GameObject::Create("a", &root.GetTransform());
        expected.push_back(AddFade(*a, {}));
        // Shares its object with a CUSTOM_1 fade, so the lists must be split by tag and not by
        // object.
        open = AddFade(*a, {.tag = TweenerTags::PANEL_OPEN});
        expected.push_back(AddFade(*GameObject::Create("a1", &a->GetTransform()), {}));
        inactive = GameObject::Create("inactive", &root.GetTransform());
        AddFade(*inactive, {});
        inactive->SetActive(false);
        // This child is active itself and is left out only because its parent is not.
        AddFade(*GameObject::Create("below inactive", &inactive->GetTransform()), {});
        GameObject* b = GameObject::Create("b", &root.GetTransform());
        disabled = AddFade(*b, {});
        disabled->SetEnabled(false);
        AddFade(*b, {.tag = TweenerTags::PLAY_ON_ENABLE});
        expected.push_back(AddFade(*GameObject::Create("b1", &b->GetTransform()), {}));
    });
    const std::vector<Tweener*> custom1 = Members(animator->GetTweenerList(TweenerTags::CUSTOM_1));
    EXPECT_EQ(custom1, expected) << "own object first, then depth first; no inactive or disabled tweens";
    EXPECT_EQ(Members(animator->GetTweenerList(TweenerTags::PANEL_OPEN)), std::vector<Tweener*>{open});
    // Null and empty differ: PLAY_ON_ENABLE has no list although b carries such a tween, while
    // CUSTOM_2 has a list with nothing in it.
    EXPECT_EQ(animator->GetTweenerList(TweenerTags::PLAY_ON_ENABLE), nullptr);
    ASSERT_NE(animator->GetTweenerList(TweenerTags::CUSTOM_2), nullptr);
    EXPECT_TRUE(animator->GetTweenerList(TweenerTags::CUSTOM_2)->empty());

    // Each of these three steps would add a member if the groups were collected again.
    inactive->SetActive(true);
    disabled->SetEnabled(true);
    AddFade(animator->GetGameObject(), {});
    EXPECT_EQ(Members(animator->GetTweenerList(TweenerTags::CUSTOM_1)), expected) << "the groups are never rebuilt";
}

TEST_F(TweenerAnimatorTest, GroupFinishesOnceWhenItsSlowestTweenEnds) {
    // Ends 3, 12 and 9 frames after Play.
    TweenerAnimator* animator =
        Group({{.duration = 0.04f}, {.duration = 0.19f}, {.delay = 0.04f, .duration = 0.09f}});
    FinishCounter finished;
    animator->Play(TweenerTags::CUSTOM_1, finished.Action());
    // The 0.19 s fade needs 11.4 steps, so after 11 frames it alone still holds the group open.
    Frames(11);
    EXPECT_EQ(finished.calls, 0);
    EXPECT_FLOAT_EQ(AlphaOf(*tweens[0]), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(*tweens[2]), 1.0f);
    Frames(1);
    EXPECT_EQ(finished.calls, 1);
    EXPECT_FLOAT_EQ(AlphaOf(*tweens[1]), 1.0f);
    // Runs on well past the end to catch a second call.
    Frames(30);
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(TweenerAnimatorTest, EmptyGroupFinishesInsidePlay) {
    TweenerAnimator* animator = Group({{.duration = 0.09f}});
    FinishCounter empty;
    // No tween exists here that could report an end on a later frame, so Play has to run the
    // action itself.
    animator->Play(TweenerTags::CUSTOM_2, empty.Action());
    EXPECT_EQ(empty.calls, 1);
    FinishCounter next;
    animator->Play(TweenerTags::CUSTOM_1, next.Action());
    Frames(6);
    EXPECT_EQ(next.calls, 1) << "the empty group left no count behind";
    EXPECT_EQ(empty.calls, 1);
}

TEST_F(TweenerAnimatorTest, GroupFinishesOnceWhenEveryTweenItStartedHasEnded) {
    // At frame 3 nothing, a Stop, an End or the same group played again. Frame 0
    // is inside Play; a 0.09 s pass ends 6 frames after it starts.
    enum class Then { Nothing, Stop, End, PlayAgain };
    struct Case {
        const char* name;
        std::vector<Fade> fades;
        Then then;
        int finishFrame;  // -1: never
        int inactive = -1;  // index of a tween whose object is inactive at Play
    };
    const Fade instant{.from = 0.2f, .to = 0.6f};
    const Fade timed{.duration = 0.09f, .from = 0.1f, .to = 0.9f};
    // In "first instant, rest timed" a tween ends before the others have started, which must not
    // finish the group at frame 0. In "play again" the restart comes before frame 3 is stepped, so
    // its six frames are 3 to 8.
    const Case cases[] = {
        {"all instant", {instant, instant, instant}, Then::Nothing, 0},
        {"first instant, rest timed", {instant, timed, timed}, Then::Nothing, 6},
        {"last instant", {timed, instant}, Then::Nothing, 6},
        {"all timed", {timed, {.delay = 0.04f, .duration = 0.04f}}, Then::Nothing, 6},
        {"stop mid-way", {instant, timed}, Then::Stop, -1},
        {"end mid-way", {instant, timed}, Then::End, -1},
        {"play again while playing", {instant, timed}, Then::PlayAgain, 8},
        {"an inactive object first", {timed, timed}, Then::Nothing, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenerAnimator* animator = Group(c.fades);
        // Deactivated after the group was collected, so the tween is still a member; the group
        // must finish on the other one at frame 6 without waiting for it.
        if (c.inactive >= 0) tweens[static_cast<std::size_t>(c.inactive)]->GetGameObject().SetActive(false);
        FinishCounter first;
        FinishCounter again;
        animator->Play(TweenerTags::CUSTOM_1, first.Action());
        int finishedAt = first.calls > 0 ? 0 : -1;
        for (int frame = 1; frame <= 30; ++frame) {
            if (frame == 3 && c.then == Then::Stop) animator->Stop();
            if (frame == 3 && c.then == Then::End) animator->End();
            if (frame == 3 && c.then == Then::PlayAgain) animator->Play(TweenerTags::CUSTOM_1, again.Action());
            Frames(1);
            // Adding both counters records the first finish whichever play's action ran; later
            // calls show up in the counts checked below.
            if (finishedAt < 0 && first.calls + again.calls > 0) finishedAt = frame;
        }
        EXPECT_EQ(finishedAt, c.finishFrame);
        if (c.then == Then::PlayAgain) {
            EXPECT_EQ(first.calls, 0) << "the earlier play's action was replaced";
            EXPECT_EQ(again.calls, 1);
        } else {
            EXPECT_EQ(first.calls, c.finishFrame < 0 ? 0 : 1);
        }
        for (std::size_t i = 0; i < c.fades.size(); ++i) {
            // Stop puts back even the instant tween, which had already reached 0.6, to its from
            // value of 0.2. The inactive member is expected at its from value of 0.1 although the
            // group has finished.
            const bool showsFrom = c.then == Then::Stop || static_cast<int>(i) == c.inactive;
            EXPECT_FLOAT_EQ(AlphaOf(*tweens[i]), showsFrom ? c.fades[i].from : c.fades[i].to) << "tween " << i;
        }
    }
}

TEST_F(TweenerAnimatorTest, PlayWithoutStopKeepsCountingTheEarlierGroup) {
    TweenerAnimator* animator =
        Group({{.tag = TweenerTags::CUSTOM_1, .duration = 0.09f}, {.tag = TweenerTags::CUSTOM_2, .duration = 0.19f}});
    FinishCounter finished;
    animator->Play(TweenerTags::CUSTOM_2, finished.Action());
    animator->Play(TweenerTags::CUSTOM_1, finished.Action());
    // The CUSTOM_1 fade is over at frame 6, but the CUSTOM_2 fade started earlier runs until frame
    // 12.
    Frames(11);
    EXPECT_EQ(finished.calls, 0) << "the earlier group's tween still counts";
    Frames(1);
    EXPECT_EQ(finished.calls, 1);
}

TEST_F(TweenerAnimatorTest, StopReachesEveryGroupPlayedSinceIdle) {
    TweenerAnimator* animator =
        Group({{.tag = TweenerTags::CUSTOM_1, .duration = 0.09f}, {.tag = TweenerTags::CUSTOM_2, .duration = 0.19f}});
    FinishCounter finished;
    animator->Play(TweenerTags::CUSTOM_2, finished.Action());
    animator->Play(TweenerTags::CUSTOM_1, finished.Action());
    Frames(3);
    // Both fades are mid-way here, and Stop must not be limited to CUSTOM_1, the group played
    // last.
    animator->Stop();
    Frames(30);
    EXPECT_FLOAT_EQ(AlphaOf(*tweens[0]), 0.0f);
    EXPECT_FLOAT_EQ(AlphaOf(*tweens[1]), 0.0f) << "the earlier group was stopped too";
    EXPECT_EQ(finished.calls, 0);
}

TEST_F(TweenerAnimatorTest, StopAndEndOnAPlayingGroupShowItsEndsAndNeverFinish) {
    struct Case {
        void (TweenerAnimator::*operation)();
        bool showsTo;
    };
    // The fades run in both directions and from different values, so mixing up from and to would
    // show.
    const std::vector<Fade> fades = {{.duration = 0.19f, .from = 0.0f, .to = 1.0f},
                                     {.delay = 0.04f, .duration = 0.09f, .from = 0.5f, .to = 0.2f},
                                     {.duration = 0.09f, .from = 1.0f, .to = 0.0f}};
    for (const Case& c : {Case{&TweenerAnimator::Stop, false}, Case{&TweenerAnimator::End, true}}) {
        TweenerAnimator* animator = Group(fades);
        FinishCounter finished;
        animator->Play(TweenerTags::CUSTOM_1, finished.Action());
        Frames(3);
        (animator->*c.operation)();
        Frames(30);
        for (std::size_t i = 0; i < fades.size(); ++i) {
            EXPECT_FLOAT_EQ(AlphaOf(*tweens[i]), c.showsTo ? fades[i].to : fades[i].from) << "tween " << i;
        }
        EXPECT_EQ(finished.calls, 0);

        // The first play was cut short with tweens unfinished. A count left over from it would
        // keep this one from finishing at frame 12, when its 0.19 s fade ends.
        FinishCounter again;
        animator->Play(TweenerTags::CUSTOM_1, again.Action());
        Frames(11);
        EXPECT_EQ(again.calls, 0);
        Frames(1);
        EXPECT_EQ(again.calls, 1) << "the count started again from 0";
        EXPECT_EQ(finished.calls, 0);
    }
}

TEST_F(TweenerAnimatorTest, ResetMidPlayShowsTheFromValuesForOneFrameAndPlayGoesOn) {
    TweenerAnimator* animator = Group({{.duration = 0.19f}, {.duration = 0.19f, .from = 0.4f, .to = 0.2f}});
    FinishCounter finished;
    animator->Play(TweenerTags::CUSTOM_1, finished.Action());
    Frames(3);
    animator->Reset(TweenerTags::CUSTOM_1);
    EXPECT_FLOAT_EQ(AlphaOf(*tweens[0]), 0.0f);
    EXPECT_FLOAT_EQ(AlphaOf(*tweens[1]), 0.4f);
    Frames(1);
    // Four steps have passed since Play, so progress is about 0.351 and the alphas are about 0.351
    // and 0.330. Had Reset also restarted the time, progress would be only one step, about 0.088.
    const float progress = 4 * Step / 0.19f;
    EXPECT_NEAR(AlphaOf(*tweens[0]), progress, 1e-5f) << "not restarted";
    EXPECT_NEAR(AlphaOf(*tweens[1]), 0.4f - 0.2f * progress, 1e-5f);
    // 3 + 1 + 8 frames make the 12 that a 0.19 s fade takes.
    Frames(8);
    EXPECT_EQ(finished.calls, 1) << "ends when it would have without the reset";
}

TEST_F(TweenerAnimatorTest, LoopingGroupNeverCompletes) {
    TweenerAnimator* animator = Group({{.duration = 0.04f}, {.duration = 0.09f, .loop = true}});
    FinishCounter finished;
    animator->Play(TweenerTags::CUSTOM_1, finished.Action());
    // In these 10 s the 0.04 s fade ends at frame 3, but the looping one keeps the group open.
    Frames(600);
    EXPECT_EQ(finished.calls, 0);
}

}  // namespace
