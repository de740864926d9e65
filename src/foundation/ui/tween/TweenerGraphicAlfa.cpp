#include "foundation/ui/tween/TweenerGraphicAlfa.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace Nuvra::UI {

void TweenerGraphicAlfa::Awake() { _graphic = GetComponent<Nuvra::Platform::Graphic>(); }

void TweenerGraphicAlfa::EvaluateTween(float curveValue) {
    // Also looked up here for a tween played before its object was ever active.
    if (_graphic == nullptr) _graphic = GetComponent<Nuvra::Platform::Graphic>();
    if (_graphic == nullptr) return;
    _color = _graphic->Color();
    _color.w = _from + (_to - _from) * curveValue;
    _graphic->SetColor(_color);
}

}  // namespace Nuvra::UI
