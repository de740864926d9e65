#pragma once
// A UI graphic that draws a sprite, named as the asset catalogue names it;
// no sprite draws a plain rectangle of the graphic's colour.

#include <string>

#include "platform/ui/Graphic.h"

namespace Nuvra::Platform {

class Image : public Graphic {
public:
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite);

private:
    std::string sprite_;
};

}  // namespace Nuvra::Platform
