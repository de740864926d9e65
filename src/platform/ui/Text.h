#pragma once
// A UI graphic that draws a string in the game's font.

#include <string>

#include "platform/ui/Graphic.h"

namespace Nuvra::Platform {

class Text : public Graphic {
public:
    /// The string shown (UTF-8).
    const std::string& Content() const { return content_; }
    void SetContent(std::string content);
    /// Glyph height in canvas units.
    int FontSize() const { return fontSize_; }
    void SetFontSize(int size);

private:
    std::string content_;
    int fontSize_ = 14;
};

}  // namespace Nuvra::Platform
