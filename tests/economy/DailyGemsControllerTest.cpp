// The daily gem reward over the real save manager and ad glue with scripted
// outside services: what a claim pays and stores, the countdown's text, the
// video gate, the modes after the last tier, and a record that cannot be trusted.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "economy/DailyGemsController.h"
#include "foundation/JsonSerialization.h"
#include "foundation/ui/NuvraButton.h"
#include "platform/core/Clock.h"
#include "platform/ui/Text.h"
#include "services/ServicesFixture.h"
#include "support/AllocationCounter.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Clock;
using Nuvra::Platform::Text;
using Nuvra::UI::NuvraButton;
using Tier = DailyGemsController::Tier;
using Mode = DailyGemsController::EnumMode;

// 2026-12-24T12:00:00Z.
const Clock::Ticks kNoon = Nuvra::Platform::FileTimeFromUnix(1798113600);

// Fixture for the reward tests. A test first writes the saved record if it needs one, then calls
// Make, which builds the controller on top of that record; the helpers below read parts_ and so
// must come after Make. Presses go through Claim, time through Wait, and results are read from the
// views, the save manager or the store.
class DailyGemsTest : public ServicesFixture {
protected:
    // With the wall clock held at a known instant, the countdown texts can be checked to the
    // second.
    DailyGemsTest() { Clock::Freeze(kNoon); }
    // The clock is shared by the whole process, so leaving it frozen would carry over into later
    // tests.
    ~DailyGemsTest() override { Clock::UseSystemTime(); }

    /// A daily reward with its three views, as the designers place it, after its first frame.
    DailyGemsController* Make(std::vector<Tier> tiers, Mode mode = Mode::LOOP) {
        // Lets a test call Make repeatedly, as after a restart, without two rewards alive on the
        // same record.
        if (object_ != nullptr) GameObject::DestroyImmediate(object_);
        object_ = GameObject::Create("DailyGems");
        GameObject* active = GameObject::Create("Active", &object_->GetTransform());
        GameObject* inactive = GameObject::Create("Inactive", &object_->GetTransform());
        GameObject* anim = GameObject::Create("Anim", &object_->GetTransform());
        // Filled by position. Several entries share a type, so swapping two texts here would still
        // compile and the tests would then read the wrong view.
        parts_ = {active,
                  inactive,
                  anim,
                  active->AddComponent<NuvraButton>(),
                  GameObject::Create("Gems", &active->GetTransform())->AddComponent<Text>(),
                  GameObject::Create("Gems", &inactive->GetTransform())->AddComponent<Text>(),
                  anim->AddComponent<Text>(),
                  GameObject::Create("Time", &inactive->GetTransform())->AddComponent<Text>()};
        daily = object_->AddComponent<DailyGemsController>(std::move(tiers), mode, parts_);
        Frames(1);
        return daily;
    }

    /// Frames for `seconds`, the wall clock keeping pace.
    void Wait(double seconds) {
        // Rounds to the nearest frame at 60 a second, so 1.1 seconds gives 66 frames even if the
        // product comes out slightly below.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        const auto total = static_cast<Clock::Ticks>(seconds * static_cast<double>(Clock::TicksPerSecond));
        for (int i = 0; i < frames; ++i) {
            // Each step is the difference of two running totals, so rounding never adds up: 100
            // ticks over 60 frames go as 1, 2, 2, 1 and so on and end at exactly 100, where a
            // fixed step of 100 / 60 would reach 60. The clock moves before the frame, so the
            // frame sees its own time.
            Clock::Advance(total * (i + 1) / frames - total * i / frames);
            Frames(1);
        }
    }

    // Raises the click event directly, whether or not the button is showing. Refusing a press at
    // the wrong moment is thus left to the controller.
    void Claim() { parts_.ActiveButton->OnClick.Raise(); }
    // Both views are checked, here and in Waiting, so a state with both shown or both hidden
    // counts as neither.
    bool Available() const { return parts_.Active->ActiveSelf() && !parts_.Inactive->ActiveSelf(); }
    bool Waiting() const { return !parts_.Active->ActiveSelf() && parts_.Inactive->ActiveSelf(); }
    const std::string& Countdown() const { return parts_.TimeText->Content(); }

    /// The record as stored, read back from the store.
    static SaveData Stored() { return Nuvra::Utils::JsonSerialization::LoadJSON<SaveData>(); }

    DailyGemsParts parts_;
    DailyGemsController* daily = nullptr;
    GameObject* object_ = nullptr;
};

