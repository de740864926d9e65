/*
 * Drives coroutines on a game object through the engine's task list and checks when they run, wait
 * and end. A test hands one of the `Runner` coroutines to `StartCoroutine`, steps the engine with
 * the fixture's `Frames`, and compares `log`, whose entries mostly carry the frame number at which
 * they were written. `Engine().Tasks().Count()` shows separately whether a task is really gone or
 * has merely fallen silent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;

namespace {

class Runner : public Behaviour {
public:
    std::vector<std::string> log;

    // With `steps` at 0 the loop is skipped and the coroutine finishes without ever suspending, so
    // it ends inside `StartCoroutine`.
    Coroutine Frames(int steps) {
        for (int i = 0; i < steps; ++i) {
            log.push_back("step" + std::to_string(i) + "@" + std::to_string(Time::FrameCount()));
            co_await NextFrame{};
        }
        log.push_back("done@" + std::to_string(Time::FrameCount()));
    }
    Coroutine Wait(double seconds) {
        log.push_back("begin@" + std::to_string(Time::FrameCount()));
        co_await WaitForSeconds{seconds};
        log.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    Coroutine WaitReal(double seconds) {
        co_await WaitForSecondsRealtime{seconds};
        log.push_back("real@" + std::to_string(Time::FrameCount()));
    }
    Coroutine WaitFor(AsyncOperationPtr op) {
        co_await op;
        log.push_back("op@" + std::to_string(Time::FrameCount()));
    }
    Coroutine StopsItself() {
        log.push_back("before");
        // The stop comes from inside the running body, which cannot be destroyed until it
        // suspends. The `co_await` below is that point, so the last line must never be logged.
        StopAllCoroutines();
        co_await NextFrame{};
        log.push_back("after stop");
    }
    Coroutine Throws() {
        // Suspending first moves the throw out of `StartCoroutine` and into a later frame's
        // resume.
        co_await NextFrame{};
        throw std::runtime_error("task failed");
    }
};

class CoroutineTest : public RolvexTest::HeadlessFixture {
protected:
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
    using Log = std::vector<std::string>;
};

TEST_F(CoroutineTest, FirstStepRunsInsideStartThenOncePerFrame) {
    runner->StartCoroutine(runner->Frames(2));
    EXPECT_EQ(runner->log, (Log{"step0@0"}));
    Frames(1);
    EXPECT_EQ(runner->log, (Log{"step0@0", "step1@1"}));
    Frames(1);
    EXPECT_EQ(runner->log, (Log{"step0@0", "step1@1", "done@2"}));
    EXPECT_EQ(Engine().Tasks().Count(), 0u);
}

TEST_F(CoroutineTest, WaitForSecondsCountsFrameTimeExactly) {
    // Half a second at 1/60 s is exactly 30 frames, despite summed rounding.
    runner->StartCoroutine(runner->Wait(0.5));
    Frames(29);
    EXPECT_EQ(runner->log, (Log{"begin@0"}));
    Frames(1);
    EXPECT_EQ(runner->log, (Log{"begin@0", "end@30"}));
}

TEST_F(CoroutineTest, TimeScaleStretchesFrameTimeWaits) {
    // At half scale each 1/60 s frame adds 1/120 s, so half a second takes 60 frames instead of
    // 30.
    Time::SetTimeScale(0.5f);
    runner->StartCoroutine(runner->Wait(0.5));
    Frames(59);
    EXPECT_EQ(runner->log.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner->log.back(), "end@60");
}

TEST_F(CoroutineTest, RealtimeWaitFollowsTheRealClock) {
    runner->StartCoroutine(runner->WaitReal(3.0));
    // 500 frames are over 8 s of frame time, well past the 3 s asked for, while `realClock_` has
    // not moved.
    Frames(500);
    EXPECT_TRUE(runner->log.empty()) << "frame time does not count";
    realClock_ = 3.0;
    Frames(1);
    EXPECT_EQ(runner->log, (Log{"real@501"}));
}

TEST_F(CoroutineTest, AsyncOperationWakesTheTaskTheFrameAfterCompletion) {
    auto op = std::make_shared<AsyncOperation>();
    runner->StartCoroutine(runner->WaitFor(op));
    Frames(3);
    EXPECT_TRUE(runner->log.empty());
    // Completed between frames 3 and 4, so the waiting task is resumed in frame 4.
    op->Complete();
    Frames(1);
    EXPECT_EQ(runner->log, (Log{"op@4"}));
}

TEST_F(CoroutineTest, StopDestroysOneTaskAtOnce) {
    CoroutineHandle first = runner->StartCoroutine(runner->Frames(5));
    runner->StartCoroutine(runner->Wait(10.0));
    runner->StopCoroutine(first);
    EXPECT_EQ(Engine().Tasks().Count(), 1u);
    Frames(2);
    // No `step1@1` shows the stopped task was not resumed; the other is still inside its 10 s
    // wait.
    EXPECT_EQ(runner->log, (Log{"step0@0", "begin@0"}));
    runner->StopCoroutine(first);  // a stale handle is ignored
    runner->StopAllCoroutines();
    EXPECT_EQ(Engine().Tasks().Count(), 0u);
}

TEST_F(CoroutineTest, TaskThatStopsItselfEndsAfterItsStep) {
    runner->StartCoroutine(runner->StopsItself());
    Frames(2);
    EXPECT_EQ(runner->log, (Log{"before"}));
    EXPECT_EQ(Engine().Tasks().Count(), 0u);
}

TEST_F(CoroutineTest, DeactivatingTheObjectStopsItsTasks) {
    runner->StartCoroutine(runner->Frames(5));
    // The count drops with no frame in between, and activating the object again does not bring the
    // task back.
    runner->GetGameObject().SetActive(false);
    EXPECT_EQ(Engine().Tasks().Count(), 0u);
    runner->GetGameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(runner->log, (Log{"step0@0"}));
    EXPECT_FALSE(runner->StartCoroutine(runner->Frames(0))) << "a task that ends in its first step leaves no handle";
}

TEST_F(CoroutineTest, StartingOnInactiveObjectDoesNothing) {
    runner->GetGameObject().SetActive(false);
    // The empty log also shows that calling `Frames(3)` only creates the coroutine; its body waits
    // for a successful start.
    EXPECT_FALSE(runner->StartCoroutine(runner->Frames(3)));
    EXPECT_TRUE(runner->log.empty());
}

TEST_F(CoroutineTest, ExceptionEndsTheTaskAndIsLogged) {
    int exceptions = 0;
    // Spelled out in full because the fixture's `Log` alias hides the platform's `Log` here. The
    // handler refers to the local `exceptions`, so it has to be unsubscribed before the test
    // returns.
    auto counter = Nuvra::Platform::Log::MessageEvent::Handler::FromCallable(
        [&](const std::string&, const std::string&, LogType type) { exceptions += type == LogType::Exception; });
    Nuvra::Platform::Log::MessageReceived().Subscribe(counter);
    runner->StartCoroutine(runner->Throws());
    // The first frame resumes the task into its throw; the second shows that it is not reported
    // twice.
    Frames(2);
    Nuvra::Platform::Log::MessageReceived().Unsubscribe(counter);
    EXPECT_EQ(exceptions, 1);
    EXPECT_EQ(Engine().Tasks().Count(), 0u);
}

TEST_F(CoroutineTest, DestroyingTheOwnerStopsItsTasks) {
    runner->StartCoroutine(runner->Frames(5));
    GameObject::Destroy(&runner->GetGameObject());
    Frames(1);
    EXPECT_EQ(Engine().Tasks().Count(), 0u);
}

}  // namespace
