// Fingers get small pointer ids from 1 while down, so presses and releases pair up.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/backend/desktop/FingerIds.h"

using namespace Nuvra::Platform::Desktop;

namespace {

TEST(FingerIdsTest, FingersTakeTheLowestFreeIdFromOneAndGiveItBackOnLift) {
    FingerIds ids;
    // System finger numbers can be large or negative; they serve as keys and have no bearing on
    // the id given.
    EXPECT_EQ(ids.Press(7000000001), 1);
    EXPECT_EQ(ids.Press(-42), 2);
    EXPECT_EQ(ids.Press(7000000001), 1) << "a finger that never lifted keeps its id";
    EXPECT_EQ(ids.Release(7000000001), 1);
    // Ids start at 1, so 0 can mean that the finger has none.
    EXPECT_EQ(ids.Release(7000000001), 0) << "a second lift is not followed";
    EXPECT_EQ(ids.Press(5), 1) << "the freed id is reused";
    EXPECT_EQ(ids.Held(-42), 2) << "a finger down moves under its id";
    EXPECT_EQ(ids.Release(-42), 2);
    EXPECT_EQ(ids.Held(-42), 0) << "a lifted finger's moves are not followed";
    EXPECT_EQ(ids.Held(99), 0);
    EXPECT_EQ(ids.Release(99), 0);
}

TEST(FingerIdsTest, FingersBeyondCapacityAreIgnoredUntilOneLifts) {
    FingerIds ids;
    // Finger n gets id n + 1, which uses up the ids 1 to Capacity.
    for (int finger = 0; finger < FingerIds::Capacity; ++finger) EXPECT_EQ(ids.Press(finger), finger + 1);
    EXPECT_EQ(ids.Press(100), 0);
    EXPECT_EQ(ids.Release(100), 0);
    // Finger 3 held id 4, now the only free one, so finger 100 gets it when pressed again.
    EXPECT_EQ(ids.Release(3), 4);
    EXPECT_EQ(ids.Press(100), 4);
}

}  // namespace
