// The review manager: made on first use on an object that survives loads, one
// flow at a time, one error line and the error action for any failure of the
// service, and a new request that abandons the flow under way.

#include <gtest/gtest.h>

#include <string>

#include "platform/StorageTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/OutsideWorld.h"
#include "services/ThirdPartyReviewManager.h"
#include "support/HeadlessFixture.h"
#include "support/ScriptedServices.h"

namespace {

using Nuvra::Games::Rolvex::ThirdPartyReviewManager;
using Nuvra::Platform::GameObject;
using Nuvra::Platform::LogType;
using Code = Nuvra::Platform::Services::ReviewErrorCode;
namespace Services = Nuvra::Platform::Services;

// Runs the review manager against a scripted service that holds each request and launch until the
// test answers it. A flow goes from request to launch, and a frame is stepped after an answer so
// the manager can act on it. The tests count runs of the error action and error lines to tell a
// reported failure from an abandoned flow, whose late answers must leave no trace. The manager is
// reached through Instance(), which makes it when there is none.
class ThirdPartyReviewManagerTest : public RolvexTest::HeadlessFixture {
protected:
    // Members are initialised before the constructor body runs, so `review` already exists here
    // although it is declared further down.
    ThirdPartyReviewManagerTest() { Services::OutsideWorld::Install({nullptr, nullptr, nullptr, nullptr, review}); }

    /// A request whose error action counts into `count`.
    void Request(int& count) {
        // The action keeps a reference to the counter, so the counter must outlive any flow that
        // can still run it.
        ThirdPartyReviewManager::Instance()->RequestReviewFlow([&count] { ++count; });
    }

    std::shared_ptr<RolvexTest::ScriptedReview> review = std::make_shared<RolvexTest::ScriptedReview>();
    Nuvra::Tests::LogCapture log;
};

TEST_F(ThirdPartyReviewManagerTest, IsMadeOnFirstUseOnItsOwnObjectThatSurvivesLoads) {
    ThirdPartyReviewManager* manager = ThirdPartyReviewManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGameObject().Name(), "ReviewManager");
    EXPECT_EQ(manager->GetGameObject().GetScene()->Name(), "DontDestroyOnLoad");
    EXPECT_EQ(ThirdPartyReviewManager::Instance(), manager) << "one manager";

    // Destroy takes effect by the end of the next frame, hence the step before asking again; the
    // old pointer must not be used after it.
    GameObject::Destroy(&manager->GetGameObject());
    Frames(1);
    ThirdPartyReviewManager* again = ThirdPartyReviewManager::Instance();
    ASSERT_NE(again, nullptr) << "made again once the first is gone";
    EXPECT_TRUE(again->IsAlive());
}

// Every way a flow can end: which answers the service gives, and what follows.
TEST_F(ThirdPartyReviewManagerTest, AnyErrorIsOneErrorLineAndTheErrorActionAndASuccessIsNeither) {
    // A null `line` marks the success case, from which the expected counts of actions and error
    // lines are both derived.
    struct Case {
        const char* name;
        Code request;
        Code launch;  // asked only after a request without error
        const char* line;
    };
    const Case cases[] = {
        {"launched", Code::NoError, Code::NoError, nullptr},
        {"not available", Code::NotAvailable, Code::NoError, "Error al pedir review FLow -> NotAvailable"},
        {"request failed", Code::ErrorRequestingFlow, Code::NoError,
         "Error al pedir review FLow -> ErrorRequestingFlow"},
        {"launch failed", Code::NoError, Code::ErrorLaunchingFlow, "Error al pedir review FLow -> ErrorLaunchingFlow"},
    };
    // The cases share one manager and one scripted service, so each flow must be finished before
    // the next case starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for this case alone, since the fixture's log would add up the lines of earlier
        // cases.
        Nuvra::Tests::LogCapture lines;
        int failed = 0;
        Request(failed);
        ThirdPartyReviewManager* manager = ThirdPartyReviewManager::Instance();
        EXPECT_TRUE(manager->FlowRunning());
        // One in every round, because answering a request takes it off the list.
        ASSERT_EQ(review->requests.size(), 1u);
        review->AnswerRequest(c.request);
        Frames(1);
        if (c.request == Code::NoError) {
            ASSERT_EQ(review->launches.size(), 1u) << "the ticket is launched";
            EXPECT_NE(review->launchedWith.back(), nullptr);
            // A granted request is only half the flow: for "launch failed" the count is still 0
            // here and becomes 1 after the launch is answered.
            EXPECT_EQ(failed, 0);
            review->AnswerLaunch(c.launch);
            Frames(1);
        } else {
            EXPECT_TRUE(review->launches.empty());
        }
        EXPECT_FALSE(manager->FlowRunning());
        EXPECT_EQ(failed, c.line != nullptr ? 1 : 0);
        EXPECT_EQ(lines.Count(LogType::Error), c.line != nullptr ? 1u : 0u);
        if (c.line != nullptr) {
            EXPECT_TRUE(lines.Has(LogType::Error, c.line));
        }
        // Spare frames in which a second run of the action would show.
        Frames(3);
        EXPECT_EQ(failed, c.line != nullptr ? 1 : 0) << "the action runs once";
    }
}

