/*
 * Checks the tables that bind screen elements by name, and the contracts that a layout file has to
 * meet. The tables are searched for repeated names, the contracts are compared with the list of
 * screens and, for the settings screen, element by element. Last, the shipped layout is loaded
 * against those same contracts, so a required element it lacks fails here.
 */
#include "screens/ScreenBindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace Nuvra::Games::Rolvex {
namespace {

// A template because each screen's binding has its own layout type. insert() reports false for a
// name already in the set, so every repeat is named and the loop goes on.
template <typename Layout>
void ExpectNamesOnce(const ScreenBinding<Layout>& binding) {
    std::set<std::string_view> names;
    for (const ElementBinding<Layout>& element : binding.Elements) {
        EXPECT_TRUE(names.insert(element.Name).second) << binding.Screen << "." << element.Name << " written twice";
    }
}

TEST(ScreenBindings, EachTableNamesAnElementOnce) {
    ExpectNamesOnce(PanelMainMenuBinding());
    ExpectNamesOnce(PanelGameBinding());
    ExpectNamesOnce(PanelGameOverBinding());
    ExpectNamesOnce(PanelPauseBinding());
    ExpectNamesOnce(PanelSettingsBinding());
    ExpectNamesOnce(PanelShopBinding());
    ExpectNamesOnce(PanelRateUsBinding());
    ExpectNamesOnce(SplashBinding());
}

// One contract per screen the file holds, in the tables' order, without the optional elements.
TEST(ScreenBindings, ContractsCoverEveryScreenWithTheRequiredElements) {
    const auto& contracts = ScreenContracts();
    std::vector<std::string_view> screens;
    for (const UiScreenContract& contract : contracts) screens.push_back(contract.Screen);
    std::vector<std::string_view> expected = ScreenNames();
    // Both lists are sorted first, so the order isn't compared, but a screen left out or listed
    // twice is still found.
    std::sort(screens.begin(), screens.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(screens, expected);

    const auto settings = std::find_if(contracts.begin(), contracts.end(),
                                       [](const UiScreenContract& c) { return c.Screen == "PanelSettings"; });
    // Fatal, because the lines below read through the iterator.
    ASSERT_NE(settings, contracts.end());
    std::vector<std::string_view> names;
    for (const UiElementContract& element : settings->Elements) names.push_back(element.Name);
    const std::vector<std::string_view> required = {"Heading",     "SoundButton", "SoundIcon", "RateUsButton",
                                                    "TermsButton", "BackButton",  "VersionText"};
    EXPECT_EQ(names, required) << "the music's switch is bound when there, never asked for";
    EXPECT_EQ(settings->Elements[1].Kind, UiElementKind::Button);
    EXPECT_EQ(settings->Elements[2].Kind, UiElementKind::Image);
}

TEST(ScreenBindings, ShippedLayoutMeetsEveryContract) {
    // The path is joined from adjacent string literals, so ROLVEX_ASSETS must be defined as a
    // quoted string.
    const auto result = LoadScreenDefs(ROLVEX_ASSETS "/screens.json", ScreenContracts());
    EXPECT_TRUE(result.Ok()) << result.Error();
}

}  // namespace
}  // namespace Nuvra::Games::Rolvex
