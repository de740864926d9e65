#pragma once
// Tints one UI graphic: all four channels move from one colour to the other.

#include "platform/math/Color.h"
#include "foundation/ui/tween/TweenerFromTo.h"

namespace Nuvra::Platform {
class Graphic;
}

namespace Nuvra::UI {

class TweenerGraphicColor : public TweenerFromTo<Nuvra::Platform::Color> {
protected:
    void Awake() override;
    void EvaluateTween(float curveValue) override;

private:
    Nuvra::Platform::Graphic* _graphic = nullptr;
};

}  // namespace Nuvra::UI
