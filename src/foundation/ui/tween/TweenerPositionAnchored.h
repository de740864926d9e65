#pragma once
// Slides a UI object by its anchored position; the vectors' z is ignored.
// Does nothing on an object without a rectangle transform.

#include <glm/vec3.hpp>

#include "foundation/ui/tween/TweenerFromTo.h"

namespace Nuvra::Platform {
class RectTransform;
}

namespace Nuvra::UI {

class TweenerPositionAnchored : public TweenerFromTo<glm::vec3> {
protected:
    void Awake() override;
    void EvaluateTween(float curveValue) override;

private:
    Nuvra::Platform::RectTransform* _rectTransform = nullptr;
};

}  // namespace Nuvra::UI
