#pragma once
// Fades a whole UI group through the transparency of its object's canvas group.

#include "foundation/ui/tween/TweenerFromTo.h"

namespace Nuvra::Platform {
class CanvasGroup;
}

namespace Nuvra::UI {

class TweenerCanvasGroupAlfa : public TweenerFromTo<float> {
protected:
    void Awake() override;
    void EvaluateTween(float curveValue) override;

private:
    Nuvra::Platform::CanvasGroup* _canvasGroup = nullptr;
};

}  // namespace Nuvra::UI
