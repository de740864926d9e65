#pragma once
// Base of the UI elements that draw: a colour multiplied into what they draw.
// Images and texts derive from it, so code that only fades or tints finds any
// of them as a Graphic.

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace Nuvra::Platform {

class Graphic : public Behaviour {
public:
    // Qualified: inside the class the bare name is the accessor below.
    Platform::Color Color() const { return color_; }
    void SetColor(const Platform::Color& color);

    /// A second multiplier owned by controls (a button's colour block), so they
    /// can tint without overwriting the colour that designers and tweens set.
    Platform::Color Tint() const { return tint_; }
    void SetTint(const Platform::Color& tint);
    /// Colour times tint, before group alphas.
    Platform::Color DisplayedColor() const { return color_ * tint_; }

    /// Whether the pointer can hit this graphic. Transparent graphics still
    /// hit, so an invisible image can catch taps.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target);

protected:
    Graphic() = default;

private:
    Platform::Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    Platform::Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget_ = true;
};

}  // namespace Nuvra::Platform
