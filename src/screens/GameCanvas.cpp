#include "screens/GameCanvas.h"

#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/services/ServiceScreens.h"
#include "services/ThirdPartyManager.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Input;
using Nuvra::Platform::KeyCode;
using Nuvra::UI::NuvraPanel;

namespace {
// Open (its opening may still play); a Closing screen is already on its way out.
bool CanClose(const NuvraPanel* panel) { return panel != nullptr && panel->CurrentState() == NuvraPanel::State::Open; }
}  // namespace

GameCanvas::GameCanvas(const GameCanvasPanels& panels)
    : _panelGame(panels.PanelGame),
      _panelGameOver(panels.PanelGameOver),
      _panelMainMenu(panels.PanelMainMenu),
      _panelSettings(panels.PanelSettings),
      _panelShop(panels.PanelShop),
      _panelRateUs(panels.PanelRateUs),
      _panelAdsBlock(panels.PanelAdsBlock),
      _panelPause(panels.PanelPause) {}

void GameCanvas::Start() {
    ThirdPartyManager* services = ThirdPartyManager::Instance();
    if (services == nullptr) {
        // Nothing to wait for in a scene without the outside services.
        Nuvra::Platform::Log::Info("GameCanvas: no ThirdPartyManager; the main menu opens at once");
        OnThirdPartiesLoadedHandler();
        return;
    }
    services->SetHandlesBackKey(false);
    if (services->ThirdPartiesLoaded()) {
        OnThirdPartiesLoadedHandler();
    } else {
        // Kept for the canvas's life: the event is raised once.
        Listen<&GameCanvas::OnThirdPartiesLoadedHandler>(ThirdPartyManager::OnThirdPartiesLoaded);
    }
}

void GameCanvas::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) OnBackKey();
}

void GameCanvas::OnDestroy() {
    if (ThirdPartyManager* services = ThirdPartyManager::Instance()) services->SetHandlesBackKey(true);
    NuvraCanvas<GameCanvas>::OnDestroy();
}

void GameCanvas::OnThirdPartiesLoadedHandler() {
    if (Rolvex::PanelMainMenu* menu = PanelMainMenu()) menu->Open();
}

void GameCanvas::OnBackKey() {
    // A service screen on top (the exit dialog, a leaderboard) closes on this press itself.
    if (Nuvra::Platform::Services::ServiceUi::BackKeyTaken()) return;
    if (Rolvex::PanelRateUs* rateUs = PanelRateUs(); CanClose(rateUs)) {
        rateUs->Close();
        return;
    }
    if (Rolvex::PanelSettings* settings = PanelSettings(); CanClose(settings)) {
        settings->Close();
        return;
    }
    if (Rolvex::PanelShop* shop = PanelShop(); CanClose(shop)) {
        if (Rolvex::PanelMainMenu* menu = PanelMainMenu()) menu->Open();
        shop->Close();
        return;
    }
    if (ThirdPartyManager* services = ThirdPartyManager::Instance()) services->ShowExitDialog();
}

}  // namespace Nuvra::Games::Rolvex
