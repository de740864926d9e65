/*
 * Turns pointer calls and the interactable switches into a state, a tint and a click. CurrentState
 * works the state out afresh from the switches, the count of held presses and the hovered object,
 * and ApplyTint writes the matching colour to the target graphic. A click takes three calls in
 * order: PointerDown counts a hold, PointerUp ends it and arms the button, and PointerClick uses
 * up the arming and raises OnClick.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace Nuvra::Platform {

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (IsActiveAndEnabled()) ApplyTint(CurrentState());
}

bool Button::IsInteractable() const {
    if (!interactable_) return false;
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        const GameObject& object = t->GetGameObject();
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            const auto* group = dynamic_cast<const CanvasGroup*>(&object.ComponentAt(i));
            if (group != nullptr && group->Enabled() && !group->Interactable()) return false;
        }
        // Tested after the object's own groups, so a group on the canvas object still counts but
        // those above it do not.
        if (object.GetComponent<Canvas>() != nullptr) break;
    }
    return true;
}

void Button::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    if (IsActiveAndEnabled()) ApplyTint(CurrentState());
}

void Button::SetTargetGraphic(Graphic* graphic) {
    Graphic* old = target_.Get();
    if (old != nullptr && old != graphic) old->SetTint(Color(1.0f));
    target_ = graphic;
    targetSet_ = true;
    if (IsActiveAndEnabled()) ApplyTint(CurrentState());
}

ButtonState Button::CurrentState() const {
    // Comes first so that a button switched off during a press shows as disabled; the hold stays
    // counted.
    if (!IsInteractable()) return ButtonState::Disabled;
    if (holds_ > 0) return ButtonState::Pressed;
    const GameObject* hovered = EventSystem::HoveredObject();
    if (hovered != nullptr && hovered->GetTransform().IsChildOf(GetTransform())) return ButtonState::Highlighted;
    return ButtonState::Normal;
}

void Button::Awake() {
    // A target set before Awake stays, even a null one.
    if (!targetSet_) target_ = GetComponent<Graphic>();
}

void Button::OnEnable() { ApplyTint(CurrentState()); }

void Button::OnDisable() {
    // With no holds left, a later release cannot arm the button.
    holds_ = 0;
    armed_ = false;
    ApplyTint(ButtonState::Normal);
}

void Button::LateUpdate() { ApplyTint(CurrentState()); }

void Button::PointerDown(const PointerEventData& /*event*/) {
    if (!IsInteractable()) return;
    // A count, because several pointers can press at once: after two presses and one release it is
    // 1, still pressed.
    ++holds_;
    ApplyTint(CurrentState());
}

void Button::PointerUp(const PointerEventData& /*event*/) {
    // The click that may follow counts only if this release ends a press the button took.
    armed_ = holds_ > 0;
    if (armed_) --holds_;
    ApplyTint(CurrentState());
}

void Button::PointerClick(const PointerEventData& /*event*/) {
    const bool armed = armed_;
    // Cleared even when the click is refused, so one release gives at most one click.
    armed_ = false;
    if (armed && IsActiveAndEnabled() && IsInteractable()) OnClick.Raise();
}

void Button::ApplyTint(ButtonState state) {
    // Also looked up here for a graphic added after the button.
    if (!targetSet_ && target_.Get() == nullptr) target_ = GetComponent<Graphic>();
    Graphic* graphic = target_.Get();
    if (graphic == nullptr) return;
    switch (state) {
        case ButtonState::Normal:
            graphic->SetTint(colors_.normal);
            break;
        case ButtonState::Highlighted:
            graphic->SetTint(colors_.highlighted);
            break;
        case ButtonState::Pressed:
            graphic->SetTint(colors_.pressed);
            break;
        case ButtonState::Disabled:
            graphic->SetTint(colors_.disabled);
            break;
    }
}

}  // namespace Nuvra::Platform
