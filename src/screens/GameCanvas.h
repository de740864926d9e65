#pragma once
// The one canvas of the game scene: every part reaches the screens through
// it. On its first frame it opens the main menu, at once when the outside
// services are ready, else when they report ready.
//
// It also owns the back key while it lives: a press closes the top screen
// that can be closed (the rate-us screen above the settings and the shop; the
// shop goes back to the main menu, as its back button does), and otherwise
// asks before quitting, through the services' exit dialog. A press that a
// service screen (the dialog itself, a leaderboard) takes is not the game's.

#include "foundation/ui/NuvraCanvas.h"
#include "platform/core/Object.h"
#include "screens/PanelAdsBlock.h"
#include "screens/PanelGame.h"
#include "screens/PanelGameOver.h"
#include "screens/PanelMainMenu.h"
#include "screens/PanelPause.h"
#include "screens/PanelRateUs.h"
#include "screens/PanelSettings.h"
#include "screens/PanelShop.h"

namespace Nuvra::Games::Rolvex {

/// The screens the designers placed on the canvas.
struct GameCanvasPanels {
    Rolvex::PanelGame* PanelGame = nullptr;
    Rolvex::PanelGameOver* PanelGameOver = nullptr;
    Rolvex::PanelMainMenu* PanelMainMenu = nullptr;
    Rolvex::PanelSettings* PanelSettings = nullptr;
    Rolvex::PanelShop* PanelShop = nullptr;
    Rolvex::PanelRateUs* PanelRateUs = nullptr;
    Rolvex::PanelAdsBlock* PanelAdsBlock = nullptr;
    Rolvex::PanelPause* PanelPause = nullptr;
};

class GameCanvas : public Nuvra::UI::NuvraCanvas<GameCanvas> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    explicit GameCanvas(const GameCanvasPanels& panels);

    /// Each screen, or null when it was not placed (or is gone).
    Rolvex::PanelGame* PanelGame() const { return _panelGame.Get(); }
    Rolvex::PanelGameOver* PanelGameOver() const { return _panelGameOver.Get(); }
    Rolvex::PanelMainMenu* PanelMainMenu() const { return _panelMainMenu.Get(); }
    Rolvex::PanelSettings* PanelSettings() const { return _panelSettings.Get(); }
    Rolvex::PanelShop* PanelShop() const { return _panelShop.Get(); }
    Rolvex::PanelRateUs* PanelRateUs() const { return _panelRateUs.Get(); }
    Rolvex::PanelAdsBlock* PanelAdsBlock() const { return _panelAdsBlock.Get(); }
    Rolvex::PanelPause* PanelPause() const { return _panelPause.Get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnThirdPartiesLoadedHandler();
    /// The back key went down: close the top closable screen, or ask before quitting.
    void OnBackKey();

    Nuvra::Platform::WeakRef<Rolvex::PanelGame> _panelGame;
    Nuvra::Platform::WeakRef<Rolvex::PanelGameOver> _panelGameOver;
    Nuvra::Platform::WeakRef<Rolvex::PanelMainMenu> _panelMainMenu;
    Nuvra::Platform::WeakRef<Rolvex::PanelSettings> _panelSettings;
    Nuvra::Platform::WeakRef<Rolvex::PanelShop> _panelShop;
    Nuvra::Platform::WeakRef<Rolvex::PanelRateUs> _panelRateUs;
    Nuvra::Platform::WeakRef<Rolvex::PanelAdsBlock> _panelAdsBlock;
    Nuvra::Platform::WeakRef<Rolvex::PanelPause> _panelPause;
};

}  // namespace Nuvra::Games::Rolvex
