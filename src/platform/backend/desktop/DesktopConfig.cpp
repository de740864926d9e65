/*
 * Turns a "WxH" text into two side lengths and writes the caller's variables only after both
 * halves have passed the same checks.
 */
#include "platform/backend/desktop/DesktopConfig.h"

#include <charconv>

namespace Nuvra::Platform::Desktop {
namespace {

constexpr int MaximumSide = 16384;

bool ParseSide(std::string_view text, int& side) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The number must fill the whole half: "5x6x7" splits at the first x, and "6x7" then stops
    // early and is refused.
    if (error != std::errc() || stop != end || value <= 0 || value > MaximumSide) return false;
    side = value;
    return true;
}

}  // namespace

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const std::size_t cross = text.find_first_of("xX");
    if (cross == std::string_view::npos) return false;
    int w = 0, h = 0;
    // from_chars takes no sign or space, so " 5x6" and "+5x6" are refused.
    if (!ParseSide(text.substr(0, cross), w) || !ParseSide(text.substr(cross + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace Nuvra::Platform::Desktop
