/*
 * Turns pointer events into plain ones and shrinks the object while it is held. Press and Release
 * count the holds, so with two fingers down the scale returns only when the second lifts. The
 * scale changes before OnDown or OnUp is raised, so handlers already see the new state.
 */
#include "foundation/ui/NuvraButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace Nuvra::UI {

using Nuvra::Platform::PointerEventData;

void NuvraButton::Awake() { _button = GetComponent<Nuvra::Platform::Button>(); }

void NuvraButton::OnDisable() {
    // A press dropped with the object (its panel hid) must not leave it shrunk.
    _holds = 0;
    RestoreScale();
}

void NuvraButton::PointerDown(const PointerEventData& event) {
    PointerTrigger::PointerDown(event);
    Press();
    OnDown.Raise();
}

void NuvraButton::PointerUp(const PointerEventData& event) {
    PointerTrigger::PointerUp(event);
    Release();
    OnUp.Raise();
}

void NuvraButton::PointerClick(const PointerEventData& event) {
    PointerTrigger::PointerClick(event);
    OnClick.Raise();
}

bool NuvraButton::ShowsPress() const {
    const Nuvra::Platform::Button* button = _button.Get();
    return button == nullptr || button->IsInteractable();
}

void NuvraButton::Press() {
    ++_holds;
    // The hold counts even when no shrink is shown. A second press stops here, or it would store
    // the shrunk scale as the rest scale.
    if (_scaled || !ShowsPress()) return;
    Nuvra::Platform::Transform& transform = GetTransform();
    _restScale = transform.LocalScale();
    _shownScale = _restScale * _pressedScale;
    transform.SetLocalScale(_shownScale);
    _scaled = true;
}

void NuvraButton::Release() {
    // A release arriving after OnDisable cleared the count must not take it to -1, or the next
    // press would bring it only to 0.
    if (_holds > 0) --_holds;
    if (_holds == 0) RestoreScale();
}

void NuvraButton::RestoreScale() {
    if (!_scaled) return;
    _scaled = false;
    Nuvra::Platform::Transform& transform = GetTransform();
    // A scale written by someone else during the press is theirs to keep.
    if (transform.LocalScale() == _shownScale) transform.SetLocalScale(_restScale);
}

}  // namespace Nuvra::UI
