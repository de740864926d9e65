/*
 * Writes the from-to blend into the local scale; a curve value above 1 goes past the to-value.
 */
#include "foundation/ui/tween/TweenerScale.h"

#include "platform/core/GameObject.h"

namespace Nuvra::UI {

void TweenerScale::Awake() { _transform = &GetTransform(); }

void TweenerScale::EvaluateTween(float curveValue) {
    if (_transform == nullptr) _transform = &GetTransform();
    _transform->SetLocalScale(_from + (_to - _from) * curveValue);
}

}  // namespace Nuvra::UI
