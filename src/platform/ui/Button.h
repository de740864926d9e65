#pragma once
// A control that raises OnClick when pressed and released on it, and tints its
// target graphic by state. Behaviour and looks are separate: the state follows
// from the input alone, and only the tint reaches the graphic, so the graphic's
// own colour (set by designers or tweens) is left intact.

#include <cstdint>

#include "platform/core/Object.h"
#include "platform/events/Event.h"
#include "platform/math/Color.h"
#include "platform/ui/PointerReceiver.h"

namespace Nuvra::Platform {

class Graphic;

/// Tints per state, multiplied into the target graphic's colour.
struct ColorBlock {
    Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

enum class ButtonState : std::uint8_t { Normal, Highlighted, Pressed, Disabled };

class Button : public PointerReceiver {
public:
    /// Raised on a click while the button is interactable and active, for a
    /// press it took while interactable. Disabling or deactivating it drops
    /// presses it holds, so their releases do not click.
    Event<> OnClick;

    /// The button's own switch.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Its own switch, and every enabled CanvasGroup from its object up to the canvas allows it.
    bool IsInteractable() const;

    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    /// The graphic it tints; the object's own graphic unless set. A replaced
    /// target gets its tint back to white.
    Graphic* TargetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* graphic);

    /// Disabled when not interactable; else pressed while a press on it is held;
    /// else highlighted while the hover position is over it; else normal.
    ButtonState CurrentState() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Each frame, so changes of groups above are seen without notifications.
    void LateUpdate() override;
    void PointerDown(const PointerEventData& event) override;
    void PointerUp(const PointerEventData& event) override;
    void PointerClick(const PointerEventData& event) override;

private:
    void ApplyTint(ButtonState state);

    ColorBlock colors_;
    WeakRef<Graphic> target_;
    int holds_ = 0;       // presses taken while interactable and not yet released
    bool armed_ = false;  // the last release ended one of those presses
    bool interactable_ = true;
    bool targetSet_ = false;
};

}  // namespace Nuvra::Platform
