#pragma once
// The arithmetic of drawing the interface: window pixels (what the draw list
// and pointer events use) to drawable pixels (what GL draws into; more of them
// on a high-density display), and where a rendered text sits in its rectangle.

#include <glm/vec2.hpp>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Nuvra::Platform::Desktop {

/// Drawable pixels per window pixel on each axis; 1 where either size is not positive.
glm::vec2 DrawableScale(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

/// `rect` with both corners multiplied by `scale`.
UiRect ToDrawable(const UiRect& rect, const glm::vec2& scale);

/// The font pixel size a text of `fontSize` window pixels is rasterised at: rounded, at least 1
/// and at most MaxTextPixelSize, so one huge label cannot ask for a giant texture.
int TextPixelSize(float fontSize, float scaleY);
inline constexpr int MaxTextPixelSize = 512;

/// Where a block of `size` pixels sits inside `box` by the alignments (y up, so Top is at the
/// box's high edge). A block larger than the box overflows it as the alignment says. The corner is
/// rounded to whole pixels so glyphs are not resampled between texels.
UiRect PlaceText(const UiRect& box, const glm::vec2& size, HorizontalAlign horizontal, VerticalAlign vertical);

}  // namespace Nuvra::Platform::Desktop
