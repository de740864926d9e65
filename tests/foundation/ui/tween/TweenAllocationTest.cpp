// Counts heap allocations in this test program, to show that playing a group
// again (as obstacles do at every crash) and stepping it allocate nothing.

#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "support/AllocationCounter.h"
#include "foundation/ui/tween/TweenerAnimator.h"

namespace {

using namespace Nuvra::Platform;
using namespace Nuvra::UI;
using RolvexTest::FinishCounter;

class TweenAllocationTest : public RolvexTest::TweenFixture {};

TEST_F(TweenAllocationTest, ReplayingAGroupAllocatesNothing) {
    TweenerAnimator* animator = nullptr;
    Build([&](GameObject& root) {
        animator = root.AddComponent<TweenerAnimator>();
        AddFade(root, {.duration = 0.09f});
        AddFade(*GameObject::Create("child", &root.GetTransform()), {.delay = 0.04f, .duration = 0.09f});
    });
    FinishCounter finished;
    animator->Play(TweenerTags::CUSTOM_1, finished.Action());  // warms the task pool
    Frames(10);
    ASSERT_EQ(finished.calls, 1);

    const RolvexTest::AllocationCounter counter;
    animator->Stop();
    animator->Play(TweenerTags::CUSTOM_1, finished.Action());
    Frames(10);
    animator->Reset(TweenerTags::CUSTOM_1);
    const long allocations = counter.Count();
    EXPECT_EQ(finished.calls, 2);
    EXPECT_EQ(allocations, 0);
}

}  // namespace
