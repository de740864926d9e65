#include "platform/ui/Screen.h"

#include <algorithm>

namespace Nuvra::Platform {
namespace {
// Not reset with each engine run: a backend may size it before the engine starts.
int g_width = Screen::DefaultWidth;
int g_height = Screen::DefaultHeight;
}  // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }

void Screen::SetSize(int width, int height) {
    g_width = std::max(width, 1);
    g_height = std::max(height, 1);
}

}  // namespace Nuvra::Platform
