// The shop's rules on the save record: what a purchase takes and gives, and what it refuses.

#include <gtest/gtest.h>

#include <vector>

#include "economy/AchievementsManager.h"
#include "economy/HeroPurchase.h"
#include "economy/PlayerSelection.h"
#include "services/ServicesFixture.h"

namespace RolvexTest {
namespace {

using Nuvra::Games::Rolvex::HeroPurchase;
using Nuvra::Games::Rolvex::PlayerSelection;

class HeroPurchaseTest : public ServicesFixture {
protected:
    // Lets the settings arrive and runs a frame, then clears the progress recorded on the way, so
    // a test sees just what its own purchases report. Ownership is sized to the shop's list with
    // hero 0 owned, the one hero that the loops below never buy.
    HeroPurchaseTest() {
        GameObject::Create("AchievementsManager")->AddComponent<AchievementsManager>();
        SettingsArrive();
        Frames(1);
        world.social->progress.clear();
        save->BoughtHeroes().assign(Game::CharactersShopData().size(), false);
        save->BoughtHeroes()[0] = true;
    }
    int Price(int hero) const { return PlayerSelection::GetPriceForHero(hero); }
};

TEST_F(HeroPurchaseTest, APurchaseTakesThePriceOnceAndRefusesWhatItCannotSell) {
    const int last = static_cast<int>(Game::CharactersShopData().size()) - 1;
    struct Case {
        const char* what;
        int hero;
        int gems;
        bool paid;
    };
    // The price is tested from both sides: Price(1) - 1 must be refused and Price(1) accepted. The
    // other rows carry a million gems, so that a refusal comes from the hero's index or ownership
    // and not from the balance.
    const Case cases[] = {
        {"one gem short", 1, Price(1) - 1, false},
        {"exactly the price", 1, Price(1), true},
        {"owned already", 0, 1'000'000, false},
        {"no such hero", last + 1, 1'000'000, false},
        {"a negative index", -1, 1'000'000, false},
    };
    for (const Case& c : cases) {
        // The paid row leaves hero 1 owned and the gems spent, so the record is rebuilt before
        // each row.
        save->BoughtHeroes().assign(Game::CharactersShopData().size(), false);
        save->BoughtHeroes()[0] = true;
        save->SetGems(c.gems);
        const std::vector<bool> ownedBefore = save->BoughtHeroes();
        EXPECT_EQ(HeroPurchase::Pay(*save, c.hero), c.paid) << c.what;
        if (c.paid) {
            EXPECT_EQ(save->Gems(), c.gems - Price(c.hero)) << c.what;
            EXPECT_TRUE(HeroPurchase::IsBought(*save, c.hero)) << c.what;
            EXPECT_FALSE(HeroPurchase::Pay(*save, c.hero)) << c.what << ": paid twice";
            EXPECT_EQ(save->Gems(), c.gems - Price(c.hero)) << c.what << ": paid twice";
        } else {
            EXPECT_EQ(save->Gems(), c.gems) << c.what;
            EXPECT_EQ(save->BoughtHeroes(), ownedBefore) << c.what;
        }
    }
}

TEST_F(HeroPurchaseTest, BuyingTheLastHeroUnlocksTheAllHeroesAchievement) {
    const int heroes = static_cast<int>(Game::CharactersShopData().size());
    save->SetGems(10'000'000);
    // Progress must still be empty before every purchase, which proves that the last one alone
    // reports the achievement. With three heroes, the check runs before buying 1 and 2, and the
    // entry appears after 2.
    for (int hero = 1; hero < heroes; ++hero) {
        EXPECT_TRUE(world.social->progress.empty()) << "before hero " << hero;
        ASSERT_TRUE(HeroPurchase::Pay(*save, hero)) << hero;
    }
    ASSERT_EQ(world.social->progress.size(), 1u);
    EXPECT_EQ(world.social->progress.begin()->first, Game::GameServices().AchievementsHashes()[4]);
}

}  // namespace
}  // namespace RolvexTest
