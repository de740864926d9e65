// When the local services answer: the deferred queue, the remote settings'
// one fetch, and the desktop review answer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/backend/simulated/DeferredCalls.h"
#include "platform/backend/simulated/DesktopInAppReview.h"
#include "platform/backend/simulated/SimulatedRemoteSettings.h"
#include "platform/core/Time.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Services;

namespace {

// Checks answers that come later, by asking first and then moving frames or real time by hand, so
// each result can be tied to an exact moment. Actions and handlers write into locals of the test,
// which the checks then read. Frames() lets due work run without bringing a real-time delay
// closer, while Pass() moves the real clock too. The remote settings and review tests cover the
// same promises through the services: nothing inside the asking call, and nothing after Stop().
class TimedAnswersTest : public RolvexTest::ServicesFixture {};

TEST_F(TimedAnswersTest, DeferredCallsRunInALaterFrameOnceTheirRealTimeHasPassedInTheOrderAsked) {
    DeferredCalls later;
    std::vector<std::string> ran;
    // Asked first but due last, so the expected order shows that due time decides before the order
    // of asking; the two calls without delay keep the order asked.
    later.After(0.5, [&] { ran.push_back("slow"); });
    later.After(0.0, [&] { ran.push_back("first"); });
    later.After(0.0, [&] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty()) << "never inside the call";

    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    // Leaves the half-second call 0.01 s short, so the frame already run must have added nothing
    // to its wait.
    Pass(0.49);
    EXPECT_EQ(ran.size(), 2u) << "frames alone do not bring a real-time delay closer";
    Pass(0.01);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "slow"}));
    EXPECT_EQ(later.Pending(), 0u);
}

TEST_F(TimedAnswersTest, ACallAskedDuringAFrameWaitsForTheNextFrameEvenWithNoDelay) {
    DeferredCalls later;
    std::uint64_t askedIn = 0;
    std::uint64_t ranIn = 0;
    later.After(0.0, [&] {
        askedIn = Time::FrameCount();
        later.After(0.0, [&] { ranIn = Time::FrameCount(); });
    });
    // The outer action runs in the first of these frames, say N, and the inner one in N + 1; the
    // third frame is spare. The exact comparison below fails for a call run too early as well as
    // too late.
    Frames(3);
    ASSERT_NE(askedIn, 0u);
    EXPECT_EQ(ranIn, askedIn + 1);
}

TEST_F(TimedAnswersTest, CancelInsideAnActionDropsTheRestDueInTheSameFrame) {
    DeferredCalls later;
    int ran = 0;
    later.After(0.0, [&] {
        ++ran;
        // Called while the queue is running its due actions, so it must drop both the next one due
        // in this frame and the one still a second away.
        later.Cancel();
    });
    later.After(0.0, [&] { ++ran; });
    later.After(1.0, [&] { ++ran; });
    Frames(1);
    Pass(2.0);
    EXPECT_EQ(ran, 1);
    // Adds 10 rather than 1, so 11 means the new call ran once and no cancelled one came back.
    later.After(0.0, [&] { ran += 10; });
    Frames(1);
    EXPECT_EQ(ran, 11) << "a cancelled queue takes new calls";
}

TEST_F(TimedAnswersTest, DroppingTheQueueEndsItsCalls) {
    int ran = 0;
    auto later = std::make_unique<DeferredCalls>();
    later->After(0.0, [&] { ++ran; });
    // The queue goes while its call is still waiting; the frames that follow must not reach the
    // action.
    later.reset();
    Frames(2);
    EXPECT_EQ(ran, 0);
}

// The last answer overwrites the fields, so count is what reveals a repeated completion.
struct Completion {
    int count = 0;
    bool fromServer = false;
    bool changed = false;
    int response = 0;
    std::string seenInside;  // what GetString answered inside the handler
};

// The handler keeps references to both arguments, so they must be alive whenever OnCompleted
// fires.
void Watch(SimulatedRemoteSettings& remote, Completion& seen) {
    remote.OnCompleted.Subscribe(
        Delegate<void(bool, bool, int)>::FromCallable([&](bool server, bool changed, int code) {
            ++seen.count;
            seen.fromServer = server;
            seen.changed = changed;
            seen.response = code;
            seen.seenInside = remote.GetString("interstitial-0", "none");
        }));
}

