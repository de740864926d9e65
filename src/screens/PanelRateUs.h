#pragma once
// Asks for a rating after a hero is bought. Yes starts the store's review
// flow, which falls back to the store page when it cannot be shown; either
// answer closes the screen at once, and no answer is remembered.

#include "foundation/ui/NuvraPanel.h"
#include "platform/core/Object.h"
#include "screens/ScreenParts.h"

namespace Nuvra::Games::Rolvex {

class PanelRateUs : public Nuvra::UI::NuvraPanel {
public:
    explicit PanelRateUs(const PanelRateUsParts& parts);

protected:
    void ActivatePanel() override {}
    void ActivateControls() override;
    /// The base detaches what ActivateControls attached.
    void DeactivateControls() override {}
    void DeactivatePanel() override {}

private:
    void OnYesButtonClick();
    void OnNoButtonClick() { Close(); }

    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _yesButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _noButton;
};

}  // namespace Nuvra::Games::Rolvex
