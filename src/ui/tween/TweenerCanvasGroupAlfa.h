#pragma once
// Fades a whole UI group through the transparency of its object's canvas group.

#include "ui/tween/Tweener.h"

namespace Nuvra::Platform {
class CanvasGroup;
}

namespace Nuvra::UI {

class TweenerCanvasGroupAlfa : public Tweener {
public:
    void SetFrom(float alpha) { _from = alpha; }
    void SetTo(float alpha) { _to = alpha; }

protected:
    void Awake() override;
    void EvaluateTween(float curveValue) override;

private:
    float _from = 0.0f;
    float _to = 0.0f;
    Nuvra::Platform::CanvasGroup* _canvasGroup = nullptr;
};

}  // namespace Nuvra::UI
