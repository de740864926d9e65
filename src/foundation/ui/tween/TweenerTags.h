#pragma once
// The group a tween belongs to. Animators group every tag but PLAY_ON_ENABLE,
// whose tweens play by themselves each time they are enabled.

#include <cstdint>

namespace Nuvra::UI {

enum class TweenerTags : std::int32_t {
    PLAY_ON_ENABLE = 0,
    PANEL_OPEN = 1,
    PANEL_CLOSE = 2,
    CUSTOM_ENTER = 3,
    CUSTOM_EXIT = 4,
    CUSTOM_1 = 5,
    CUSTOM_2 = 6,
};

}  // namespace Nuvra::UI
