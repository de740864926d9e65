/*
 * Blends two angle vectors by direction and length separately, then writes the result as the
 * object's local Euler angles.
 */
#include "foundation/ui/tween/TweenerRotation.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace Nuvra::UI {
namespace {

constexpr float Epsilon = 1e-6f;

}  // namespace

glm::vec3 TweenerRotation::SlerpUnclamped(const glm::vec3& from, const glm::vec3& to, float t) {
    const float lengthFrom = glm::length(from);
    const float lengthTo = glm::length(to);
    // Dividing by a near-zero length would give no usable direction; (0,0,0) to (0,0,90) at 0.5
    // gives (0,0,45) here.
    if (lengthFrom < Epsilon || lengthTo < Epsilon) return from + (to - from) * t;
    const glm::vec3 directionFrom = from / lengthFrom;
    const glm::vec3 directionTo = to / lengthTo;
    const float length = lengthFrom + (lengthTo - lengthFrom) * t;

    glm::vec3 axis = glm::cross(directionFrom, directionTo);
    const float sine = glm::length(axis);
    const float cosine = glm::dot(directionFrom, directionTo);
    // atan2 keeps the angle accurate near 0 and 180 degrees, where acos is not.
    const float angle = std::atan2(sine, cosine);
    if (sine < Epsilon) {
        // Parallel ends leave no axis to normalize, so only the length moves: (0,0,90) to
        // (0,0,180) at 0.5 gives (0,0,135).
        if (cosine > 0.0f) return directionFrom * length;
        // Every plane through opposite directions holds the half turn; take one.
        const glm::vec3 helper =
            std::abs(directionFrom.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
        axis = glm::cross(directionFrom, helper);
    }
    // The angle is in radians, as angleAxis expects. From (90,0,0) to (0,90,0) at 0.5 the
    // direction turns an eighth of a circle and the length stays 90, giving about (63.6,63.6,0).
    return (glm::angleAxis(angle * t, glm::normalize(axis)) * directionFrom) * length;
}

void TweenerRotation::Awake() { _transform = &GetTransform(); }

void TweenerRotation::EvaluateTween(float curveValue) {
    if (_transform == nullptr) _transform = &GetTransform();
    _transform->SetLocalEulerAngles(SlerpUnclamped(_from, _to, curveValue));
}

}  // namespace Nuvra::UI
