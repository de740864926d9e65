#pragma once
// Base of the UI elements that draw: a tint colour multiplied into what they
// draw. Images and texts derive from it, so code that only fades or tints
// finds any of them as a Graphic.

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace Nuvra::Platform {

class Graphic : public Behaviour {
public:
    // Qualified: inside the class the bare name is the accessor below.
    Platform::Color Color() const { return color_; }
    void SetColor(const Platform::Color& color);

protected:
    Graphic() = default;

private:
    Platform::Color color_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Nuvra::Platform
