/*
 * Pushes events into a PointerQueue and steps frames to pin its two-stage hand-over: Push adds to
 * a waiting list, and BeginFrame replaces the visible list with whatever was waiting. An event is
 * therefore visible for exactly one frame, and Clear has to empty both stages.
 */
#include <gtest/gtest.h>

#include "platform/input/Pointer.h"

using namespace Nuvra::Platform;

namespace {

void ExpectEvent(const PointerEvent& actual, PointerKind kind, float x, float y) {
    EXPECT_EQ(actual.kind, kind);
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}

TEST(PointerQueueTest, EventsShowFromTheNextFrameInOrderForOneFrame) {
    PointerQueue queue;
    queue.Push({PointerKind::Press, 10.0f, 20.0f});
    queue.Push({PointerKind::Release, 12.0f, 21.0f});
    EXPECT_TRUE(queue.Events().empty()) << "pushed events wait for the frame";
    EXPECT_EQ(queue.PendingCount(), 2u);

    queue.BeginFrame();
    // Fatal on a wrong size, because the indexing below would read past the end of a shorter list.
    ASSERT_EQ(queue.Events().size(), 2u);
    ExpectEvent(queue.Events()[0], PointerKind::Press, 10.0f, 20.0f);
    ExpectEvent(queue.Events()[1], PointerKind::Release, 12.0f, 21.0f);
    EXPECT_EQ(queue.PendingCount(), 0u);

    // Pushed during a frame: the current frame's list stays as it was.
    queue.Push({PointerKind::Press, 1.0f, 2.0f});
    EXPECT_EQ(queue.Events().size(), 2u);

    queue.BeginFrame();
    ASSERT_EQ(queue.Events().size(), 1u);
    ExpectEvent(queue.Events()[0], PointerKind::Press, 1.0f, 2.0f);

    queue.BeginFrame();
    EXPECT_TRUE(queue.Events().empty()) << "an event is delivered once";
}

TEST(PointerQueueTest, ClearDropsDeliveredAndWaitingEvents) {
    PointerQueue queue;
    queue.Push({PointerKind::Press, 1.0f, 1.0f});
    queue.BeginFrame();
    queue.Push({PointerKind::Release, 2.0f, 2.0f});
    queue.Clear();
    EXPECT_TRUE(queue.Events().empty());
    // Starting a frame after Clear is what tests the waiting stage: a Release left there would
    // surface now.
    queue.BeginFrame();
    EXPECT_TRUE(queue.Events().empty());
}

}  // namespace
