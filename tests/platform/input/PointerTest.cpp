/*
 * Feeds a PointerQueue by hand and checks what each frame gets to see. Push() adds to a waiting
 * list, BeginFrame() makes that list the current one and drops the previous, and Events() reads
 * the current one. The tests also fix how consecutive moves are merged and that Clear() empties
 * both lists.
 */
#include <gtest/gtest.h>

#include "platform/input/Pointer.h"

using namespace Nuvra::Platform;

namespace {

// Leaves pointerId out of the comparison, so a test that depends on it has to check it separately.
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
    ASSERT_EQ(queue.Events().size(), 2u);
    ExpectEvent(queue.Events()[0], PointerKind::Press, 10.0f, 20.0f);
    ExpectEvent(queue.Events()[1], PointerKind::Release, 12.0f, 21.0f);
    EXPECT_EQ(queue.PendingCount(), 0u);

    // Pushed during a frame: the current frame's list stays as it was.
    queue.Push({PointerKind::Press, 1.0f, 2.0f});
    // The new press is waiting; it replaces these two events only at the next BeginFrame().
    EXPECT_EQ(queue.Events().size(), 2u);

    queue.BeginFrame();
    ASSERT_EQ(queue.Events().size(), 1u);
    ExpectEvent(queue.Events()[0], PointerKind::Press, 1.0f, 2.0f);

    queue.BeginFrame();
    EXPECT_TRUE(queue.Events().empty()) << "an event is delivered once";
}

TEST(PointerQueueTest, AMoveReplacesTheMoveOfTheSamePointerJustBeforeIt) {
    PointerQueue queue;
    // Eight events go in and six come out: pointer 1's move to 3 replaces its move to 2, and its
    // move to 5 replaces the one to 4. The move to 4 does not replace the one to 3, because
    // pointer 2's move lies between them.
    queue.Push({PointerKind::Press, 1.0f, 1.0f, 1});
    queue.Push({PointerKind::Move, 2.0f, 2.0f, 1});
    queue.Push({PointerKind::Move, 3.0f, 3.0f, 1});
    queue.Push({PointerKind::Move, 9.0f, 9.0f, 2});
    queue.Push({PointerKind::Move, 4.0f, 4.0f, 1});
    queue.Push({PointerKind::Move, 5.0f, 5.0f, 1});
    queue.Push({PointerKind::Release, 6.0f, 6.0f, 1});
    // The event just before this move is a release, so there is nothing to replace and the move is
    // added.
    queue.Push({PointerKind::Move, 7.0f, 7.0f, 1});
    queue.BeginFrame();
    const std::vector<PointerEvent>& events = queue.Events();
    ASSERT_EQ(events.size(), 6u);
    ExpectEvent(events[0], PointerKind::Press, 1.0f, 1.0f);
    ExpectEvent(events[1], PointerKind::Move, 3.0f, 3.0f);
    ExpectEvent(events[2], PointerKind::Move, 9.0f, 9.0f);
    EXPECT_EQ(events[2].pointerId, 2) << "another pointer's move keeps its place";
    ExpectEvent(events[3], PointerKind::Move, 5.0f, 5.0f);
    ExpectEvent(events[4], PointerKind::Release, 6.0f, 6.0f);  // a move never swallows a press or release
    ExpectEvent(events[5], PointerKind::Move, 7.0f, 7.0f);
}

TEST(PointerQueueTest, ClearDropsDeliveredAndWaitingEvents) {
    PointerQueue queue;
    queue.Push({PointerKind::Press, 1.0f, 1.0f});
    queue.BeginFrame();
    // At this point the press is delivered and the release is waiting, so Clear() has something to
    // drop on both sides.
    queue.Push({PointerKind::Release, 2.0f, 2.0f});
    queue.Clear();
    EXPECT_TRUE(queue.Events().empty());
    // A waiting event that survived Clear() would only show up after another frame begins.
    queue.BeginFrame();
    EXPECT_TRUE(queue.Events().empty());
}

}  // namespace
