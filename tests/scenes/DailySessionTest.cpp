// The daily reward through the shipped main menu, headless, with the game's
// clock set: a claim is on disk before the next frame, a launch a day later
// pays the next tier, and a player's pilot claims a video tier before PLAY.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "economy/DailyGemsController.h"
#include "foundation/EncryptionHelper.h"
#include "platform/core/Clock.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataRules.h"
#include "scenes/SessionFixture.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Clock;

// 2026-12-25T08:00:00Z.
const Clock::Ticks kChristmas = Nuvra::Platform::FileTimeFromUnix(1798185600);

class DailySessionTest : public SessionFixture {
protected:
    DailySessionTest() {
        // The clock runs with the frames, as in a headless game.
        Clock::SetRunningSource([this] { return backend_.RealTime(); });
        Clock::StartAt(kChristmas);
    }
    ~DailySessionTest() override {
        // The system's time first: a started clock would read its source once more on the swap.
        Clock::UseSystemTime();
        Clock::SetRunningSource({});
    }

    /// The record in the store file, read past the game's own store (what a kill leaves).
    SaveData OnDisk() const {
        const auto rows = Nuvra::Tests::RawRows(folder_.Path() / "prefs.sqlite");
        const auto row = rows.find(std::string(Application::Identifier()));
        EXPECT_NE(row, rows.end()) << "no record on disk";
        if (row == rows.end()) return {};
        const auto text = Nuvra::Utils::EncryptionHelper::Decrypt(row->second);
        EXPECT_TRUE(text.has_value());
        const auto record = ReadSaveData(text.value_or(""));
        EXPECT_TRUE(record) << record.Error();
        return record ? record.Value() : SaveData{};
    }
    NuvraButton& Claim() { return ButtonOf(Canvas().PanelMainMenu(), "DailyAvailable"); }
    bool ClaimShown() { return Claim().GetGameObject().ActiveInHierarchy(); }
    /// The menu open and the reward's first frame run (the menu fades in over it).
    bool MenuReady() {
        if (!MenuOpens()) return false;
        Frames(2);
        return true;
    }
    static const SaveDataManager& Save() { return *SaveDataManager::Instance(); }
    /// What the daily pill reads: its shown texts, in drawing order, joined by spaces.
    std::string PillReads() {
        std::string reads;
        const auto read = [&reads](auto& self, Transform& at) -> void {
            if (!at.GetGameObject().ActiveInHierarchy()) return;
            if (const auto* text = at.GetGameObject().GetComponent<Nuvra::Platform::Text>()) {
                if (!reads.empty()) reads += ' ';
                reads += text->Content();
            }
            for (std::size_t i = 0; i < at.ChildCount(); ++i) self(self, *at.GetChild(i));
        };
        GameObject* pill = FindChild(Canvas().PanelMainMenu()->GetTransform(), "DailyGems");
        EXPECT_NE(pill, nullptr);
        if (pill != nullptr) read(read, pill->GetTransform());
        return reads;
    }
};

TEST_F(DailySessionTest, AClaimIsOnDiskAtOnceAndADayLaterTheNextTierPays) {
    const auto& tiers = assets_.Game.dailyGems.Tiers;
    ASSERT_GE(tiers.size(), 2u);
    ASSERT_FALSE(tiers[0].ShowAd || tiers[1].ShowAd) << "the first two days pay without a video";
    Launch(assets_.Services, 3);
    ASSERT_TRUE(MenuReady());
    ASSERT_TRUE(ClaimShown()) << "a first start can claim at once";
    EXPECT_EQ(PillReads(), "\uf06b FREE GIFT +" + std::to_string(tiers[0].Gems)) << "it says what a tap gets";
    const int gems = Save().Gems();

    Tap(Claim());  // the claim lands in the last frame of the tap
    const SaveData stored = OnDisk();
    EXPECT_EQ(stored.Gems, gems + tiers[0].Gems);
    EXPECT_EQ(stored.DailyGemsCurrentTier, 1);
    EXPECT_GE(stored.DailyGemsLastClaimDate, kChristmas);
    EXPECT_LT(stored.DailyGemsLastClaimDate, kChristmas + 60 * Clock::TicksPerSecond);
    EXPECT_FALSE(ClaimShown());
    const auto* time = FindChild(Canvas().PanelMainMenu()->GetTransform(), "DailyTime");
    ASSERT_NE(time, nullptr);
    EXPECT_TRUE(time->ActiveInHierarchy()) << "the countdown shows";
    Frames(90);  // the gems received rise off the pill and fade
    EXPECT_THAT(PillReads(), ::testing::MatchesRegex("\uf017 23:59:[0-9][0-9] \\+" + std::to_string(tiers[1].Gems)))
        << "the wait, not the gift";

    Relaunch(4);
    ASSERT_TRUE(MenuReady());
    EXPECT_FALSE(ClaimShown()) << "the next tier waits its hours, across a restart";
    EXPECT_EQ(Save().DailyGemsCurrentTier(), 1);

    Clock::Advance(static_cast<Clock::Ticks>(tiers[1].Hours * 3600.0f) * Clock::TicksPerSecond);
    ASSERT_TRUE(FramesUntil([this] { return ClaimShown(); }, 2 * 60)) << "the countdown's end on the menu";
    EXPECT_EQ(PillReads(), "\uf06b FREE GIFT +" + std::to_string(tiers[1].Gems));
    Relaunch(5);
    ASSERT_TRUE(MenuReady());
    ASSERT_TRUE(ClaimShown()) << "a day later";
    Tap(Claim());
    EXPECT_EQ(Save().Gems(), gems + tiers[0].Gems + tiers[1].Gems);

    Relaunch(6);
    ASSERT_TRUE(MenuReady());
    EXPECT_EQ(Save().Gems(), gems + tiers[0].Gems + tiers[1].Gems);
    EXPECT_EQ(Save().DailyGemsCurrentTier(), 2);
    EXPECT_FALSE(ClaimShown());
}

TEST_F(DailySessionTest, APlayersPilotClaimsAVideoTierThenPressesPlay) {
    const auto& tiers = assets_.Game.dailyGems.Tiers;
    ASSERT_GE(tiers.size(), 3u);
    ASSERT_TRUE(tiers[2].ShowAd);
    Launch(assets_.Services, 3);
    ASSERT_TRUE(MenuReady());
    for (int day = 0; day < 2; ++day) {
        Tap(Claim());
        Clock::Advance(48 * Clock::TicksPerHour);
        ASSERT_TRUE(FramesUntil([this] { return ClaimShown(); }, 2 * 60)) << "day " << day;
    }
    ASSERT_EQ(Save().DailyGemsCurrentTier(), 2);
    const int gems = Save().Gems();

    auto* pilot = GameObject::Create("Pilot")->AddComponent<MenuPilot>(parts_.Pilot, MenuPilot::Style::Player);
    ASSERT_TRUE(FramesUntil([] { return IsOpen(Canvas().PanelGame()); }, 90 * 60)) << "PLAY after the claim";
    EXPECT_EQ(pilot->DailyTaps(), 1u);
    EXPECT_EQ(Network().Counts().RewardedShown, 1u) << "the video tier played its video";
    EXPECT_EQ(Save().Gems(), gems + tiers[2].Gems) << "paid for the watched video";
    EXPECT_EQ(Save().DailyGemsCurrentTier(), 3);
}

}  // namespace
}  // namespace RolvexTest
