/*
 * Writes the from-to blend into the object's local position, fetching the transform on first use
 * if Awake has not run.
 */
#include "foundation/ui/tween/TweenerPositionLocal.h"

#include "platform/core/GameObject.h"

namespace Nuvra::UI {

void TweenerPositionLocal::Awake() { _transform = &GetTransform(); }

void TweenerPositionLocal::EvaluateTween(float curveValue) {
    if (_transform == nullptr) _transform = &GetTransform();
    _transform->SetLocalPosition(_from + (_to - _from) * curveValue);
}

}  // namespace Nuvra::UI