TEST_F(DailyGemsTest, FirstStartPaysTheFirstTierAtOnceThenCountsDownTheNext) {
    // A tier is the gems paid, the hours to wait and whether a video is required. Zero hours makes
    // the first one due at once.
    Make({{10, 0.0f, false}, {20, 24.0f, false}});
    EXPECT_TRUE(Available());
    EXPECT_FALSE(parts_.Anim->ActiveSelf());
    EXPECT_EQ(parts_.GemsActiveText->Content(), "+10");

    Claim();
    EXPECT_EQ(save->Gems(), 10);
    EXPECT_TRUE(Waiting());
    EXPECT_TRUE(parts_.Anim->ActiveSelf());
    // The animation shows what was just paid, while the other two texts already show the next
    // tier.
    EXPECT_EQ(parts_.GemsAnimText->Content(), "+10");
    EXPECT_EQ(parts_.GemsActiveText->Content(), "+20");
    EXPECT_EQ(parts_.GemsInactiveText->Content(), "+20");
    // Written at once, before any frame: a kill now keeps the claim.
    const SaveData stored = Stored();
    EXPECT_EQ(stored.Gems, 10);
    EXPECT_EQ(stored.DailyGemsCurrentTier, 1);
    EXPECT_EQ(stored.DailyGemsLastClaimDate, kNoon);
    EXPECT_FALSE(Nuvra::Platform::Preferences::HasUnsavedChanges()) << "flushed to the file";

    Wait(1.0);
    EXPECT_EQ(Countdown(), "23:59:59");
    Wait(2.0);
    EXPECT_EQ(Countdown(), "23:59:57");
}

TEST_F(DailyGemsTest, TheCountdownShowsWholeHoursPastADay) {
    struct Case {
        long long remainingSeconds;
        const char* shown;
    };
    const Case cases[] = {{3723, "01:02:03"}, {30 * 3600, "30:00:00"}, {100 * 3600, "100:00:00"}, {59, "00:00:59"}};
    for (const Case& c : cases) {
        save->SetDailyGemsCurrentTier(0);
        // Places the claim so that the 200-hour tier ends remainingSeconds after noon. For 3723
        // that is 1 x 3600 + 2 x 60 + 3, shown as 01:02:03. Hours are padded to two digits but may
        // grow to three and do not roll over into days.
        save->SetDailyGemsLastClaimDate(kNoon - (200LL * 3600 - c.remainingSeconds) * Clock::TicksPerSecond);
        Make({{10, 200.0f, false}});
        EXPECT_TRUE(Waiting()) << c.shown;
        EXPECT_EQ(Countdown(), c.shown);
    }
}

TEST_F(DailyGemsTest, TheCountdownEndsInTheClaimButton) {
    // The claim was one hour ago less two seconds, so a one-hour tier has two seconds left.
    save->SetDailyGemsLastClaimDate(kNoon - Clock::TicksPerHour + 2 * Clock::TicksPerSecond);
    Make({{10, 1.0f, false}});
    EXPECT_EQ(Countdown(), "00:00:02");
    Wait(1.0);
    EXPECT_TRUE(Waiting());
    // 2.1 seconds in all, a little past the end, so the result does not hang on the exact frame at
    // which the wait runs out.
    Wait(1.1);
    EXPECT_TRUE(Available());
}

TEST_F(DailyGemsTest, AVideoTierPaysOnlyForAVideoWatchedToTheEnd) {
    OpenTheLaunchGate();
    Make({{30, 0.0f, true}, {50, 24.0f, true}});
    // Plays one claim through its video, with or without the reward. The assertion inside returns
    // from this lambda alone; the test itself goes on.
    const auto watch = [this](bool toTheEnd) {
        Claim();
        auto video = LastRewarded();
        ASSERT_NE(video, nullptr);
        if (!video->IsLoaded()) video->AnswerLoad();
        Frames(1);
        video->Open();
        if (toTheEnd) video->EarnReward();
        video->Close();
        // Gives the controller time to notice that the video closed and, without a reward, to stop
        // waiting.
        Frames(3);
    };

    watch(false);
    EXPECT_EQ(save->Gems(), 0);
    EXPECT_TRUE(Available()) << "a closed video leaves the claim";
    EXPECT_FALSE(daily->WaitingForVideo());
    ThirdPartyManager::OnRewardedFinishedCallback.Raise(true);  // another offer's video, later
    EXPECT_EQ(save->Gems(), 0) << "an abandoned claim is not paid by someone else's video";

    // Here the claim is still waiting when the failure arrives. It must be dropped without payment
    // and leave the tier open for the next try.
    Claim();
    ThirdPartyManager::OnRewardedFinishedCallback.Raise(false);  // the video failed to load
    EXPECT_EQ(save->Gems(), 0);
    EXPECT_TRUE(Available());

    watch(true);
    EXPECT_EQ(save->Gems(), 30);
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(parts_.GemsInactiveText->Content(), "+50");
    ThirdPartyManager::OnRewardedFinishedCallback.Raise(true);
    EXPECT_EQ(save->Gems(), 30) << "one video, one payment";
}

