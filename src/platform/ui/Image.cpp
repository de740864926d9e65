/*
 * Takes the sprite name by value and moves it into place.
 */
#include "platform/ui/Image.h"

namespace Nuvra::Platform {

void Image::SetSprite(std::string sprite) { sprite_ = std::move(sprite); }

}  // namespace Nuvra::Platform
