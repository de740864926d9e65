/*
 * Evaluates an easing chosen by value; Linear turns 2.75 into 0.75.
 */
#include "foundation/ui/tween/EasingUtils.h"

#include <cmath>

namespace Nuvra::UI {

float EasingUtils::Evaluate(float t, Easing easing) {
    switch (easing) {
        case Easing::Linear: return std::fmod(t, 1.0f);
    }
    return 0.0f;
}

}  // namespace Nuvra::UI
