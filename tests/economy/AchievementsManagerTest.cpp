// When the achievements are asked for, through the real glue, facade and phone
// object down to a scripted game service that records every report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/AchievementsManager.h"
#include "services/ServicesFixture.h"

namespace RolvexTest {
namespace {

class AchievementsManagerTest : public ServicesFixture {
protected:
    AchievementsManagerTest() {
        achievements = GameObject::Create("AchievementsManager")->AddComponent<AchievementsManager>();
        SettingsArrive();  // the game-service facade exists from here on
        Frames(1);
        world.social->progress.clear();
    }
    /// The achievement indices reported since the last call, in order; every report is an unlock.
    std::vector<int> Reported() {
        std::vector<int> indices;
        const auto& ids = Game::GameServices().AchievementsHashes();
        for (const auto& [id, percent] : world.social->progress) {
            EXPECT_EQ(percent, 100.0) << id;
            for (std::size_t i = 0; i < ids.size(); ++i) {
                if (ids[i] == id) indices.push_back(static_cast<int>(i));
            }
        }
        world.social->progress.clear();
        return indices;
    }
    AchievementsManager* achievements = nullptr;
};

TEST_F(AchievementsManagerTest, EachNewBestAsksForEveryScoreAchievementItHasPassedStrictly) {
    struct Case {
        int best;
        std::vector<int> asked;
    };
    const Case cases[] = {{200, {}}, {201, {0}}, {500, {0}}, {1500, {0, 1, 2}}, {2001, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        score->UpdateHighScore(c.best);
        EXPECT_EQ(Reported(), c.asked) << "best " << c.best;
    }
    score->UpdateHighScore(2001);  // not a new best: nothing is tested
    EXPECT_TRUE(Reported().empty());
}

TEST_F(AchievementsManagerTest, ALeaderboardScoreAboveTheSavedBestTestsAsARunWould) {
    save->SetHighestScore(80);
    ThirdPartyManager::OnHighScoreLoadedCallback.Raise(1200);
    EXPECT_EQ(save->HighestScore(), 1200);
    EXPECT_EQ(Reported(), (std::vector<int>{0, 1, 2}));
}

TEST_F(AchievementsManagerTest, OwningEveryHeroAsksForTheLastAchievementAndNothingElseDoes) {
    auto& owned = save->BoughtHeroes();
    owned.assign(Game::CharactersShopData().size(), true);
    owned.back() = false;
    achievements->CheckAllHeroesAchievement();
    EXPECT_TRUE(Reported().empty()) << "one hero still to buy";
    owned.back() = true;
    achievements->CheckAllHeroesAchievement();
    EXPECT_EQ(Reported(), std::vector<int>{4});
    owned.clear();  // an empty list counts as every hero owned
    achievements->CheckAllHeroesAchievement();
    EXPECT_EQ(Reported(), std::vector<int>{4});
}

}  // namespace
}  // namespace RolvexTest