TEST_F(TimedAnswersTest, RemoteSettingsArriveAfterTheirDelayOfRealTimeAndHoldNothingBefore) {
    RemoteSettingsWorld world;
    world.Delay = 1.0f;
    world.Values = {{"interstitial-0", "unit-a"}, {"banner-0", "unit-b"}};
    SimulatedRemoteSettings remote(world);
    Completion seen;
    Watch(remote, seen);

    Time::SetTimeScale(0.0f);  // the game paused: real time still runs
    Pass(0.99);
    EXPECT_EQ(seen.count, 0);
    EXPECT_FALSE(remote.Fetched());
    EXPECT_EQ(remote.GetString("interstitial-0", "built-in"), "built-in");

    Pass(0.01);
    EXPECT_EQ(seen.count, 1);
    EXPECT_TRUE(seen.fromServer);
    EXPECT_TRUE(seen.changed);
    EXPECT_EQ(seen.response, 200);
    EXPECT_EQ(seen.seenInside, "unit-a") << "the values are held when the handlers run";
    EXPECT_EQ(remote.GetString("banner-0"), "unit-b");
    // A key the fetch did not bring still gets the caller's fallback.
    EXPECT_EQ(remote.GetString("banner-1", "built-in"), "built-in");

    Pass(10.0);
    EXPECT_EQ(seen.count, 1) << "one fetch per launch";
}

TEST_F(TimedAnswersTest, RemoteSettingsWithoutValuesCompleteUnchangedAndOnesThatNeverArriveNeverComplete) {
    RemoteSettingsWorld empty;
    SimulatedRemoteSettings arrivesEmpty(empty);
    RemoteSettingsWorld lost;
    lost.Arrives = false;
    // Given values on purpose: they must stay hidden behind the fallback when the fetch never
    // arrives.
    lost.Values = {{"interstitial-0", "unit-a"}};
    SimulatedRemoteSettings neverArrives(lost);
    Completion emptySeen;
    Completion lostSeen;
    Watch(arrivesEmpty, emptySeen);
    Watch(neverArrives, lostSeen);

    Pass(100.0);
    EXPECT_EQ(emptySeen.count, 1);
    EXPECT_FALSE(emptySeen.changed);
    EXPECT_EQ(lostSeen.count, 0);
    EXPECT_EQ(neverArrives.GetString("interstitial-0", "built-in"), "built-in");
}

TEST_F(TimedAnswersTest, StoppedRemoteSettingsNeverComplete) {
    SimulatedRemoteSettings remote(RemoteSettingsWorld{});
    Completion seen;
    Watch(remote, seen);
    remote.Stop();
    Pass(5.0);
    EXPECT_EQ(seen.count, 0);
}

TEST_F(TimedAnswersTest, TheDesktopReviewFlowIsNotAvailableAndSaysSoInALaterFrame) {
    DesktopInAppReview review;
    std::vector<ReviewErrorCode> answers;
    // Starts true so that false at the end proves the callback ran and was handed a null info.
    bool ticket = true;
    review.RequestReviewFlow([&](ReviewErrorCode code, std::shared_ptr<ReviewInfo> info) {
        answers.push_back(code);
        ticket = info != nullptr;
    });
    review.LaunchReviewFlow(std::make_shared<ReviewInfo>(), [&](ReviewErrorCode code) { answers.push_back(code); });
    EXPECT_TRUE(answers.empty());
    Frames(1);
    EXPECT_EQ(answers, (std::vector<ReviewErrorCode>{ReviewErrorCode::NotAvailable, ReviewErrorCode::NotAvailable}));
    EXPECT_FALSE(ticket);

    // Still waiting when Stop() comes; were it answered, the size would be 3.
    review.RequestReviewFlow([&](ReviewErrorCode code, std::shared_ptr<ReviewInfo>) { answers.push_back(code); });
    review.Stop();
    Frames(2);
    EXPECT_EQ(answers.size(), 2u) << "a stopped service answers nothing more";
}

}  // namespace
