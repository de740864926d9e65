#include "platform/ui/Graphic.h"

namespace Nuvra::Platform {

void Graphic::SetColor(const Platform::Color& color) { color_ = color; }

}  // namespace Nuvra::Platform
