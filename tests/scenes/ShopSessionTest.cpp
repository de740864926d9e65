// The hero shop in a player's session through the shipped screens: gems
// earned, the shop opened from the menu's marked button, heroes browsed both
// ways round the ring, one bought with the exact balance, an older one chosen
// again, a browse closed without choosing; a restart finds the owned heroes
// and the current one in the save.

#include <gtest/gtest.h>

#include <vector>

#include "definitions/Game.h"
#include "economy/PlayerSelection.h"
#include "foundation/JsonSerialization.h"
#include "gameplay/CameraController.h"
#include "platform/core/Find.h"
#include "platform/ui/Text.h"
#include "scenes/SessionFixture.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::FindFirstObjectByType;
using Nuvra::Platform::RectTransform;
using Nuvra::Platform::Text;

class ShopSessionTest : public SessionFixture {
protected:
    static PanelShop& Shop() { return *Canvas().PanelShop(); }
    static NuvraButton& ShopButton(std::string_view name) { return ButtonOf(Canvas().PanelShop(), name); }
    static const Text& ShopText(std::string_view name) {
        return *FindChild(Shop().GetTransform(), name)->GetComponent<Text>();
    }
    static bool Shown(std::string_view name) {
        return FindChild(Shop().GetTransform(), name)->ActiveInHierarchy();
    }
    /// The model shown under the selection, or -1 when not exactly one is.
    static int ShownModel() {
        const Transform& heroes = PlayerSelection::Instance()->GetTransform();
        int shown = -1;
        for (std::size_t i = 0; i < heroes.ChildCount(); ++i) {
            if (!heroes.GetChild(i)->GetGameObject().ActiveSelf()) continue;
            if (shown >= 0) return -1;
            shown = static_cast<int>(i);
        }
        return shown;
    }
    /// The hero the shop shows, its name, model and speed bar in agreement (the bar on its track).
    static int ShownHero() {
        const int hero = Shop().SelectedHeroIndex();
        EXPECT_EQ(ShopText("HeroName").Content(), Game::CharactersShopData()[static_cast<std::size_t>(hero)].Name);
        EXPECT_EQ(ShownModel(), hero) << "the model and the name belong to one hero";
        const auto bar = FindChild(Shop().GetTransform(), "SpeedBar")->GetComponent<RectTransform>()->ScreenRect();
        const auto track = FindChild(Shop().GetTransform(), "SpeedTrack")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_TRUE(track.Contains(bar.Min()) && track.Contains(bar.Max())) << "hero " << hero << ": bar off its track";
        return hero;
    }
    static SaveData Stored() { return Nuvra::Utils::JsonSerialization::LoadJSON<SaveData>(); }
};

