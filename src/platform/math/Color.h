#pragma once
// Colours are plain vectors so materials and fog can blend them with GLM.
// Components are x = r, y = g, z = b, w = a (GLM is built xyzw-only), each in 0..1.

#include <glm/vec4.hpp>

namespace Nuvra::Platform {

using Color = glm::vec4;

/// Component-wise blend; `t` is clamped to 0..1.
Color LerpColor(const Color& a, const Color& b, float t);

}  // namespace Nuvra::Platform
