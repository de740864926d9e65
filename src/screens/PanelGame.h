#pragma once
// The in-run screen: score and gem balance, and the left and right halves of
// the screen as lane buttons that steer on press, the moment the finger
// lands; a pause button. While the run is held (paused, under a dialog,
// counting down) the halves steer nothing. The end of the run takes it to the
// game-over screen.

#include "foundation/ui/NuvraPanel.h"
#include "platform/core/Object.h"
#include "screens/ScreenParts.h"

namespace Nuvra::Games::Rolvex {

class PanelGame : public Nuvra::UI::NuvraPanel {
public:
    explicit PanelGame(const PanelGameParts& parts);

    void UpdateCurrentScore();
    void UpdateCurrentGems();
    /// The player leaves the run from the pause screen: it ends there, with no game-over
    /// screen, and the main menu opens.
    void LeaveRun();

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
    void OnPauseButtonClick();
    void OnEndGameHandler();
    bool Steers() const;

    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _tapScreenLeftButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _tapScreenRightButton;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _currentScoreText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _currentGemsText;
    Nuvra::Platform::WeakRef<RunPause> _pause;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _pauseButton;
    bool _leaving = false;  // the run ends by the player's leave, not a crash
};

}  // namespace Nuvra::Games::Rolvex