// The claim's video pays through its own request: an answer after the claim stopped
// waiting, or after the menu holding it was closed, still pays the claim, once.
TEST_F(DailyGemsTest, AVideoAnswerAfterTheWaitEndedOrTheMenuClosedPaysTheClaimOnce) {
    struct Case {
        const char* name;
        bool answerAfterTheClose;
        bool hiddenBeforeTheAnswer;
    };
    const Case cases[] = {
        {"answer first, the claim still waiting", false, false},
        {"answer after the close, once the wait has ended", true, false},
        {"answer after the close, the menu hidden", true, true},
    };
    OpenTheLaunchGate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the record back to an unclaimed first tier before Make, so each case starts with
        // zero gems and a claim that is due.
        save->SetGems(0);
        save->SetDailyGemsCurrentTier(0);
        save->SetDailyGemsLastClaimDate(0);
        Make({{30, 0.0f, true}, {50, 24.0f, true}});
        Claim();
        auto video = LastRewarded();
        ASSERT_NE(video, nullptr);
        if (!video->IsLoaded()) video->AnswerLoad();
        Frames(1);
        video->Open();
        if (!c.answerAfterTheClose) video->EarnReward();
        video->Close();
        if (c.answerAfterTheClose) {
            Frames(3);
            EXPECT_FALSE(daily->WaitingForVideo()) << "no answer in time: the claim stopped waiting";
            EXPECT_EQ(save->Gems(), 0);
            // Hidden after the wait has ended but before the reward, so the payment cannot depend
            // on the menu being active.
            if (c.hiddenBeforeTheAnswer) object_->SetActive(false);
            video->EarnReward();
        }
        Frames(2);
        EXPECT_EQ(save->Gems(), 30);
        EXPECT_EQ(daily->CurrentTier(), 1);
        EXPECT_EQ(Stored().Gems, 30) << "the claim is written at once";
        // Matters to the hidden case, whose views are checked next; in the others the object is
        // already active.
        object_->SetActive(true);
        Frames(1);
        EXPECT_TRUE(Waiting());
        video->EarnReward();  // a second report of the same video
        Frames(3);
        EXPECT_EQ(save->Gems(), 30) << "one video, one payment";
    }
}

TEST_F(DailyGemsTest, AfterTheLastTierLoopStartsAgainAndRepeatLastStays) {
    struct Case {
        Mode mode;
        std::vector<int> paid;
    };
    const Case cases[] = {{Mode::LOOP, {1, 2, 3, 1, 2, 3, 1}}, {Mode::REPEAT_LAST, {1, 2, 3, 3, 3, 3, 3}}};
    for (const Case& c : cases) {
        save->SetGems(0);
        save->SetDailyGemsCurrentTier(0);
        save->SetDailyGemsLastClaimDate(0);
        // Tiers without a wait, so the order of payment can be followed over seven claims. From
        // the third tier, index 2, LOOP goes back to index 0 and REPEAT_LAST stays at 2.
        Make({{1, 0.0f, false}, {2, 0.0f, false}, {3, 0.0f, false}}, c.mode);
        std::vector<int> paid;
        for (std::size_t i = 0; i < c.paid.size(); ++i) {
            const int before = save->Gems();
            Claim();
            Frames(1);
            // Recorded as a difference, so a claim that paid nothing would show as a 0 at its
            // place in the list.
            paid.push_back(save->Gems() - before);
        }
        EXPECT_EQ(paid, c.paid) << static_cast<int>(c.mode);
    }
}

