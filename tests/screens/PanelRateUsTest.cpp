// The rate-us screen: either answer closes it at once; yes starts the review
// flow, whose failure opens the store page, and a second yes restarts it.

#include <gtest/gtest.h>

#include "platform/StorageTestSupport.h"
#include "screens/ScreensFixture.h"
#include "services/ThirdPartyReviewManager.h"
#include "support/Platform.h"

namespace RolvexTest {
namespace {

using State = NuvraPanel::State;
using Code = Services::ReviewErrorCode;
using Nuvra::Platform::LogType;

class PanelRateUsTest : public ScreensFixture {
protected:
    PanelRateUsTest() {
        ToMainMenu();
        rateUs->Open();
        ForgetSounds();
    }
    /// Opened again, as after the next hero bought.
    void Yes() {
        rateUs->Open();
        Tap(*parts.rateUs.Yes);
    }
};

TEST_F(PanelRateUsTest, NoClosesItSilentlyAndAsksNothing) {
    Tap(*parts.rateUs.No);
    EXPECT_EQ(rateUs->CurrentState(), State::Closed);
    EXPECT_TRUE(world.review->requests.empty());
    EXPECT_TRUE(Played().empty());
}

TEST_F(PanelRateUsTest, YesClosesItAtOnceWhileTheFlowGoesOnAndALaunchedFlowOpensNothing) {
    Nuvra::Tests::LogCapture log;
    Tap(*parts.rateUs.Yes);
    EXPECT_EQ(rateUs->CurrentState(), State::Closed);
    ASSERT_EQ(world.review->requests.size(), 1u);
    EXPECT_TRUE(Played().empty());

    Application::SetUrlOpener("/nonexistent/opener");  // any open would log
    world.review->AnswerRequest(Code::NoError);
    Frames(1);
    world.review->AnswerLaunch(Code::NoError);
    Frames(2);
    EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0u);
}

TEST_F(PanelRateUsTest, YesWhereTheServiceIsNotAvailableOpensTheStorePage) {
    ROLVEX_SKIP_WITHOUT_PROCESSES();
    FakeUrlOpener();
    Nuvra::Tests::LogCapture log;
    Tap(*parts.rateUs.Yes);
    world.review->AnswerRequest(Code::NotAvailable);
    Frames(1);
    EXPECT_TRUE(log.Has(LogType::Error, "Error al pedir review FLow -> NotAvailable"));
    EXPECT_EQ(Opened(1), std::vector<std::string>{"market://details?id=com.nuvra.rolvex"});
}

TEST_F(PanelRateUsTest, YesWithoutAnyReviewServiceOpensTheStorePage) {
    ROLVEX_SKIP_WITHOUT_PROCESSES();
    Services::OutsideWorld::Install({world.ads, world.social, world.remote, world.dialog, nullptr});
    FakeUrlOpener();
    Tap(*parts.rateUs.Yes);
    EXPECT_EQ(Opened(1), std::vector<std::string>{"market://details?id=com.nuvra.rolvex"});
}

TEST_F(PanelRateUsTest, ASecondYesRestartsTheFlowAndOnlyItsFailureOpensTheStorePage) {
    // A missing opener logs each attempt at once, so the attempts can be counted exactly.
    Application::SetUrlOpener("/nonexistent/opener");
    Nuvra::Tests::LogCapture log;
    Tap(*parts.rateUs.Yes);
    Yes();
    ASSERT_EQ(world.review->requests.size(), 2u);

    world.review->AnswerRequest(Code::NotAvailable);  // the first flow's, abandoned
    Frames(2);
    EXPECT_EQ(log.Count(LogType::Warning), 0u) << "no store page for the abandoned flow";
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    world.review->AnswerRequest(Code::NotAvailable);
    Frames(1);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(log.Count(LogType::Warning), 1u) << "one attempt to open the store page";
    EXPECT_TRUE(log.Has(LogType::Warning, "cannot open address"));
}

}  // namespace
}  // namespace RolvexTest
