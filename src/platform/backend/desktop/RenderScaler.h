#pragma once
// Chooses the share of the window's pixels the 3D scene is drawn at, from
// recent frame times: a step down when frames overrun their budget, a step up
// when the larger scale would still fit with room to spare. A step down that
// does not make frames faster (stretching the scene over the window has a cost
// of its own) is taken back, and the scale stays there while frames are slow.
// The interface is always drawn at full resolution, so only the scene softens.

#include <array>
#include <cstddef>

namespace Nuvra::Platform::Desktop {

class RenderScaler {
public:
    static constexpr float Lowest = 0.5f;
    static constexpr float Highest = 1.0f;
    static constexpr float Step = 0.125f;
    /// Frames judged together; their median decides, so one stall moves nothing.
    static constexpr std::size_t Window = 30;
    /// A step up must be predicted to leave this share of the budget unused.
    static constexpr double Headroom = 0.85;
    /// A step down must bring the frame time below this share of what it was.
    static constexpr double Gain = 0.95;

    /// `fixed` in (0, 1] holds that scale; 0 chooses automatically, starting at full scale.
    explicit RenderScaler(float fixed = 0.0f);

    /// Seconds a frame may take (one display refresh).
    void SetBudget(double seconds) { budget_ = seconds; }
    double Budget() const { return budget_; }
    /// Counts one frame's busy seconds (start of the frame to the end of its present); true when the scale changed.
    bool AddFrame(double seconds);
    float Scale() const { return scale_; }
    bool Automatic() const { return automatic_; }

private:
    std::array<double, Window> frames_{};
    std::size_t count_ = 0;
    double budget_ = 1.0 / 60.0;
    float scale_ = Highest;
    float lowest_ = Lowest;  // raised while a smaller scale has been seen not to help
    float before_ = Highest;  // the scale of the last window, and its median
    double beforeMedian_ = 0.0;
    bool automatic_ = true;
};

/// `side` pixels at `scale`, rounded, at least 1.
int ScaledSide(int side, float scale);

}  // namespace Nuvra::Platform::Desktop
