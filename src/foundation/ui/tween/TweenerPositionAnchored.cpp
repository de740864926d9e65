#include "foundation/ui/tween/TweenerPositionAnchored.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Nuvra::UI {

void TweenerPositionAnchored::Awake() { _rectTransform = GetComponent<Nuvra::Platform::RectTransform>(); }

void TweenerPositionAnchored::EvaluateTween(float curveValue) {
    // Also looked up here for a tween played before its object was ever active.
    if (_rectTransform == nullptr) _rectTransform = GetComponent<Nuvra::Platform::RectTransform>();
    if (_rectTransform == nullptr) return;
    const glm::vec3 position = _from + (_to - _from) * curveValue;
    _rectTransform->SetAnchoredPosition({position.x, position.y});
}

}  // namespace Nuvra::UI
