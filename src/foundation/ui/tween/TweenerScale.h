/*
 * Each axis has its own factor, and both ends start at zero, so they need setting before the tween
 * plays.
 */
#pragma once
// Scales its object (local scale).

#include <glm/vec3.hpp>

#include "foundation/ui/tween/TweenerFromTo.h"

namespace Nuvra::Platform {
class Transform;
}

namespace Nuvra::UI {

class TweenerScale : public TweenerFromTo<glm::vec3> {
protected:
    void Awake() override;
    void EvaluateTween(float curveValue) override;

private:
    Nuvra::Platform::Transform* _transform = nullptr;
};

}  // namespace Nuvra::UI
