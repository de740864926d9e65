/*
 * Scalar, colour, vector and rotation helpers built on a few shared rules. The clamped blends all
 * pass their parameter through Clamp01, so they stay at the end values outside 0..1, whereas
 * LerpUnclamped extrapolates.
 */
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/Color.h"

namespace Nuvra::Platform {

namespace Mathf {

float Clamp(float value, float min, float max) {
    // NaN fails both comparisons and is returned unchanged, through Clamp01 as well.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    using Limits = std::numeric_limits<std::int32_t>;
    // The 64-bit sum of two 32-bit values cannot overflow, so clamping sees the true result.
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
}

float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // Works for a > b too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself makes repeated steps end exactly on it.
    if (std::fabs(target - current) <= maxDelta) return target;
    // A negative step moves away from the target, as designers' tools expect.
    return current + (target > current ? maxDelta : -maxDelta);
}

bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    // The floor keeps the tolerance above zero, so the strict comparison still accepts 0 and 0.
    const float tolerance = std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(b - a) < tolerance;
}

float DeltaAngle(float current, float target) {
    // fmod keeps the sign of the difference, hence the two corrections: 350 to 10 goes -340, then
    // 20; 10 to 350 goes 340, then -20.
    float delta = std::fmod(target - current, 360.0f);
    if (delta < 0.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

}  // namespace Mathf

Color LerpColor(const Color& a, const Color& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

glm::vec3 LerpVector(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

glm::quat SlerpRotation(const glm::quat& a, const glm::quat& b, float t) {
    // glm::slerp flips b when the dot product is negative, so this takes the shorter arc.
    return glm::slerp(a, b, Mathf::Clamp01(t));
}

}  // namespace Nuvra::Platform
