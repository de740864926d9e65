/*
 * Holds the start and end scales that its overrides of the Tweener hooks work with.
 */
#pragma once
// Scales its object (local scale).

#include <glm/vec3.hpp>

#include "ui/tween/Tweener.h"

namespace Nuvra::Platform {
class Transform;
}

namespace Nuvra::UI {

class TweenerScale : public Tweener {
public:
    void SetFrom(const glm::vec3& value) { _from = value; }
    void SetTo(const glm::vec3& value) { _to = value; }

protected:
    void Awake() override;
    void EvaluateTween(float curveValue) override;

private:
    // Both ends start at zero, so one left unset means scale zero on each axis.
    glm::vec3 _from{0.0f};
    glm::vec3 _to{0.0f};
    Nuvra::Platform::Transform* _transform = nullptr;
};

}  // namespace Nuvra::UI
