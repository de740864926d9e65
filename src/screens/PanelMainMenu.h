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
    /// The can-buy marker's gem subscription ends with the base's shown attachments.
    void DeactivatePanel() override {}

private:
    void OnStartGameButtonClick();
    void OnSettingsButtonClick();
    void OnShopButtonClick();
    void OnLeaderboardButtonClick();
    void OnAchievementsButtonClick();
    /// Shows the marker on the shop button while some hero not owned is within the balance.
    void RefreshCanBuyCallToAction();

    Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject> CanBuyCallToAction;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _startGameButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _settingsButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _shopButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _leaderboardButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _achievementButton;
};

}  // namespace Nuvra::Games::Rolvex
