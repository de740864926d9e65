#pragma once
// The in-run screen: score and gem balance, and the left and right halves of
// the screen as lane buttons that steer on press, the moment the finger
// lands. The end of the run takes it to the game-over screen.

#include "foundation/ui/NuvraPanel.h"
#include "platform/core/Object.h"
#include "screens/ScreenParts.h"

namespace Nuvra::Games::Rolvex {

class PanelGame : public Nuvra::UI::NuvraPanel {
public:
    explicit PanelGame(const PanelGameParts& parts);

    void UpdateCurrentScore();
    void UpdateCurrentGems();

protected:
    void ActivatePanel() override;
    void ActivateControls() override;
    /// The base detaches what ActivateControls attached.
    void DeactivateControls() override {}
    /// The base ends what ActivatePanel subscribed.
    void DeactivatePanel() override {}

private:
    void OnScoreChangeHandler() { UpdateCurrentScore(); }
    void OnGemsChangeHandler() { UpdateCurrentGems(); }
    void OnLeftDownHandler();
    void OnRightDownHandler();
    void OnEndGameHandler();

    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _tapScreenLeftButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _tapScreenRightButton;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _currentScoreText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _currentGemsText;
};

}  // namespace Nuvra::Games::Rolvex
