#include "foundation/ui/tween/TweenerCanvasGroupAlfa.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Nuvra::UI {

void TweenerCanvasGroupAlfa::Awake() { _canvasGroup = GetComponent<Nuvra::Platform::CanvasGroup>(); }

void TweenerCanvasGroupAlfa::EvaluateTween(float curveValue) {
    // Also looked up here for a tween played before its object was ever active.
    if (_canvasGroup == nullptr) _canvasGroup = GetComponent<Nuvra::Platform::CanvasGroup>();
    if (_canvasGroup == nullptr) return;
    _canvasGroup->SetAlpha(_from + (_to - _from) * curveValue);
}

}  // namespace Nuvra::UI
