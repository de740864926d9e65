/*
 * Ties the element names of the layouts to pointers in the screens' part structs. A table row may
 * carry an instance of Into, a plain function whose template arguments spell the path of members
 * to fill; BindScreen calls it with the built element. The accessors pair each table with its
 * screen name, and ScreenContracts turns the same tables into the lists the loader checks, so one
 * row serves both uses. The tables are constant: a row's function writes only into the layout
 * passed to it.
 */
#include "screens/ScreenBindings.h"

#include <type_traits>

#include "foundation/ui/NuvraButton.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::GameObject;

namespace {

// Within this namespace Text and Image are element kinds, not the platform's component classes.
constexpr UiElementKind Any = UiElementKind::Any;
constexpr UiElementKind Button = UiElementKind::Button;
constexpr UiElementKind Text = UiElementKind::Text;
constexpr UiElementKind Image = UiElementKind::Image;
constexpr bool Optional = true;

// Recovers the class from a pointer to member, so a row need not name the owner of its path. Only
// the specialization has a body: any other kind of template argument fails to compile.
template <auto Member>
struct MemberOf;
template <typename Class, typename T, T Class::*Member>
struct MemberOf<Member> {
    using Owner = Class;
};

// The member a path of members leads to, from the layout at its start.
template <auto First, auto... Rest>
auto& Slot(typename MemberOf<First>::Owner& owner) {
    // Into<&Menu::Panel, &MenuParts::Shop> first steps to layout.Panel, then calls Slot again with
    // the one member left and gets Panel.Shop. The test must be made at compile time, since Slot
    // with an empty path cannot be formed.
    if constexpr (sizeof...(Rest) == 0) {
        return owner.*First;
    } else {
        return Slot<Rest...>(owner.*First);
    }
}

// Stores the element in the pointer a path of members leads to: the object itself for a
// GameObject pointer, its component of the pointer's type otherwise.
template <auto First, auto... Rest>
bool Into(typename MemberOf<First>::Owner& layout, GameObject& element) {
    // Held by reference: a copy of the pointer would leave the layout unchanged.
    auto& slot = Slot<First, Rest...>(layout);
    using Part = std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>;
    // The member's type decides what is stored, not the kind in the row. BuyLocked is listed as an
    // Image but its member is a GameObject pointer, so it gets the object.
    if constexpr (std::is_same_v<Part, GameObject>) {
        slot = &element;
    } else {
        slot = element.GetComponent<Part>();
    }
    // False means the element lacks the component; the member is then null, and BindScreen asserts
    // unless the row is optional.
    return slot != nullptr;
}

// One element into two members.
template <typename Layout, bool (*First)(Layout&, GameObject&), bool (*Second)(Layout&, GameObject&)>
bool Both(Layout& layout, GameObject& element) {
    // Both stores run even when the first one fails, because the second call stands to the left of
    // the && below.
    const bool first = First(layout, element);
    return Second(layout, element) && first;
}

using Menu = PanelMainMenuLayout;
using MenuParts = PanelMainMenuParts;
using Daily = DailyGemsParts;
// A row without a function, such as Title, still enters the contract, but BindScreen skips it. No
// row here is optional, so the loader asks for every name, the shop's included.
constexpr ElementBinding<Menu> kMainMenu[] = {
    {"Title", Text},
    {"StartButton", Button, Into<&Menu::Panel, &MenuParts::StartGame>},
    {"SettingsButton", Button, Into<&Menu::Panel, &MenuParts::Settings>},
    {"ShopButton", Button, Into<&Menu::Panel, &MenuParts::Shop>},
    {"ShopCanBuy", Any, Into<&Menu::Panel, &MenuParts::CanBuyCallToAction>},
    {"LeaderboardButton", Button, Into<&Menu::Panel, &MenuParts::Leaderboard>},
    {"AchievementsButton", Button, Into<&Menu::Panel, &MenuParts::Achievement>},
    {"BestScore", Text, Into<&Menu::BestScore>},
    {"DailyGems", Any, Into<&Menu::DailyGems>},
    {"DailyAvailable", Button,
     Both<Menu, Into<&Menu::Daily, &Daily::Active>, Into<&Menu::Daily, &Daily::ActiveButton>>},
    {"DailyAvailableGems", Text, Into<&Menu::Daily, &Daily::GemsActiveText>},
    {"DailyWaiting", Any, Into<&Menu::Daily, &Daily::Inactive>},
    {"DailyWaitingGems", Text, Into<&Menu::Daily, &Daily::GemsInactiveText>},
    {"DailyTime", Text, Into<&Menu::Daily, &Daily::TimeText>},
    {"DailyAnim", Any, Into<&Menu::Daily, &Daily::Anim>},
    {"DailyAnimGems", Text, Into<&Menu::Daily, &Daily::GemsAnimText>},
};

using Game = PanelGameLayout;
using GameParts = PanelGameParts;
// GameParts::Pause has no row because it is no element of the layout; BindScreen leaves it null
// for other code to fill.
constexpr ElementBinding<Game> kGame[] = {
    {"TapLeft", Button, Into<&Game::Panel, &GameParts::TapScreenLeft>},
    {"TapRight", Button, Into<&Game::Panel, &GameParts::TapScreenRight>},
    {"LaneHint", Any, Into<&Game::LaneHint>},
    {"LaneHintLeft", Any, Into<&Game::LaneHintLeft>},
    {"LaneHintRight", Any, Into<&Game::LaneHintRight>},
    {"Score", Text, Into<&Game::Panel, &GameParts::CurrentScore>},
    {"Gems", Text, Into<&Game::Panel, &GameParts::CurrentGems>},
    {"GemIcon", Image},
    {"PauseButton", Button, Into<&Game::Panel, &GameParts::PauseButton>},
    {"Countdown", Text, Into<&Game::Countdown>},
};

using Over = PanelGameOverParts;
// Continue, PlayAgain and NewBest may be null in the parts, yet their rows are not optional, so
// the contract still demands them. Revive and NewBestSound come from elsewhere.
constexpr ElementBinding<Over> kGameOver[] = {
    {"Heading", Text},
    {"Score", Text, Into<&Over::Score>},
    {"BestLabel", Text},
    {"BestScore", Text, Into<&Over::BestScore>},
    {"Gems", Text, Into<&Over::Gems>},
    {"ContinueButton", Button, Into<&Over::Continue>},
    {"MainMenuButton", Button, Into<&Over::GoToMainMenu>},
    {"RewardButton", Button, Into<&Over::Reward>},
    {"RewardGemText", Text, Into<&Over::RewardGem>},
    {"PlayAgainButton", Button, Into<&Over::PlayAgain>},
    {"NewBest", Any, Into<&Over::NewBest>},
};

using Pause = PanelPauseParts;
// Only elements are bound: the sprite names stay empty and the pause stays null after BindScreen.
constexpr ElementBinding<Pause> kPause[] = {
    {"Heading", Text},
    {"ResumeButton", Button, Into<&Pause::Resume>},
    {"MenuButton", Button, Into<&Pause::Menu>},
    {"SoundButton", Button, Into<&Pause::Sound>},
    {"SoundIcon", Image, Into<&Pause::SoundIcon>},
};

using Settings = PanelSettingsParts;
// Of the nine rows, seven reach the contract. The two music rows are independent of each other: a
// layout with the button alone binds it and leaves MusicIcon null.
constexpr ElementBinding<Settings> kSettings[] = {
    {"Heading", Text},
    {"SoundButton", Button, Into<&Settings::Sound>},
    {"SoundIcon", Image, Into<&Settings::SoundIcon>},
    {"RateUsButton", Button, Into<&Settings::RateUs>},
    {"TermsButton", Button, Into<&Settings::Terms>},
    {"BackButton", Button, Into<&Settings::Back>},
    {"VersionText", Text, Into<&Settings::Version>},
    // The music's switch came later: a layout without it keeps one switch for all sound.
    {"MusicButton", Button, Into<&Settings::Music>, Optional},
    {"MusicIcon", Image, Into<&Settings::MusicIcon>, Optional},
};

using Shop = PanelShopParts;
// SpeedBarFullSpeed and SpeedBarTravel have no rows, so they keep their defaults of 11 and 571
// through BindScreen.
constexpr ElementBinding<Shop> kShop[] = {
    {"Title", Text},
    {"Gems", Text, Into<&Shop::Gems>},
    {"GemIcon", Image},
    {"HeroName", Text, Into<&Shop::CharacterName>},
    {"SpeedTrack", Image},
    {"SpeedFill", Image, Into<&Shop::SpeedFill>},
    {"SpeedBar", Image, Into<&Shop::SpeedBar>},
    {"BuyMissing", Text, Into<&Shop::BuyMissing>},
    {"BuyButton", Button, Into<&Shop::Buy>},
    {"BuyLocked", Image, Into<&Shop::BuyLocked>},
    {"BoughtText", Text, Into<&Shop::BuyButtonBought>},
    {"PriceText", Text, Into<&Shop::BuyButtonPrice>},
    {"PriceGemIcon", Image, Into<&Shop::BuyButtonGem>},
    {"LeftButton", Button, Into<&Shop::Left>},
    {"RightButton", Button, Into<&Shop::Right>},
    {"BackButton", Button, Into<&Shop::Back>},
};

using RateUs = PanelRateUsParts;
constexpr ElementBinding<RateUs> kRateUs[] = {
    {"Question", Text},
    {"YesButton", Button, Into<&RateUs::Yes>},
    {"NoButton", Button, Into<&RateUs::No>},
};

// The splash has no panel struct inside its layout, so the path is a single member.
constexpr ElementBinding<SplashLayout> kSplash[] = {
    {"Logo", Image, Into<&SplashLayout::Logo>},
    {"Loading", Text},
};

}  // namespace

