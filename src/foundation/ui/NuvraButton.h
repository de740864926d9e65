#pragma once
// The button the screens listen to: a pointer trigger that also reports click,
// press and release as plain events. The events follow every pointer event
// the platform delivers to its object, whether or not its UI button is
// interactable; screens change the looks and the interactable flag through
// Button().
//
// While a press is held the object shrinks a little (PressedScale), as a
// finger expects; a UI button that is not interactable shows its disabled
// colour instead. Whatever else sets the scale meanwhile (a tween) is kept.

#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/events/Event.h"
#include "platform/ui/PointerTrigger.h"

namespace Nuvra::Platform {
class Button;
}

namespace Nuvra::UI {

class NuvraButton : public Nuvra::Platform::PointerTrigger {
public:
    /// Raised after a pointer click on the button.
    Nuvra::Platform::Event<> OnClick;
    /// Raised after a pointer press on the button.
    Nuvra::Platform::Event<> OnDown;
    /// Raised after the release of a press the button took.
    Nuvra::Platform::Event<> OnUp;

    /// The UI button of the same object, found at creation; null when there is none.
    Nuvra::Platform::Button* Button() const { return _button.Get(); }

    /// Fraction of its own scale the object shows while pressed; 1 shows nothing.
    float PressedScale() const { return _pressedScale; }
    void SetPressedScale(float scale) { _pressedScale = scale; }
    /// A press on the button is held.
    bool IsPressed() const { return _holds > 0; }

protected:
    void Awake() override;
    void OnDisable() override;
    void PointerDown(const Nuvra::Platform::PointerEventData& event) override;
    void PointerUp(const Nuvra::Platform::PointerEventData& event) override;
    void PointerClick(const Nuvra::Platform::PointerEventData& event) override;

private:
    bool ShowsPress() const;
    void Press();
    void Release();
    void RestoreScale();

    Nuvra::Platform::WeakRef<Nuvra::Platform::Button> _button;
    float _pressedScale = 0.94f;
    int _holds = 0;               // presses taken and not yet released, one per finger
    bool _scaled = false;         // the pressed scale is on
    glm::vec3 _restScale{1.0f};   // the scale before the press
    glm::vec3 _shownScale{1.0f};  // the scale the press set
};

}  // namespace Nuvra::UI