TEST_F(DailyGemsTest, ARestartResumesTheCountdownInAnyTimeZone) {
    Make({{10, 0.0f, false}, {20, 24.0f, false}});
    Claim();
    // 24 hours less 5 hours and 30 seconds leaves the 18:59:30 expected in every zone.
    Clock::Advance(5 * Clock::TicksPerHour + 30 * Clock::TicksPerSecond);
    const char* const previous = std::getenv("TZ");
    // Copied now because setenv may invalidate the pointer getenv returned; afterwards previous
    // serves just to tell whether the variable was set.
    const std::string saved = previous != nullptr ? previous : "";
    for (const char* zone : {"UTC0", "PST8PDT", "NZST-12NZDT", "IST-5:30"}) {
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ. In these strings a minus means east of
        // Greenwich, so NZST-12NZDT is twelve hours ahead of UTC.
        tzset();
        // The record read back from the store and the reward made again, as at a launch.
        save->SetDailyGemsCurrentTier(0);
        save->SetDailyGemsLastClaimDate(0);
        // The values in memory were just zeroed, so a tier of 1 and a running countdown can come
        // from the store alone.
        save->Load();
        Make({{10, 0.0f, false}, {20, 24.0f, false}});
        EXPECT_EQ(daily->CurrentTier(), 1) << zone;
        EXPECT_EQ(Countdown(), "18:59:30") << zone;
    }
    if (previous != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        // A variable that was not set before is removed again, not left behind as an empty one.
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(DailyGemsTest, HidingAndShowingWhileWaitingLeavesOneCountdown) {
    Make({{10, 0.0f, false}, {20, 24.0f, false}});
    Claim();
    // Taken while one countdown is running. If showing the object started another without ending
    // the old one, the count would grow with each toggle.
    const std::size_t tasks = Engine().Tasks().Count();
    for (int i = 0; i < 3; ++i) {
        object_->SetActive(false);
        Frames(1);
        object_->SetActive(true);
        Frames(1);
        EXPECT_EQ(Engine().Tasks().Count(), tasks) << "toggle " << i;
    }
    daily->SetInactive();  // entered again while already waiting
    Frames(1);
    EXPECT_EQ(Engine().Tasks().Count(), tasks);
    EXPECT_TRUE(Waiting());
}

TEST_F(DailyGemsTest, AClockMovedBackWaitsTheTiersHoursFromNowAndPaysOnce) {
    Make({{10, 0.0f, false}, {20, 24.0f, false}, {30, 24.0f, false}});
    Claim();
    // The stored claim now lies three days ahead. Counting 24 hours from it would mean a wait of
    // four days; the controller has to count from the present instead.
    Clock::Freeze(kNoon - 3 * 24 * Clock::TicksPerHour);  // the player turns the date back
    object_->SetActive(false);
    object_->SetActive(true);
    Wait(1.0);
    EXPECT_TRUE(Waiting());
    EXPECT_EQ(Countdown(), "23:59:59");
    EXPECT_EQ(save->DailyGemsLastClaimDate(), kNoon - 3 * 24 * Clock::TicksPerHour) << "kept for the next launch";

    // One second of the new wait has passed, so this leaves two; the next Wait brings the text to
    // 00:00:01.
    Clock::Advance(24 * Clock::TicksPerHour - 3 * Clock::TicksPerSecond);
    Wait(1.0);
    EXPECT_EQ(Countdown(), "00:00:01");
    Wait(1.1);
    EXPECT_TRUE(Available());
    Claim();
    Claim();  // the button is gone: a second press pays nothing
    // The tiers of 10 and 20. Had the second press paid the third tier, the total would be 60.
    EXPECT_EQ(save->Gems(), 30);
}

TEST_F(DailyGemsTest, ARecordThatCannotBeTrustedStaysInRange) {
    struct Case {
        const char* what;
        std::int32_t tier;
        std::int64_t date;
        int paysTier;  // -1: waits
    };
    // With three tiers, index 99 is held to 2 and -5 to 0. A claim in the far future waits the
    // tier's full hours from now, while one in the far past is due. At that end a plain now minus
    // LLONG_MIN would overflow, so the elapsed time cannot be computed that way.
    const Case cases[] = {
        {"tier past the list", 99, 0, 2},
        {"negative tier", -5, 0, 0},
        {"claim at the end of time", 1, LLONG_MAX, -1},
        {"claim before any time", 1, LLONG_MIN, 1},
    };
    const std::vector<Tier> tiers{{10, 24.0f, false}, {20, 24.0f, false}, {30, 24.0f, false}};
    for (const Case& c : cases) {
        save->SetGems(0);
        save->SetDailyGemsCurrentTier(c.tier);
        save->SetDailyGemsLastClaimDate(c.date);
        Make(tiers);
        if (c.paysTier < 0) {
            EXPECT_TRUE(Waiting()) << c.what;
            // The full 24 hours, because Make runs a frame without moving the clock.
            EXPECT_EQ(Countdown(), "24:00:00") << c.what;
            continue;
        }
        ASSERT_TRUE(Available()) << c.what;
        Claim();
        EXPECT_EQ(save->Gems(), tiers[static_cast<std::size_t>(c.paysTier)].Gems) << c.what;
    }
}

TEST_F(DailyGemsTest, CountingDownAllocatesNothing) {
    OpenTheLaunchGate();
    Make({{10, 0.0f, false}, {20, 24.0f, false}});
    Claim();
    // Lets allocations made once, on the claim and the first countdown frames, happen before
    // counting starts.
    Wait(2.0);
    AllocationCounter counter;
    Wait(3.0);
    EXPECT_EQ(counter.Count(), 0);
    // Five seconds after the claim: the text went on changing while the counter ran, so the zero
    // is not that of an idle countdown.
    EXPECT_EQ(Countdown(), "23:59:55");
}

}  // namespace
}  // namespace RolvexTest
