#pragma once
// Slides a UI object by its anchored position; the vectors' z is ignored.
// Does nothing on an object without a rectangle transform.

#include <glm/vec3.hpp>

#include "ui/tween/Tweener.h"

namespace Nuvra::Platform {
class RectTransform;
}

namespace Nuvra::UI {

class TweenerPositionAnchored : public Tweener {
public:
    void SetFrom(const glm::vec3& position) { _from = position; }
    void SetTo(const glm::vec3& position) { _to = position; }

protected:
    void Awake() override;
    void EvaluateTween(float curveValue) override;

private:
    glm::vec3 _from{0.0f};
    glm::vec3 _to{0.0f};
    Nuvra::Platform::RectTransform* _rectTransform = nullptr;
};

}  // namespace Nuvra::UI
