#pragma once
// A UI graphic that draws a sprite, named as the asset catalogue names it (an
// SVG picture rendered at the size it is shown); no sprite draws a rectangle
// of the graphic's colour, with rounded corners, a border and a soft drop
// shadow when asked for, so panels and buttons need no bitmaps.

#include <string>

#include <glm/vec2.hpp>

#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"

namespace Nuvra::Platform {

/// A blurred copy of the shape drawn behind it; softness 0 and a zero offset draw none.
struct ImageShadow {
    Color color{0.0f, 0.0f, 0.0f, 0.35f};
    /// Canvas units of blur.
    float softness = 0.0f;
    /// Canvas units, x right and y up.
    glm::vec2 offset{0.0f, 0.0f};
};

class Image : public Graphic {
public:
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite);
    /// A sprite keeps its own proportions, centred in the rectangle, instead of filling it.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    /// Canvas units; limited to half the shorter side when drawn. Rectangles only.
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }
    /// A ring inside the edge, in canvas units; width 0 draws none. Rectangles only.
    Platform::Color BorderColor() const { return borderColor_; }
    float BorderWidth() const { return borderWidth_; }
    void SetBorder(const Platform::Color& color, float width) {
        borderColor_ = color;
        borderWidth_ = width;
    }
    /// The colour at the bottom edge, multiplied like Color(); white keeps the
    /// rectangle flat, a darker one shades it from top to bottom. Rectangles only.
    Platform::Color BottomTint() const { return bottomTint_; }
    void SetBottomTint(const Platform::Color& tint) { bottomTint_ = tint; }
    const ImageShadow& Shadow() const { return shadow_; }
    void SetShadow(const ImageShadow& shadow) { shadow_ = shadow; }

private:
    std::string sprite_;
    bool preserveAspect_ = false;
    float cornerRadius_ = 0.0f;
    Platform::Color borderColor_{0.0f, 0.0f, 0.0f, 0.0f};
    float borderWidth_ = 0.0f;
    Platform::Color bottomTint_{1.0f, 1.0f, 1.0f, 1.0f};
    ImageShadow shadow_;
};

}  // namespace Nuvra::Platform
