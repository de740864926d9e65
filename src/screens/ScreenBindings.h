#pragma once
// Each screen's elements, each name written once: one table per screen says
// what the screen's code needs of the layout file (the loader checks it, see
// ScreenContracts) and where each built element goes in the screen's parts
// (BindScreen stores it).

#include <span>
#include <string_view>
#include <vector>

#include "definitions/ScreenDefs.h"
#include "economy/DailyGemsController.h"
#include "platform/core/Assert.h"
#include "screens/ScreenParts.h"

namespace Nuvra::Platform {
class GameObject;
class Image;
class Text;
}  // namespace Nuvra::Platform

namespace Nuvra::Games::Rolvex {

/// One element of a screen's table.
template <typename Layout>
struct ElementBinding {
    std::string_view Name;
    UiElementKind Kind = UiElementKind::Any;
    /// Stores the element (a GameObject pointer) or its component of the member's type in the
    /// layout, and says whether it had one; null for an element the layout must hold though the
    /// code never touches it.
    bool (*Bind)(Layout& layout, Nuvra::Platform::GameObject& element) = nullptr;
    /// Bound when the layout has it; the loader does not ask for it.
    bool Optional = false;
};

/// A screen's name and its table, in the order the loader checks the elements.
template <typename Layout>
struct ScreenBinding {
    std::string_view Screen;
    std::span<const ElementBinding<Layout>> Elements;
};

/// The in-game screen: the panel's parts and the pieces beside the panel.
struct PanelGameLayout {
    PanelGameParts Panel;
    Nuvra::Platform::GameObject* LaneHint = nullptr;
    Nuvra::Platform::GameObject* LaneHintLeft = nullptr;
    Nuvra::Platform::GameObject* LaneHintRight = nullptr;
    Nuvra::Platform::Text* Countdown = nullptr;
};

/// The main menu: the panel's parts, the best score and the daily reward's block.
struct PanelMainMenuLayout {
    PanelMainMenuParts Panel;
    Nuvra::Platform::Text* BestScore = nullptr;
    /// The daily reward's block as a whole; its controller lives on it.
    Nuvra::Platform::GameObject* DailyGems = nullptr;
    /// Its ActiveButton is the Active object's button.
    DailyGemsParts Daily;
};

struct SplashLayout {
    Nuvra::Platform::Image* Logo = nullptr;
};

const ScreenBinding<PanelMainMenuLayout>& PanelMainMenuBinding();
const ScreenBinding<PanelGameLayout>& PanelGameBinding();
const ScreenBinding<PanelGameOverParts>& PanelGameOverBinding();
const ScreenBinding<PanelPauseParts>& PanelPauseBinding();
const ScreenBinding<PanelSettingsParts>& PanelSettingsBinding();
const ScreenBinding<PanelShopParts>& PanelShopBinding();
const ScreenBinding<PanelRateUsParts>& PanelRateUsBinding();
const ScreenBinding<SplashLayout>& SplashBinding();

/// A table's elements that are not optional, as the layout loader checks them.
template <typename Layout>
UiScreenContract ContractOf(const ScreenBinding<Layout>& binding) {
    UiScreenContract contract{binding.Screen, {}};
    for (const ElementBinding<Layout>& element : binding.Elements) {
        if (!element.Optional) contract.Elements.push_back({element.Name, element.Kind});
    }
    return contract;
}

/// Every screen's contract, one per table, for LoadScreenDefs.
const std::vector<UiScreenContract>& ScreenContracts();

/// The screen's parts as its table binds them from `find` (name to element, null when there is
/// none); what the table does not bind keeps its default. Runs once per screen built, never per frame.
template <typename Layout, typename Find>
Layout BindScreen(const ScreenBinding<Layout>& binding, const Find& find) {
    Layout layout{};
    for (const ElementBinding<Layout>& element : binding.Elements) {
        if (element.Bind == nullptr) continue;
        Nuvra::Platform::GameObject* object = find(element.Name);
        if (object == nullptr) continue;
        [[maybe_unused]] const bool bound = element.Bind(layout, *object);
        // The loader checked the element's kind: a miss here is a table whose member disagrees with it.
        ROLVEX_ASSERT(bound || element.Optional, "a screen element without the part its table binds");
    }
    return layout;
}

}  // namespace Nuvra::Games::Rolvex
