#pragma once
// Turns its object through local Euler angles (degrees). The angle vector is
// blended spherically, not per axis: its direction turns from the from-vector's
// towards the to-vector's by the weight times the angle between them, and its
// length moves linearly; weights outside 0..1 keep turning in the same plane.

#include <glm/vec3.hpp>

#include "foundation/ui/tween/TweenerFromTo.h"

namespace Nuvra::Platform {
class Transform;
}

namespace Nuvra::UI {

class TweenerRotation : public TweenerFromTo<glm::vec3> {
public:
    /// The blend described above. A zero-length end has no direction, so the
    /// vectors then blend linearly; opposite ends turn about an axis at right
    /// angles to the from-vector.
    static glm::vec3 SlerpUnclamped(const glm::vec3& from, const glm::vec3& to, float t);

protected:
    void Awake() override;
    void EvaluateTween(float curveValue) override;

private:
    Nuvra::Platform::Transform* _transform = nullptr;
};

}  // namespace Nuvra::UI
