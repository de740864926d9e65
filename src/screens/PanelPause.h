#pragma once
// The pause screen over a held run: resume (the run counts 3-2-1, then goes
// on), the sound switch, and the way back to the main menu, which ends the
// run. It opens whenever the run is paused: by its button, a lost focus, the
// application going to the background.

#include <string>

#include "foundation/ui/NuvraPanel.h"
#include "platform/core/Object.h"
#include "screens/ScreenParts.h"

namespace Nuvra::Games::Rolvex {

class PanelPause : public Nuvra::UI::NuvraPanel {
public:
    explicit PanelPause(const PanelPauseParts& parts);

    void UpdateSoundIcon();

protected:
    /// Hears the pause for the screen's whole life, after the base has hidden it.
    void Awake() override;
    void ActivatePanel() override;
    void ActivateControls() override;
    /// The base detaches what ActivateControls attached.
    void DeactivateControls() override {}
    void DeactivatePanel() override {}

private:
    void OnPaused();
    void OnRunOver();
    void OnResumeButtonClick();
    void OnMenuButtonClick();
    void OnSoundButtonClick();

    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _resumeButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _menuButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _soundButton;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Image> _soundIcon;
    std::string _soundOnSprite;
    std::string _soundOffSprite;
    Nuvra::Platform::WeakRef<RunPause> _pause;
};

}  // namespace Nuvra::Games::Rolvex
