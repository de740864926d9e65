#pragma once
// Fades one UI graphic: only its alpha moves, so red, green and blue stay as
// the graphic has them at each step, even when someone else tints it meanwhile.

#include "platform/math/Color.h"
#include "foundation/ui/tween/TweenerFromTo.h"

namespace Nuvra::Platform {
class Graphic;
}

namespace Nuvra::UI {

class TweenerGraphicAlfa : public TweenerFromTo<float> {
protected:
    void Awake() override;
    void EvaluateTween(float curveValue) override;

private:
    Nuvra::Platform::Graphic* _graphic = nullptr;
    Nuvra::Platform::Color _color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Nuvra::UI
