#pragma once
// The overlay that dims and blocks the screen while a game-over interstitial
// is on its way, saying so ("Ad in 3…", counting down). It opens on GameManager::OnAdsBlockOpen and closes on
// GameManager::OnAdsBlockClose, or by itself once its opening animation has
// finished, whichever comes first. It has no state of its own beyond being
// shown: it raises neither OnOpen nor OnClose and stays Closed.

#include "foundation/ui/NuvraPanel.h"
#include "platform/core/Object.h"

namespace Nuvra::Platform {
class Transform;
}

namespace Nuvra::UI {
class TweenerAnimator;
}

namespace Nuvra::Games::Rolvex {

class PanelAdsBlock : public Nuvra::UI::NuvraPanel {
public:
    /// Seconds the built overlay's opening animation lasts: a short fade in, then it holds.
    static constexpr float OpenDuration = 3.5f;
    static constexpr float FadeInDuration = 0.25f;

    /// Builds the overlay under `canvas`, or on a canvas of its own above the
    /// others when none is given, and returns it hidden.
    static PanelAdsBlock* Create(Nuvra::Platform::Transform* canvas = nullptr);

    /// Shows the overlay and plays its opening group; the group's end closes it.
    void Open() override;
    /// Stops its tweens (back to their start values) and hides the overlay.
    void Close() override;

    /// The animator that plays the opening group; the panel's own one is not used.
    void SetTweenerAnimator(Nuvra::UI::TweenerAnimator* animator) { tweenerAnimator = animator; }

protected:
    void Awake() override;
    void ActivatePanel() override {}
    void ActivateControls() override {}
    void DeactivateControls() override {}
    void DeactivatePanel() override {}

private:
    void OnAdsBlockOpenHandler() { Open(); }
    void OnAdsBlockCloseHandler() { Close(); }
    void OnOpeningFinished() { Close(); }

    Nuvra::Platform::WeakRef<Nuvra::UI::TweenerAnimator> tweenerAnimator;
    Nuvra::UI::TweenerFinishedAction _openingFinished;  // made once, at creation
};

}  // namespace Nuvra::Games::Rolvex
