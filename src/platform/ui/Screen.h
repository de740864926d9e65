#pragma once
// The size of the screen the user interface lays out on, in the pixels that
// pointer events use. Backends set it when the window opens or resizes; tests
// set it directly. Starts at 540x960, a portrait phone.

namespace Nuvra::Platform {

class Screen {
public:
    static int Width();
    static int Height();
    /// Sizes below one pixel become one, so canvas scales stay finite.
    static void SetSize(int width, int height);

    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;
};

}  // namespace Nuvra::Platform