const ScreenBinding<PanelMainMenuLayout>& PanelMainMenuBinding() {
    // Static, since callers get a reference; the span inside points at the table, which also lives
    // as long as the program.
    static constexpr ScreenBinding<PanelMainMenuLayout> binding{"PanelMainMenu", kMainMenu};
    return binding;
}

const ScreenBinding<PanelGameLayout>& PanelGameBinding() {
    static constexpr ScreenBinding<PanelGameLayout> binding{"PanelGame", kGame};
    return binding;
}

// The layout type is part of both the table and the binding, so another screen's table does not
// compile here. The screen name is a bare string the compiler cannot check.
const ScreenBinding<PanelGameOverParts>& PanelGameOverBinding() {
    static constexpr ScreenBinding<PanelGameOverParts> binding{"PanelGameOver", kGameOver};
    return binding;
}

const ScreenBinding<PanelPauseParts>& PanelPauseBinding() {
    static constexpr ScreenBinding<PanelPauseParts> binding{"PanelPause", kPause};
    return binding;
}

const ScreenBinding<PanelSettingsParts>& PanelSettingsBinding() {
    static constexpr ScreenBinding<PanelSettingsParts> binding{"PanelSettings", kSettings};
    return binding;
}

const ScreenBinding<PanelShopParts>& PanelShopBinding() {
    static constexpr ScreenBinding<PanelShopParts> binding{"PanelShop", kShop};
    return binding;
}

const ScreenBinding<PanelRateUsParts>& PanelRateUsBinding() {
    static constexpr ScreenBinding<PanelRateUsParts> binding{"PanelRateUs", kRateUs};
    return binding;
}

const ScreenBinding<SplashLayout>& SplashBinding() {
    static constexpr ScreenBinding<SplashLayout> binding{"Splash", kSplash};
    return binding;
}

// A new screen needs its binding added to this list as well, or its elements are missing from the
// contracts. The list is built on the first call and kept, so the returned reference stays valid.
const std::vector<UiScreenContract>& ScreenContracts() {
    static const std::vector<UiScreenContract> contracts = {
        ContractOf(PanelMainMenuBinding()), ContractOf(PanelGameBinding()),     ContractOf(PanelGameOverBinding()),
        ContractOf(PanelPauseBinding()),    ContractOf(PanelSettingsBinding()), ContractOf(PanelShopBinding()),
        ContractOf(PanelRateUsBinding()),   ContractOf(SplashBinding()),
    };
    return contracts;
}

}  // namespace Nuvra::Games::Rolvex
