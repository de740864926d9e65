#pragma once
// A UI graphic that draws a string in the game's font, aligned inside its rectangle.

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace Nuvra::Platform {

enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

class Text : public Graphic {
public:
    /// The string shown (UTF-8).
    const std::string& Content() const { return content_; }
    void SetContent(std::string content);
    /// Glyph height in canvas units.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);
    /// Where the text sits inside the rectangle; top left by default.
    HorizontalAlign Horizontal() const { return horizontal_; }
    VerticalAlign Vertical() const { return vertical_; }
    void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);

private:
    std::string content_;
    int fontSize_ = 14;
    HorizontalAlign horizontal_ = HorizontalAlign::Left;
    VerticalAlign vertical_ = VerticalAlign::Top;
};

}  // namespace Nuvra::Platform