TEST_F(ShopSessionTest, HeroesBoughtAndChosenInTheShopAreInTheSaveAfterARestart) {
    Launch(assets_.Services, 3);
    ASSERT_TRUE(MenuOpens());
    SaveDataManager& save = *SaveDataManager::Instance();
    const int heroes = PlayerSelection::Instance()->HeroesCount();
    ASSERT_EQ(static_cast<std::size_t>(heroes), Game::CharactersShopData().size());
    std::vector<bool> owned(static_cast<std::size_t>(heroes), false);
    owned[0] = true;
    EXPECT_EQ(save.BoughtHeroes(), owned) << "a first start owns the first hero, one entry per hero";
    EXPECT_EQ(ShownModel(), 0);
    const GameObject& marker = *FindChild(Canvas().PanelMainMenu()->GetTransform(), "ShopCanBuy");
    EXPECT_FALSE(marker.ActiveSelf()) << "no gems, nothing to buy";

    // Gems from a run and its reward video, and the rest of the second hero's price as more runs would bring.
    ASSERT_TRUE(PlayUntilTheRewardIsOffered());
    WatchTheReward();
    Tap(ButtonOf(Canvas().PanelGameOver(), "MainMenuButton"));
    ASSERT_TRUE(MenuOpens());
    const int price = Game::CharactersShopData()[1].Price;
    ASSERT_GT(save.Gems(), 0);
    ASSERT_LT(save.Gems(), price);
    EXPECT_FALSE(marker.ActiveSelf());
    save.AddGems(price - save.Gems());
    EXPECT_TRUE(marker.ActiveSelf()) << "the balance reaches a price";

    Tap(ButtonOf(Canvas().PanelMainMenu(), "ShopButton"));
    ASSERT_TRUE(IsOpen(&Shop()));
    EXPECT_EQ(FindFirstObjectByType<CameraController>()->CurrentViewpoint()->GetGameObject().Name(), "ShopView");
    EXPECT_EQ(ShopText("Gems").Content(), std::to_string(price));
    EXPECT_EQ(ShownHero(), 0);
    EXPECT_EQ(ShopText("BoughtText").Content(), "IN USE");
    // Left round the ring once, then right: every hero, from both sides of the first.
    for (int step = 1; step <= heroes; ++step) {
        Tap(ShopButton("LeftButton"));
        EXPECT_EQ(ShownHero(), (heroes - step) % heroes);
    }
    for (int step = 1; step <= heroes + 1; ++step) {
        Tap(ShopButton("RightButton"));
        EXPECT_EQ(ShownHero(), step % heroes);
    }
    ASSERT_EQ(ShownHero(), 1);
    EXPECT_TRUE(Shown("PriceText") && Shown("PriceGemIcon") && !Shown("BoughtText"));
    EXPECT_EQ(ShopText("PriceText").Content(), std::to_string(price));

    Tap(ShopButton("BuyButton"));
    EXPECT_EQ(save.Gems(), 0) << "the exact balance buys";
    owned[1] = true;
    EXPECT_EQ(save.BoughtHeroes(), owned);
    EXPECT_EQ(save.CurrentHero(), 1);
    EXPECT_EQ(Stored().CurrentHero, 1) << "saved at once";
    EXPECT_EQ(ShopText("BoughtText").Content(), "IN USE");
    ASSERT_TRUE(IsOpen(Canvas().PanelRateUs())) << "the prompt after a purchase";
    Tap(ButtonOf(Canvas().PanelRateUs(), "NoButton"));
    Frames(30);
    EXPECT_FALSE(Canvas().PanelRateUs()->GetGameObject().ActiveInHierarchy());

    // The first hero again: owned, not current.
    Tap(ShopButton("LeftButton"));
    ASSERT_EQ(ShownHero(), 0);
    EXPECT_EQ(ShopText("BoughtText").Content(), "USE");
    Tap(ShopButton("BuyButton"));
    EXPECT_EQ(save.CurrentHero(), 0);
    EXPECT_EQ(Stored().CurrentHero, 0);
    EXPECT_EQ(ShopText("BoughtText").Content(), "IN USE");

    // Browsed, not chosen: back at the menu the current hero shows again.
    Tap(ShopButton("RightButton"));
    Tap(ShopButton("RightButton"));
    EXPECT_EQ(ShownModel(), 2);
    Tap(ShopButton("BackButton"));
    ASSERT_TRUE(MenuOpens());
    Frames(30);
    EXPECT_FALSE(Shop().GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(ShownModel(), 0);
    EXPECT_EQ(FindFirstObjectByType<CameraController>()->CurrentViewpoint()->GetGameObject().Name(), "MenuView");
    EXPECT_EQ(save.CurrentHero(), 0);

    Relaunch(4);
    ASSERT_TRUE(MenuOpens());
    EXPECT_EQ(SaveDataManager::Instance()->BoughtHeroes(), owned);
    EXPECT_EQ(SaveDataManager::Instance()->CurrentHero(), 0);
    EXPECT_EQ(SaveDataManager::Instance()->Gems(), 0);
    EXPECT_EQ(ShownModel(), 0);
}

// The shop waiting for a tap allocates nothing, and browsing only shows and hides the models built at the start.
TEST_F(ShopSessionTest, BrowsingTheShopBuildsNoModelAndItsFramesAllocateNothing) {
    Launch(assets_.Services, 5);
    ASSERT_TRUE(MenuOpens());
    std::vector<const GameObject*> models;
    const Transform& heroes = PlayerSelection::Instance()->GetTransform();
    for (std::size_t i = 0; i < heroes.ChildCount(); ++i) models.push_back(&heroes.GetChild(i)->GetGameObject());
    Tap(ButtonOf(Canvas().PanelMainMenu(), "ShopButton"));
    ASSERT_TRUE(IsOpen(&Shop()));
    // Behind: the opening, the services' start-up traffic (as on the menu).
    Frames(600);
    for (std::size_t i = 0; i < models.size(); ++i) {
        AllocationCounter counter;
        Tap(ShopButton("RightButton"));
        Frames(120);  // the hero turns, the camera settles
        EXPECT_EQ(counter.Count(), 0) << "browsing to hero " << Shop().SelectedHeroIndex();
    }
    {
        AllocationCounter counter;
        Frames(600);
        EXPECT_EQ(counter.Count(), 0) << "in the shop";
    }
    ASSERT_EQ(heroes.ChildCount(), models.size());
    for (std::size_t i = 0; i < models.size(); ++i) EXPECT_EQ(&heroes.GetChild(i)->GetGameObject(), models[i]);
}

// The player's pilot, on a menu that marks a hero as affordable, buys the first one it can pay for
// right of the current hero, answers the prompt and goes back to PLAY, once per game over.
TEST_F(ShopSessionTest, ThePlayersPilotBuysTheFirstHeroItCanPayForThenPlays) {
    Launch(assets_.Services, 3);
    ASSERT_TRUE(MenuOpens());
    SaveDataManager& save = *SaveDataManager::Instance();
    const int price = Game::CharactersShopData()[2].Price;
    save.BoughtHeroes()[1] = true;
    save.AddGems(price + 7);  // the second hero is owned, the third within the balance, the fourth beyond
    auto* pilot = GameObject::Create("Pilot")->AddComponent<MenuPilot>(parts_.Pilot, MenuPilot::Style::Player);
    ASSERT_TRUE(FramesUntil([] { return IsOpen(Canvas().PanelGame()); }, 60 * 60)) << "the pilot plays in the end";
    // A first start: the pilot claims the daily reward's first tier (no video) before it shops.
    const auto& firstTier = assets_.Game.dailyGems.Tiers.at(0);
    ASSERT_FALSE(firstTier.ShowAd);
    EXPECT_EQ(pilot->DailyTaps(), 1u);
    EXPECT_EQ(save.Gems(), 7 + firstTier.Gems);
    EXPECT_EQ(save.BoughtHeroes(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(save.CurrentHero(), 2);
    EXPECT_EQ(ShownModel(), 2);
    EXPECT_EQ(pilot->BuyTaps(), 1u);
    EXPECT_EQ(pilot->RateUsTaps(), 1u);
    EXPECT_EQ(pilot->ShopTaps(), 4u) << "in, right twice, back";
    EXPECT_EQ(pilot->StartTaps(), 1u);
    EXPECT_FALSE(Canvas().PanelRateUs()->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace RolvexTest
