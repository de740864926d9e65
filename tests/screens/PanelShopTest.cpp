// The hero shop and the hero models it browses: the ring, buying, choosing,
// the price and speed shown, the models restored when it closes, and the main
// menu's way in with its can-buy marker. Heroes and prices are the shipped
// ones (0, 150, 400, 900, 2000 gems).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/Game.h"
#include "economy/AchievementsManager.h"
#include "economy/PlayerSelection.h"
#include "foundation/JsonSerialization.h"
#include "platform/ui/Button.h"
#include "progress/SaveDataManager.h"
#include "screens/ScreensFixture.h"

namespace RolvexTest {
namespace {

using Nuvra::Games::Rolvex::PanelShop;
using Nuvra::Games::Rolvex::PanelShopParts;
using Nuvra::Games::Rolvex::PlayerSelection;
using Nuvra::Platform::Image;
using Nuvra::Platform::RectTransform;

// The index isn't checked against the table here, so callers must stay between 0 and the number of
// heroes less one.
const Nuvra::Games::Rolvex::CharacterShopDataDef& Hero(int index) {
    return Game::CharactersShopData()[static_cast<std::size_t>(index)];
}

// The base builds its screens without a canvas, because this fixture needs one that holds a shop
// and a menu with a shop button. The base's own menu is still built but isn't handed to this
// canvas, so tests must look at shopMenu and not at menu.
class PanelShopTest : public ScreensFixture {
protected:
    // The order matters: the managers and the bought flags come before the shop is built, and
    // every panel exists before the canvas takes its pointers. Only then do the services finish
    // and one frame run, after which the main menu must be open.
    PanelShopTest() : ScreensFixture(false) {
        achievements = GameObject::Create("AchievementsManager")->AddComponent<AchievementsManager>();
        GameObject* heroes = GameObject::Create("HeroSelection");
        selection = heroes->AddComponent<PlayerSelection>();
        for (std::size_t i = 0; i < Game::CharactersShopData().size(); ++i) {
            // The models are created in table order, so a child's place under HeroSelection is its
            // hero's index. ShownModel depends on that.
            GameObject::Create("Hero" + std::to_string(i), &heroes->GetTransform());
        }
        // One flag per hero, all cleared and then only hero 0 owned, so a test starts from the
        // same ownership and can index any hero.
        save->BoughtHeroes().assign(Game::CharactersShopData().size(), false);
        save->BoughtHeroes()[0] = true;
        BuildShop();
        BuildMenu();
        canvas = root->AddComponent<GameCanvas>(
            GameCanvasPanels{game, gameOver, shopMenu, settings, shop, rateUs, adsBlock});
        SettingsArrive();  // the game service exists, for the all-heroes achievement
        OpenTheLaunchGate();
        Frames(1);
        // An EXPECT, since GoogleTest's fatal assertions return from the function and can't be
        // used in a constructor.
        EXPECT_EQ(shopMenu->CurrentState(), NuvraPanel::State::Open);
    }

    // Goes in by the menu's button, as a player would. The tap's own sound is forgotten
    // afterwards, so a test that reads Played() hears only what it does itself. A failed ASSERT
    // here leaves this helper but doesn't stop the calling test.
    void OpenShop() {
        Tap(*shopButton);
        ASSERT_EQ(shop->CurrentState(), NuvraPanel::State::Open);
        ForgetSounds();
    }
    // Sets flags directly and clears none: heroes owned before stay owned, so a test with several
    // cases has to reset the list itself.
    void Own(std::initializer_list<int> heroes) {
        for (const int hero : heroes) save->BoughtHeroes()[static_cast<std::size_t>(hero)] = true;
    }
    /// The model shown, or -1 when not exactly one is.
    int ShownModel() const {
        // Starts at -1, which is what comes back when no model is active. A second active model
        // also gives -1 at once, so two overlapping models can't pass for one.
        int shown = -1;
        const auto& heroes = selection->GetTransform();
        for (std::size_t i = 0; i < heroes.ChildCount(); ++i) {
            if (!heroes.GetChild(i)->GetGameObject().ActiveSelf()) continue;
            if (shown >= 0) return -1;
            shown = static_cast<int>(i);
        }
        return shown;
    }
    /// The shop's hero by its name, and the model, agree; the hero's index.
    int ShownHero() const {
        // Three things are tied together: the name on the label, the active model and the shop's
        // own index. Tests that compare the result with a number therefore check all three at
        // once.
        EXPECT_EQ(parts_.CharacterName->Content(), Hero(shop->SelectedHeroIndex()).Name);
        EXPECT_EQ(ShownModel(), shop->SelectedHeroIndex()) << "the model and the name belong to one hero";
        return shop->SelectedHeroIndex();
    }
    bool Interactable() const { return parts_.Buy->Button()->Interactable(); }
    float SpeedBarX() const { return parts_.SpeedBar->GetComponent<RectTransform>()->AnchoredPosition().x; }
    // Loads a separate copy of the stored data instead of reading the save object, so a test can
    // tell what was written from what has only changed in memory.
    static Nuvra::Games::Rolvex::SaveData Stored() {
        return Nuvra::Utils::JsonSerialization::LoadJSON<Nuvra::Games::Rolvex::SaveData>();
    }

