#pragma once
// What a pilot taps to play through the screens: the screens' panels and buttons,
// as the main scene hands them to the tools.

namespace Nuvra::Platform {
class GameObject;
}  // namespace Nuvra::Platform

namespace Nuvra::UI {
class NuvraButton;
class NuvraPanel;
}  // namespace Nuvra::UI

namespace Nuvra::Games::Rolvex {

class DailyGemsController;
class PanelShop;
class RunPause;

struct PilotTargets {
    Nuvra::UI::NuvraPanel* MainMenu = nullptr;
    Nuvra::UI::NuvraPanel* GameOver = nullptr;
    Nuvra::UI::NuvraButton* Start = nullptr;
    Nuvra::UI::NuvraButton* GoToMainMenu = nullptr;
    Nuvra::UI::NuvraButton* Reward = nullptr;
    /// The shop and its way in, for the player's purchases; without them it only plays.
    PanelShop* Shop = nullptr;
    Nuvra::UI::NuvraButton* ShopButton = nullptr;
    /// The main menu's marker of a hero within the balance.
    Nuvra::Platform::GameObject* CanBuy = nullptr;
    Nuvra::UI::NuvraButton* ShopLeft = nullptr;
    Nuvra::UI::NuvraButton* ShopRight = nullptr;
    Nuvra::UI::NuvraButton* ShopBuy = nullptr;
    Nuvra::UI::NuvraButton* ShopBack = nullptr;
    Nuvra::UI::NuvraPanel* RateUs = nullptr;
    Nuvra::UI::NuvraButton* RateUsNo = nullptr;
    /// The in-game screen's two halves, for a bot's steering taps.
    Nuvra::UI::NuvraButton* TapLeft = nullptr;
    Nuvra::UI::NuvraButton* TapRight = nullptr;
    /// The main menu's daily reward and its claim button; may be null.
    DailyGemsController* Daily = nullptr;
    Nuvra::UI::NuvraButton* DailyClaim = nullptr;
    /// The game-over screen's revive; may be null.
    Nuvra::UI::NuvraButton* Continue = nullptr;
    /// The pause screen, its resume button and the pause that says whether the window has
    /// the focus; may be null.
    Nuvra::UI::NuvraPanel* Pause = nullptr;
    Nuvra::UI::NuvraButton* PauseResume = nullptr;
    const Rolvex::RunPause* RunPause = nullptr;
};

}  // namespace Nuvra::Games::Rolvex
