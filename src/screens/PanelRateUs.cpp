#include "screens/PanelRateUs.h"

#include "foundation/ui/NuvraButton.h"
#include "screens/StorePage.h"
#include "services/ThirdPartyReviewManager.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::UI::NuvraButton;

PanelRateUs::PanelRateUs(const PanelRateUsParts& parts) : _yesButton(parts.Yes), _noButton(parts.No) {}

void PanelRateUs::ActivateControls() {
    DeactivateControls();
    if (NuvraButton* button = _yesButton.Get()) AttachWhileOpen<&PanelRateUs::OnYesButtonClick>(button->OnClick);
    if (NuvraButton* button = _noButton.Get()) AttachWhileOpen<&PanelRateUs::OnNoButtonClick>(button->OnClick);
}

void PanelRateUs::OnYesButtonClick() {
    // The flow goes on on the review manager's own object after this screen has closed.
    ThirdPartyReviewManager::Instance()->RequestReviewFlow([] { OpenStorePage(); });
    Close();
}

}  // namespace Nuvra::Games::Rolvex