TEST_F(ThirdPartyReviewManagerTest, WithoutAReviewServiceItFailsAsNotAvailableAtOnce) {
    Services::OutsideWorld::Install({});
    int failed = 0;
    Request(failed);
    // No frame has passed since the request, so the failure is reported from within the call and
    // no flow is left running.
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(log.Has(LogType::Error, "Error al pedir review FLow -> NotAvailable"));
    EXPECT_FALSE(ThirdPartyReviewManager::Instance()->FlowRunning());

    // The service comes back: the next request asks it.
    Services::OutsideWorld::Install({nullptr, nullptr, nullptr, nullptr, review});
    Request(failed);
    // The earlier request failed before reaching any service, so this is the first one the script
    // sees.
    EXPECT_EQ(review->requests.size(), 1u);
    EXPECT_TRUE(ThirdPartyReviewManager::Instance()->FlowRunning());
}

TEST_F(ThirdPartyReviewManagerTest, ASecondRequestAbandonsTheFirstWhoseLateAnswersAreDropped) {
    int first = 0;
    int second = 0;
    Request(first);
    Request(second);
    ASSERT_EQ(review->requests.size(), 2u) << "the second flow asks again";

    // Answers are given oldest first, so with two requests waiting this one goes to the abandoned
    // flow and the next to the second.
    review->AnswerRequest(Code::NotAvailable);  // the first flow's answer, after it was abandoned
    Frames(2);
    EXPECT_EQ(first, 0) << "an abandoned flow runs no action";
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    // The dropped answer must not end the flow that replaced its own.
    EXPECT_TRUE(ThirdPartyReviewManager::Instance()->FlowRunning());

    review->AnswerRequest(Code::NotAvailable);
    Frames(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(ThirdPartyReviewManagerTest, ARequestWhileTheFirstLaunchesAbandonsTheLaunch) {
    int first = 0;
    int second = 0;
    Request(first);
    review->AnswerRequest(Code::NoError);
    Frames(1);
    ASSERT_EQ(review->launches.size(), 1u);
    Request(second);
    // The second flow is still waiting for its request, so this failure must not be taken for its
    // own; `second` stays 0 until its request is answered.
    review->AnswerLaunch(Code::ErrorLaunchingFlow);  // the first flow's launch fails late
    Frames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    review->AnswerRequest(Code::ErrorRequestingFlow);
    Frames(1);
    EXPECT_EQ(second, 1);
    // Two failures were answered but one line is logged, the second flow's.
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(ThirdPartyReviewManagerTest, AnErrorActionThatAsksAgainStartsAFlowThatCanBeAbandonedInTurn) {
    int retried = 0;
    int failedRetry = 0;
    int last = 0;
    // The action starts a new flow from inside the old one's failure. The manager has to be done
    // with the old flow before it runs the action, or its clean-up would wipe out the retry.
    ThirdPartyReviewManager::Instance()->RequestReviewFlow([&retried, &failedRetry] {
        ++retried;
        ThirdPartyReviewManager::Instance()->RequestReviewFlow([&failedRetry] { ++failedRetry; });
    });
    review->AnswerRequest(Code::NotAvailable);
    Frames(1);
    EXPECT_EQ(retried, 1);
    ASSERT_EQ(review->requests.size(), 1u) << "the retry asks";
    EXPECT_TRUE(ThirdPartyReviewManager::Instance()->FlowRunning()) << "and is the flow under way";

    // Two requests now wait, the retry's and this one. The first answer below goes to the retry
    // and is dropped, the second reaches this flow, so `last` becomes 1 and `failedRetry` stays 0.
    Request(last);  // abandons the retry
    review->AnswerRequest(Code::NotAvailable);
    review->AnswerRequest(Code::NotAvailable);
    Frames(2);
    EXPECT_EQ(failedRetry, 0) << "the retry was abandoned";
    EXPECT_EQ(last, 1);
    EXPECT_EQ(retried, 1);
}

TEST_F(ThirdPartyReviewManagerTest, DestroyedWhileItsFlowWaitsTheLateAnswerIsHarmless) {
    int failed = 0;
    Request(failed);
    // Instance() is not called again after this, as it would make a new manager and the late
    // answer would no longer meet an empty scene.
    GameObject::Destroy(&ThirdPartyReviewManager::Instance()->GetGameObject());
    Frames(1);
    // The scripted service still holds the request of the destroyed manager; answering it must run
    // no action and log no error.
    review->AnswerRequest(Code::NotAvailable);
    Frames(2);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

}  // namespace
