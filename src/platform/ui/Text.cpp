/*
 * Stores content, font size and alignment; assigning into content_ reuses its buffer when the
 * capacity suffices.
 */
#include "platform/ui/Text.h"

namespace Nuvra::Platform {

void Text::SetContent(std::string_view content) { content_.assign(content); }
void Text::SetFontSize(int size) { fontSize_ = size; }
void Text::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
}

}  // namespace Nuvra::Platform
