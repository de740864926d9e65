#pragma once
// Tints one UI graphic: all four channels move from one colour to the other.

#include "platform/math/Color.h"
#include "ui/tween/Tweener.h"

namespace Nuvra::Platform {
class Graphic;
}

namespace Nuvra::UI {

class TweenerGraphicColor : public Tweener {
public:
    void SetFrom(const Nuvra::Platform::Color& color) { _from = color; }
    void SetTo(const Nuvra::Platform::Color& color) { _to = color; }

protected:
    void Awake() override;
    void EvaluateTween(float curveValue) override;

private:
    Nuvra::Platform::Color _from{0.0f};
    Nuvra::Platform::Color _to{0.0f};
    Nuvra::Platform::Graphic* _graphic = nullptr;
};

}  // namespace Nuvra::UI