    // Filled by BuildShop before the panel is made. The speed bar test copies it, so a second shop
    // can drive the same elements with other settings.
    PanelShopParts parts_;
    PanelShop* shop = nullptr;
    PanelMainMenu* shopMenu = nullptr;
    NuvraButton* shopButton = nullptr;
    GameObject* canBuy = nullptr;
    PlayerSelection* selection = nullptr;
    AchievementsManager* achievements = nullptr;

private:
    // Anchors are fractions of the parent with y counted from the bottom, so {0, 0} to {1, 1}
    // covers the parent.
    GameObject* Place(GameObject& parent, const char* name, glm::vec2 min, glm::vec2 max) {
        GameObject* object = GameObject::Create(name, &parent.GetTransform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchorMin(min);
        rect->SetAnchorMax(max);
        return object;
    }
    NuvraButton* ButtonAt(GameObject& panel, const char* name, Cell cell) {
        // Rows count from the top but anchors from the bottom, hence the subtraction. Buy in cell
        // {1, 5} gets min (0.25, 0) and, one cell further, max (0.5, 0.167). The cast to float
        // matters: in whole numbers, column 1 of 4 would give 0.
        const glm::vec2 min{cell.col / float(Columns), 1.0f - (cell.row + 1) / float(Rows)};
        GameObject* object = Place(panel, name, min, min + glm::vec2(1.0f / Columns, 1.0f / Rows));
        object->AddComponent<Image>();
        // The last colour's alpha of 0.4 is the one the buying test expects on the "IN USE" label,
        // so the two must change together.
        object->AddComponent<Nuvra::Platform::Button>()->SetColors(
            {{1, 1, 1, 1}, {1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}, {0.6f, 0.6f, 0.6f, 0.4f}});
        return object->AddComponent<NuvraButton>();
    }
    Text* Label(GameObject& panel, const char* name) {
        auto* text = Place(panel, name, {0.0f, 0.0f}, {0.1f, 0.1f})->AddComponent<Text>();
        // A label mustn't catch the pointer, or one lying on a button would take the tap meant for
        // it.
        text->SetRaycastTarget(false);
        return text;
    }
    void BuildShop() {
        GameObject* object = Place(*root, "PanelShop", {0.0f, 0.0f}, {1.0f, 1.0f});
        parts_.Gems = Label(*object, "Gems");
        parts_.CharacterName = Label(*object, "Name");
        parts_.SpeedBar = Place(*object, "SpeedBar", {0.0f, 0.5f}, {0.0f, 0.5f})->AddComponent<Image>();
        // The speed test expects x to be replaced and y to remain -40, and it adds the bar's width
        // of 20 to the fill.
        parts_.SpeedBar->GetComponent<RectTransform>()->SetAnchoredPosition({3.0f, -40.0f});
        parts_.SpeedBar->GetComponent<RectTransform>()->SetSizeDelta({20.0f, 8.0f});
        parts_.SpeedFill = Place(*object, "SpeedFill", {0.0f, 0.5f}, {0.0f, 0.5f})->AddComponent<Image>();
        parts_.SpeedFill->GetComponent<RectTransform>()->SetSizeDelta({20.0f, 8.0f});
        parts_.Left = ButtonAt(*object, "Left", {0, 3});
        parts_.Right = ButtonAt(*object, "Right", {3, 3});
        parts_.Buy = ButtonAt(*object, "Buy", {1, 5});
        parts_.Back = ButtonAt(*object, "Back", {0, 0});
        parts_.BuyButtonBought = Label(parts_.Buy->GetGameObject(), "Bought");
        parts_.BuyButtonPrice = Label(parts_.Buy->GetGameObject(), "Price");
        // The buying test holds the same colour as its original, to see that the price isn't
        // tinted.
        parts_.BuyButtonPrice->SetColor({0.9f, 0.9f, 0.2f, 1.0f});
        parts_.BuyButtonGem = Place(parts_.Buy->GetGameObject(), "Gem", {0, 0}, {0.1f, 0.1f})->AddComponent<Image>();
        parts_.BuyLocked = Place(parts_.Buy->GetGameObject(), "Locked", {0, 0}, {1, 1});
        // The locked cover spans the whole button. Without this it could take the press, and a
        // refused purchase would no longer be heard as an error.
        parts_.BuyLocked->AddComponent<Image>()->SetRaycastTarget(false);
        parts_.BuyMissing = Label(*object, "Missing");
        // Comes last because the panel is given the parts as they are at this moment.
        shop = object->AddComponent<PanelShop>(parts_);
    }
    void BuildMenu() {
        GameObject* object = Place(*root, "ShopMenu", {0.0f, 0.0f}, {1.0f, 1.0f});
        shopButton = ButtonAt(*object, "Shop", {1, 1});
        canBuy = Place(shopButton->GetGameObject(), "CanBuy", {0.9f, 0.9f}, {1.0f, 1.0f});
        // The marker is first and the shop button fourth. The null entries are the settings,
        // leaderboard and achievements buttons, which this menu does without.
        shopMenu = object->AddComponent<PanelMainMenu>(
            PanelMainMenuParts{canBuy, ButtonAt(*object, "Start", {0, 1}), nullptr, shopButton, nullptr, nullptr});
    }
};

TEST_F(PanelShopTest, BrowsingGoesRoundTheRingWithTheModelAndTheNameOfOneHero) {
    const int last = static_cast<int>(Game::CharactersShopData().size()) - 1;
    save->SetCurrentHero(0);
    OpenShop();
    EXPECT_EQ(ShownHero(), 0);
    // Steps from hero 0: left wraps to the last, right wraps back, and on round the ring.
    struct Step {
        NuvraButton* button;
        int expected;
    };
    // With five heroes this visits 4, 0, 1, 0, 4, 3, so the ring is crossed from both ends and in
    // both directions.
    const Step steps[] = {{parts_.Left, last}, {parts_.Right, 0}, {parts_.Right, 1},
                          {parts_.Left, 0},    {parts_.Left, last}, {parts_.Left, last - 1}};
    for (const Step& step : steps) {
        Tap(*step.button);
        EXPECT_EQ(ShownHero(), step.expected);
        EXPECT_EQ(selection->IndexPlayer(), step.expected);
    }
    // The steps ended on hero 3, so two to the right pass 4 and reach 0. With the six steps
    // before, that makes the eight button sounds expected below.
    for (int i = 0; i < 2; ++i) Tap(*parts_.Right);
    EXPECT_EQ(ShownHero(), 0) << "past the last, the first";
    EXPECT_EQ(Played(), std::vector<std::string>(8, "button"));
    EXPECT_EQ(Stored().CurrentHero, 0) << "browsing is never saved";
    EXPECT_EQ(save->CurrentHero(), 0);
}

// The buy button of each kind of hero: what it shows, and what a press does.
TEST_F(PanelShopTest, TheBuyButtonBuysChoosesOrRefusesAsTheHeroAndTheBalanceAllow) {
    const Nuvra::Platform::Color original{0.9f, 0.9f, 0.2f, 1.0f};
    struct Case {
        const char* what;
        int current;
        int shown;  // right of the current hero, 0 to 2 steps
        int gems;
        // The button before the press.
        const char* label;  // "IN USE", "USE", or the price
        bool interactable;
        // After the press.
        int gemsAfter;
        int currentAfter;
        bool rateUsOpens;
        const char* sound;  // the one sound heard: a purchase's is the balance change's, not the button's
    };
    // The shown hero is counted round the ring from the current one. In the fourth case the
    // current hero is 3, so two steps right pass 4 and land on hero 0, which is owned and offers
    // "USE". In the third, hero 1 costs 150 against a balance of 149.
    const Case cases[] = {
        {"the exact price buys, leaving 0", 0, 1, 150, "150", true, 0, 1, true, "gem"},
        {"more than the price buys", 0, 2, 1000, "400", true, 600, 2, true, "gem"},
        {"one gem short refuses", 0, 1, 149, "150", false, 149, 0, false, "error"},
        {"an owned hero not current is chosen", 3, 2, 10, "USE", true, 10, 0, false, "button"},
        {"the current hero stays current", 3, 0, 10, "IN USE", false, 10, 3, false, "button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Heroes 0 and 3 are owned in every case. The list is cleared at the end of each round, so
        // a hero bought in one case is for sale again in the next.
        Own({0, 3});
        save->SetCurrentHero(c.current);
        save->SetGems(c.gems);
        OpenShop();
        for (int i = 0; i < c.shown; ++i) Tap(*parts_.Right);
        const int hero = ShownHero();
        const bool owned = save->BoughtHeroes()[static_cast<std::size_t>(hero)];
        if (owned) {
            EXPECT_EQ(parts_.BuyButtonBought->Content(), c.label);
        } else {
            EXPECT_EQ(parts_.BuyButtonPrice->Content(), c.label);
            EXPECT_EQ(parts_.BuyButtonPrice->Color(), original) << "the price as designed; the button says the rest";
        }
        EXPECT_EQ(Shown(*parts_.BuyButtonBought), owned);
        EXPECT_EQ(Shown(*parts_.BuyButtonPrice), !owned);
        EXPECT_EQ(Shown(*parts_.BuyButtonGem), !owned);
        EXPECT_EQ(Interactable(), c.interactable);
        // Counted after the setup and the browsing, so only the press on Buy can add to it.
        const auto saves = save->SavesAttempted();
        ForgetSounds();

        Tap(*parts_.Buy);
        EXPECT_EQ(save->Gems(), c.gemsAfter);
        EXPECT_EQ(save->CurrentHero(), c.currentAfter);
        EXPECT_EQ(rateUs->CurrentState() == NuvraPanel::State::Open, c.rateUsOpens);
        EXPECT_EQ(Played(), std::vector<std::string>{c.sound});
        // Also true when the hero was current already: pressing "IN USE" is expected to save once,
        // though the button isn't interactable. Only the refused purchase leaves the count alone.
        const bool chosen = c.currentAfter == hero;
        EXPECT_EQ(save->SavesAttempted(), saves + (chosen ? 1 : 0)) << "saved at once, or not at all";
        if (chosen) {
            EXPECT_TRUE(save->BoughtHeroes()[static_cast<std::size_t>(hero)]);
            EXPECT_EQ(Stored().CurrentHero, hero);
            EXPECT_EQ(Stored().Gems, c.gemsAfter);
            EXPECT_EQ(Stored().BoughtHeroes, save->BoughtHeroes());
            EXPECT_EQ(parts_.BuyButtonBought->Content(), "IN USE");
            EXPECT_TRUE(Shown(*parts_.BuyButtonBought));
            EXPECT_FALSE(Interactable());
            EXPECT_FLOAT_EQ(parts_.BuyButtonBought->Color().w, 0.4f) << "the disabled colour's alpha";
        } else {
            EXPECT_FALSE(save->BoughtHeroes()[static_cast<std::size_t>(hero)]);
        }
        // A purchase opens the rating panel. It is closed before going back, so the next case
        // finds it shut and can test it afresh.
        if (rateUs->CurrentState() == NuvraPanel::State::Open) rateUs->Close();
        Tap(*parts_.Back);
        // Closing takes some frames, and the next case needs the menu open again to tap its shop
        // button.
        Frames(30);
        ASSERT_EQ(shopMenu->CurrentState(), NuvraPanel::State::Open);
        save->BoughtHeroes().assign(save->BoughtHeroes().size(), false);
    }
}

TEST_F(PanelShopTest, ClosingAfterBrowsingShowsTheCurrentHeroAgain) {
    Own({2});
    save->SetCurrentHero(2);
    Frames(1);
    OpenShop();
    // From hero 2, two steps right show hero 4, which isn't owned. Closing must drop that choice
    // and bring model 2 back.
    Tap(*parts_.Right);
    Tap(*parts_.Right);
    EXPECT_EQ(ShownModel(), 4);
    Tap(*parts_.Back);
    Frames(30);
    EXPECT_EQ(ShownModel(), 2);
    EXPECT_EQ(selection->IndexPlayer(), 2);
    EXPECT_FALSE(Shown(*shop)) << "hidden";
    EXPECT_EQ(shopMenu->CurrentState(), NuvraPanel::State::Open);
    // The back key does the same.
    OpenShop();
    Tap(*parts_.Left);
    PressBack();
    Frames(30);
    EXPECT_EQ(ShownModel(), 2);
    EXPECT_EQ(shopMenu->CurrentState(), NuvraPanel::State::Open);
}

TEST_F(PanelShopTest, TheBalanceShownFollowsEveryGemChangeWhileTheShopIsShown) {
    save->SetGems(42);
    OpenShop();
    EXPECT_EQ(parts_.Gems->Content(), "42");
    // No frame runs between the change and the check, so the label has to be updated by the change
    // itself.
    save->AddGems(8);
    EXPECT_EQ(parts_.Gems->Content(), "50");
}

TEST_F(PanelShopTest, TheSpeedBarMovesInProportionToTheHerosSpeedKeepingItsHeight) {
    // The shipped first hero runs at 14.5: half of 29, all of 14.5.
    struct Case {
        float fullSpeed;
        float travel;
        float expected;
    };
    // The expected place is speed / full speed * travel: 14.5 / 29 * 571 = 285.5. When the full
    // speed equals the hero's, the bar goes the whole travel.
    for (const Case c : {Case{29.0f, 571.0f, 285.5f}, Case{14.5f, 571.0f, 571.0f}, Case{14.5f, 300.0f, 300.0f}}) {
        PanelShopParts own = parts_;
        own.SpeedBarFullSpeed = c.fullSpeed;
        own.SpeedBarTravel = c.travel;
        GameObject* object = GameObject::Create("OtherShop", &root->GetTransform());
        object->AddComponent<RectTransform>();
        // This second shop moves the same bar and fill as the fixture's, which stays closed
        // meanwhile.
        auto* other = object->AddComponent<PanelShop>(own);
        save->SetCurrentHero(0);
        other->Open();
        const glm::vec2 at = parts_.SpeedBar->GetComponent<RectTransform>()->AnchoredPosition();
        EXPECT_FLOAT_EQ(at.x, c.expected) << c.fullSpeed << " " << c.travel;
        EXPECT_FLOAT_EQ(at.y, -40.0f);
        // The fill runs from the bar's place at speed 0 to the bar's far end.
        const glm::vec2 fill = parts_.SpeedFill->GetComponent<RectTransform>()->SizeDelta();
        EXPECT_FLOAT_EQ(fill.x, c.expected + 20.0f) << c.fullSpeed << " " << c.travel;
        EXPECT_FLOAT_EQ(fill.y, 8.0f) << "its height stays the designers'";
        // Destroyed at once, so that no earlier shop is left holding the shared bar when the next
        // case or the fixture's shop opens.
        GameObject::DestroyImmediate(object);
    }
    save->SetCurrentHero(0);
    OpenShop();
    // The defaults are a full speed of 11 and a travel of 571. 14.5 / 11 is about 1.318, so the
    // bar is expected near 752.7: the ratio isn't held to 1.
    EXPECT_FLOAT_EQ(SpeedBarX(), 14.5f / 11.0f * 571.0f) << "the defaults";
}

// A hero the balance cannot pay looks out of reach, with what is missing; the moment the
// balance allows it, or for an owned hero, that goes.
TEST_F(PanelShopTest, APriceBeyondTheBalanceShowsNotAvailableWithTheGemsMissing) {
    struct Case {
        int shown;  // right of hero 0
        int gems;
        const char* missing;  // null: within reach
    };
    // The missing gems are the price less the balance: hero 3 costs 900, so 500 leaves 400 to
    // find. Exactly one missing reads "GEM", not "GEMS". Hero 0 is owned, so an empty balance asks
    // for nothing.
    const Case cases[] = {
        {1, 0, "NEED 150 MORE GEMS"}, {1, 149, "NEED 1 MORE GEM"}, {1, 150, nullptr},
        {3, 500, "NEED 400 MORE GEMS"}, {4, 1999, "NEED 1 MORE GEM"}, {0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shown) + " with " + std::to_string(c.gems));
        save->SetCurrentHero(0);
        save->SetGems(c.gems);
        OpenShop();
        for (int i = 0; i < c.shown; ++i) Tap(*parts_.Right);
        EXPECT_EQ(Shown(*parts_.BuyMissing), c.missing != nullptr);
        EXPECT_EQ(parts_.BuyLocked->ActiveInHierarchy(), c.missing != nullptr);
        if (c.missing != nullptr) {
            EXPECT_EQ(parts_.BuyMissing->Content(), c.missing);
            EXPECT_FALSE(Interactable()) << "not a button that looks tappable";
            EXPECT_EQ(parts_.Buy->Button()->CurrentState(), Nuvra::Platform::ButtonState::Disabled);
        }
        Tap(*parts_.Back);
        Frames(30);
    }

    // The balance grows while the hero is shown: within reach at once, and back out of it.
    save->SetGems(100);
    OpenShop();
    Tap(*parts_.Right);
    ASSERT_TRUE(Shown(*parts_.BuyMissing));
    EXPECT_EQ(parts_.BuyMissing->Content(), "NEED 50 MORE GEMS");
    // 100 + 50 meets the price of 150 exactly. The checks follow without a frame or another tap,
    // so the open shop must react to the balance alone.
    save->AddGems(50);
    EXPECT_FALSE(Shown(*parts_.BuyMissing));
    EXPECT_FALSE(parts_.BuyLocked->ActiveInHierarchy());
    EXPECT_TRUE(Interactable());
    save->SetGems(120);
    EXPECT_EQ(parts_.BuyMissing->Content(), "NEED 30 MORE GEMS");
    EXPECT_FALSE(Interactable());
    ForgetSounds();
    Tap(*parts_.Buy);
    EXPECT_EQ(Played(), std::vector<std::string>{"error"}) << "a press on it says no";
    EXPECT_EQ(save->Gems(), 120);
}

TEST_F(PanelShopTest, BuyingTheLastHeroAsksForTheAllHeroesAchievement) {
    Own({0, 1, 2, 3});
    save->SetGems(2000);
    OpenShop();
    // One step left of hero 0 wraps to hero 4, the only one not owned, whose price of 2000 is the
    // whole balance.
    Tap(*parts_.Left);
    ASSERT_EQ(ShownHero(), 4);
    // Reports made before the purchase are dropped, so the single entry expected below must come
    // from it.
    world.social->progress.clear();
    Tap(*parts_.Buy);
    ASSERT_EQ(world.social->progress.size(), 1u);
    // The all-heroes achievement is taken to be the last in the table, so adding another after it
    // would break this check.
    EXPECT_EQ(world.social->progress[0].first, Game::GameServices().AchievementsHashes().back());
}

// The marker on the shop button: shown while some hero not owned is within the balance.
TEST_F(PanelShopTest, TheCanBuyMarkerFollowsTheOwnedHeroesAndTheBalance) {
    struct Case {
        std::vector<bool> owned;
        int gems;
        bool shown;
    };
    // The pairs sit on either side of a price: 149 and 150 for hero 1, 399 for hero 2 at 400. With
    // all owned, no balance shows the marker. In the last case hero 0 is for sale at 0, so even an
    // empty balance is enough.
    const Case cases[] = {
        {{true, false, false, false, false}, 149, false}, {{true, false, false, false, false}, 150, true},
        {{true, true, false, false, false}, 399, false},  {{true, true, true, true, false}, 2000, true},
        {{true, true, true, true, true}, 999999, false},   {{false, true, true, true, true}, 0, true},
    };
    for (const Case& c : cases) {
        // The flags go in before the gems, because the change of balance is what makes the menu
        // look at them again.
        save->BoughtHeroes() = c.owned;
        save->SetGems(c.gems);  // heard while the menu is shown
        EXPECT_EQ(canBuy->ActiveSelf(), c.shown) << c.gems;
    }
    // Opening refreshes it; hidden, the menu no longer follows the balance.
    save->BoughtHeroes() = {true, false, false, false, false};
    save->SetGems(0);
    ForgetSounds();
    Tap(*shopButton);
    Frames(30);
    ASSERT_FALSE(Shown(*shopMenu));
    EXPECT_EQ(Played(), std::vector<std::string>{"button"});
    // 150 would pay for hero 1, yet the marker stays off while the menu is hidden. Open() then has
    // to work it out anew.
    save->SetGems(150);
    EXPECT_FALSE(canBuy->ActiveSelf());
    shopMenu->Open();
    EXPECT_TRUE(canBuy->ActiveSelf());
}

}  // namespace
}  // namespace RolvexTest
