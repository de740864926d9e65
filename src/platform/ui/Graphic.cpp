/*
 * Plain setters that only store; a canvas picks the values up when it next walks its graphics.
 */
#include "platform/ui/Graphic.h"

namespace Nuvra::Platform {

void Graphic::SetColor(const Platform::Color& color) { color_ = color; }
void Graphic::SetTint(const Platform::Color& tint) { tint_ = tint; }
void Graphic::SetRaycastTarget(bool target) { raycastTarget_ = target; }

}  // namespace Nuvra::Platform
