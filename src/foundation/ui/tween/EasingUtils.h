#pragma once
// Easing functions by name, for code that picks one from data.

#include <cstdint>

namespace Nuvra::UI {

class EasingUtils {
public:
    enum class Easing : std::int32_t { Linear = 0 };

    EasingUtils() = delete;

    /// Linear: the remainder of t by 1 with the sign of t (1.25 gives 0.25,
    /// -0.25 gives -0.25); any other easing gives 0.
    static float Evaluate(float t, Easing easing);
};

}  // namespace Nuvra::UI
