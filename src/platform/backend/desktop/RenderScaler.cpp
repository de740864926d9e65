/*
 * Collects frame times until a window is full, then moves the scale by at most one step according
 * to their median. Each decision also remembers the scale and median it started from, which lets
 * the next window judge whether a step down paid off.
 */
#include "platform/backend/desktop/RenderScaler.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Platform::Desktop {

RenderScaler::RenderScaler(float fixed) {
    if (fixed > 0.0f) {
        automatic_ = false;
        scale_ = std::min(fixed, Highest);
    }
}

bool RenderScaler::AddFrame(double seconds) {
    if (!automatic_) return false;
    frames_[count_++] = seconds;
    if (count_ < Window) return false;
    count_ = 0;
    std::nth_element(frames_.begin(), frames_.begin() + Window / 2, frames_.end());
    const double median = frames_[Window / 2];
    const float before = scale_;
    if (median > budget_) {
        // After 20 ms at scale 1, a median of 19.5 ms at 0.875 exceeds 0.95 * 20 = 19, so the
        // scale returns to 1 and lowest_ holds it there.
        if (scale_ < before_ && median > Gain * beforeMedian_) {
            scale_ = lowest_ = before_;
        } else {
            scale_ = std::max(lowest_, scale_ - Step);
        }
    } else if (scale_ < Highest) {
        // Filling pixels grows with the area; the rest of the frame does not, so this overestimates.
        const float up = std::min(Highest, scale_ + Step);
        const double ratio = static_cast<double>(up) / static_cast<double>(scale_);
        if (median * ratio * ratio < Headroom * budget_) scale_ = up;
    }
    if (median <= budget_) lowest_ = Lowest;
    before_ = before;
    beforeMedian_ = median;
    return scale_ != before;
}

int ScaledSide(int side, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale)));
}

}  // namespace Nuvra::Platform::Desktop
