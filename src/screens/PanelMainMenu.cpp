/*
 * Connects the menu's buttons to their handlers and keeps the can-buy marker in step with the gem
 * balance. ActivateControls sets up both; after that the handlers run from clicks and reach the
 * other screens through GameCanvas, skipping any step whose target is null. Starting a run and
 * entering the shop open the next screen first and then close the menu. The settings, leaderboard
 * and achievements handlers leave it open beneath what they show.
 */
#include "screens/PanelMainMenu.h"

#include "economy/PlayerSelection.h"
#include "foundation/ui/NuvraButton.h"
#include "gameplay/Audio.h"
#include "gameplay/GameManager.h"
#include "screens/GameCanvas.h"
#include "screens/PanelGame.h"
#include "platform/core/GameObject.h"
#include "progress/SaveDataManager.h"
#include "screens/PanelSettings.h"
#include "screens/PanelShop.h"
#include "services/ThirdPartyGameServices.h"
#include "services/ThirdPartyManager.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::UI::NuvraButton;

PanelMainMenu::PanelMainMenu(const PanelMainMenuParts& parts)
    : CanBuyCallToAction(parts.CanBuyCallToAction),
      _startGameButton(parts.StartGame),
      _settingsButton(parts.Settings),
      _shopButton(parts.Shop),
      _leaderboardButton(parts.Leaderboard),
      _achievementButton(parts.Achievement) {}

void PanelMainMenu::ActivateControls() {
    DeactivateControls();
    if (NuvraButton* button = _startGameButton.Get()) {
        AttachWhileOpen<&PanelMainMenu::OnStartGameButtonClick>(button->OnClick);
    }
    if (NuvraButton* button = _settingsButton.Get()) {
        AttachWhileOpen<&PanelMainMenu::OnSettingsButtonClick>(button->OnClick);
    }
    if (NuvraButton* button = _shopButton.Get()) AttachWhileOpen<&PanelMainMenu::OnShopButtonClick>(button->OnClick);
    if (NuvraButton* button = _leaderboardButton.Get()) {
        AttachWhileOpen<&PanelMainMenu::OnLeaderboardButtonClick>(button->OnClick);
    }
    if (NuvraButton* button = _achievementButton.Get()) {
        AttachWhileOpen<&PanelMainMenu::OnAchievementsButtonClick>(button->OnClick);
    }
    // Sets the marker at once, because the subscription below only reacts to later changes.
    // Without this call a menu opened again would keep the marker's old state until the gems next
    // changed.
    RefreshCanBuyCallToAction();
    // Until the menu is hidden, so the marker follows the balance during the closing too.
    AttachWhileShown<&PanelMainMenu::RefreshCanBuyCallToAction>(SaveDataManager::OnGemsChange);
}

void PanelMainMenu::OnShopButtonClick() {
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelShop* shop = canvas->PanelShop()) shop->Open();
    }
    if (AudioController* audio = AudioController::Instance()) audio->PlayButtonSound();
    Close();
}

// Looks for the first hero that is not owned and can be paid for. With 100 gems, owned flags
// {true, false, false} and prices 0, 150 and 80, index 1 is too dear and index 2 turns the marker
// on. When every hero is owned, or the list is empty, the loop runs out and the marker goes off.
// With no marker or no save data, nothing is changed.
void PanelMainMenu::RefreshCanBuyCallToAction() {
    Nuvra::Platform::GameObject* marker = CanBuyCallToAction.Get();
    SaveDataManager* save = SaveDataManager::Instance();
    if (marker == nullptr || save == nullptr) return;
    const std::vector<bool>& owned = save->BoughtHeroes();
    for (std::size_t i = 0; i < owned.size(); ++i) {
        // The position in the owned list doubles as the hero index for the price. A balance equal
        // to the price counts as enough.
        if (!owned[i] && save->Gems() >= PlayerSelection::GetPriceForHero(static_cast<int>(i))) {
            marker->SetActive(true);
            return;
        }
    }
    marker->SetActive(false);
}

// StartGame is called before the game screen opens, so that screen's opening steps come after the
// call.
void PanelMainMenu::OnStartGameButtonClick() {
    // No button sound: the start of a run plays its own.
    if (GameManager* manager = GameManager::Instance()) manager->StartGame();
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelGame* game = canvas->PanelGame()) game->Open();
    }
    Close();
}

void PanelMainMenu::OnSettingsButtonClick() {
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelSettings* settings = canvas->PanelSettings()) settings->Open();
    }
    if (AudioController* audio = AudioController::Instance()) audio->PlayButtonSound();
}

// If the services manager or its game services are missing, the click is still heard but no
// leaderboard is asked for.
void PanelMainMenu::OnLeaderboardButtonClick() {
    if (ThirdPartyManager* services = ThirdPartyManager::Instance()) {
        if (ThirdPartyGameServices* gameServices = services->GameServices()) gameServices->ShowLeaderboardUI();
    }
    if (AudioController* audio = AudioController::Instance()) audio->PlayButtonSound();
}

void PanelMainMenu::OnAchievementsButtonClick() {
    if (ThirdPartyManager* services = ThirdPartyManager::Instance()) {
        if (ThirdPartyGameServices* gameServices = services->GameServices()) gameServices->ShowAchievementsUI();
    }
    if (AudioController* audio = AudioController::Instance()) audio->PlayButtonSound();
}

}  // namespace Nuvra::Games::Rolvex
