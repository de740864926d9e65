#pragma once
// The main menu: starts a run, and leads to the settings, the shop, the
// leaderboard and the achievements. The settings open over it, which stays
// open; a run and the shop take its place.

#include "foundation/ui/NuvraPanel.h"
#include "platform/core/Object.h"
#include "screens/ScreenParts.h"

namespace Nuvra::Games::Rolvex {

class PanelMainMenu : public Nuvra::UI::NuvraPanel {
public:
    explicit PanelMainMenu(const PanelMainMenuParts& parts);

protected:
    void ActivatePanel() override {}
    void ActivateControls() override;
    /// The base detaches what ActivateControls attached.
    void DeactivateControls() override {}
    /// The can-buy indicator's subscription comes with the shop and goes with the shown attachments.
    void DeactivatePanel() override {}

private:
    void OnStartGameButtonClick();
    void OnSettingsButtonClick();
    /// Comes with the shop; until then the button does nothing.
    void OnShopButtonClick() {}
    void OnLeaderboardButtonClick();
    void OnAchievementsButtonClick();
    /// The can-buy indicator on the shop button: refreshed and subscribed by the shop, later.
    void RefreshCanBuyCallToAction() {}

    Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject> CanBuyCallToAction;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _startGameButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _settingsButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _shopButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _leaderboardButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _achievementButton;
};

}  // namespace Nuvra::Games::Rolvex
