/*
 * Pure arithmetic between window pixels, drawable pixels and text boxes, with no state: the scale
 * comes first, then rectangles and font sizes are converted with it, and a measured block is
 * placed last.
 */
#include "platform/backend/desktop/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Platform::Desktop {

glm::vec2 DrawableScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return glm::vec2(1.0f);
    return {static_cast<float>(drawableWidth) / static_cast<float>(windowWidth),
            static_cast<float>(drawableHeight) / static_cast<float>(windowHeight)};
}

UiRect ToDrawable(const UiRect& rect, const glm::vec2& scale) {
    return {rect.x * scale.x, rect.y * scale.y, rect.width * scale.x, rect.height * scale.y};
}

int TextPixelSize(float fontSize, float scaleY) {
    // A size of 18 at scale 1.5 gives 27, and 0.3 rounds to 0 and becomes 1. The upper limit is
    // applied while the value is still a float, because casting one too big for an int is
    // undefined.
    const float pixels = std::round(fontSize * scaleY);
    // NaN fails both comparisons and ends at the smallest size.
    if (!(pixels >= 1.0f)) return 1;
    return static_cast<int>(std::min(pixels, static_cast<float>(MaxTextPixelSize)));
}

UiRect PlaceText(const UiRect& box, const glm::vec2& size, HorizontalAlign horizontal, VerticalAlign vertical) {
    float x = box.x;
    if (horizontal == HorizontalAlign::Center) x = box.x + (box.width - size.x) * 0.5f;
    if (horizontal == HorizontalAlign::Right) x = box.x + box.width - size.x;
    // Top is the starting value and the other alignments replace it: a block 20 high in a box from
    // y 100 to 150 gets 130, Middle 115 and Bottom 100.
    float y = box.y + box.height - size.y;
    if (vertical == VerticalAlign::Middle) y = box.y + (box.height - size.y) * 0.5f;
    if (vertical == VerticalAlign::Bottom) y = box.y;
    return {std::round(x), std::round(y), size.x, size.y};
}

}  // namespace Nuvra::Platform::Desktop
