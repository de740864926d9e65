#include "foundation/ui/tween/TweenerGraphicColor.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace Nuvra::UI {

void TweenerGraphicColor::Awake() { _graphic = GetComponent<Nuvra::Platform::Graphic>(); }

void TweenerGraphicColor::EvaluateTween(float curveValue) {
    // Also looked up here for a tween played before its object was ever active.
    if (_graphic == nullptr) _graphic = GetComponent<Nuvra::Platform::Graphic>();
    if (_graphic == nullptr) return;
    _graphic->SetColor(_from + (_to - _from) * curveValue);
}

}  // namespace Nuvra::UI
