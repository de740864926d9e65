#pragma once
// Scalar helpers with the behaviour designers know from mobile engines:
// Lerp clamps its parameter, InverseLerp clamps its result, angles are degrees.

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Nuvra::Platform {

namespace Mathf {

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
/// a + b, held at the 32-bit limits instead of overflowing (counters, balances).
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);
float Clamp01(float value);
/// a + (b - a) * t with t clamped to 0..1.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
/// Where `value` lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Steps from `current` towards `target` by at most `maxDelta`, never past it.
float MoveTowards(float current, float target, float maxDelta);
/// Equal within a relative tolerance of 1e-6 (or a few denormals near zero).
bool Approximately(float a, float b);
/// Shortest signed difference target - current in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

}  // namespace Mathf

/// Component-wise blend; `t` is clamped to 0..1.
glm::vec3 LerpVector(const glm::vec3& a, const glm::vec3& b, float t);
/// Spherical blend along the shorter arc; `t` is clamped to 0..1.
glm::quat SlerpRotation(const glm::quat& a, const glm::quat& b, float t);

}  // namespace Nuvra::Platform
