// The shipped assets agree with one another where no single loader can tell.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/Application.h"
#include "scenes/GameAssets.h"

namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::RuntimePlatform;

// A board or achievement the registration does not name shows on the service's screens
// under its raw id, and is missing from the list of what there is to earn.
TEST(GameAssetsTest, EveryBoardAndAchievementTheGameReportsToIsRegisteredWithItsName) {
    const auto assets = LoadGameAssets(std::filesystem::path(ROLVEX_ASSETS));
    ASSERT_TRUE(assets.Ok()) << assets.Error();
    const auto& services = assets.Value().Game.gameServices;
    const auto& catalogue = assets.Value().Services.GameService.Catalogue;
    for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::Other}) {
        const std::string& board = services.LeaderboardHash(platform);
        EXPECT_NE(catalogue.FindLeaderboard(board), nullptr) << board;
        const auto& achievements = services.AchievementsHashes(platform);
        for (std::size_t i = 0; i < achievements.size(); ++i) {
            const auto* registered = catalogue.FindAchievement(achievements[i]);
            ASSERT_NE(registered, nullptr) << achievements[i];
            EXPECT_EQ(registered, &catalogue.Achievements[i]) << "listed in the game's order: " << achievements[i];
        }
        EXPECT_EQ(catalogue.Achievements.size(), achievements.size()) << "nothing registered that cannot be earned";
    }
}

}  // namespace
