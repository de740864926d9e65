// The scene's scale follows the frame time: down while frames overrun the
// budget, back up only when the larger scale is predicted to fit with room
// to spare, and never moved by one stall or when held fixed.

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/desktop/RenderScaler.h"

using namespace Nuvra::Platform::Desktop;

namespace {

constexpr double Budget = 1.0 / 60.0;

// Feeds `windows` full windows of frames taking `seconds` (the scale's own cost when `fill` is set:
// the frame time grows with the scale's area) and returns the scale after each window.
std::vector<float> Feed(RenderScaler& scaler, int windows, double seconds, bool fill = false) {
    std::vector<float> scales;
    for (int w = 0; w < windows; ++w) {
        for (std::size_t f = 0; f < RenderScaler::Window; ++f) {
            const double s = scaler.Scale();
            scaler.AddFrame(fill ? seconds * s * s : seconds);
        }
        scales.push_back(scaler.Scale());
    }
    return scales;
}

TEST(RenderScalerTest, StepsDownWhileSlowAndUpWhenThereIsRoom) {
    RenderScaler scaler;
    scaler.SetBudget(Budget);
    EXPECT_EQ(scaler.Scale(), 1.0f);
    EXPECT_EQ(Feed(scaler, 5, 5.0 * Budget, true), (std::vector<float>{0.875f, 0.75f, 0.625f, 0.5f, 0.5f}))
        << "one step a window, never below the lowest scale";
    EXPECT_EQ(Feed(scaler, 5, 0.2 * Budget), (std::vector<float>{0.625f, 0.75f, 0.875f, 1.0f, 1.0f}))
        << "fast frames climb back to full size";
}

TEST(RenderScalerTest, SettlesWhereTheFrameFitsWithoutSwinging) {
    // A frame whose cost is all fill, 1.5 budgets at full size: it fits at 0.75 (0.84 budget) and
    // 0.875 would overrun (1.15), so the scale must stop at 0.75 and stay there.
    RenderScaler scaler;
    scaler.SetBudget(Budget);
    const std::vector<float> scales = Feed(scaler, 12, 1.5 * Budget, true);
    EXPECT_EQ(scales[0], 0.875f);
    EXPECT_EQ(scales[1], 0.75f);
    for (std::size_t i = 2; i < scales.size(); ++i) EXPECT_EQ(scales[i], 0.75f) << "window " << i;
}

TEST(RenderScalerTest, AStepDownThatDoesNotPayIsTakenBack) {
    // Frames as slow at any scale: the stretch costs what the smaller scene saves.
    RenderScaler scaler;
    scaler.SetBudget(Budget);
    EXPECT_EQ(Feed(scaler, 4, 2.0 * Budget), (std::vector<float>{0.875f, 1.0f, 1.0f, 1.0f}));
    // Once frames fit again, a later slowdown that scaling does help may step down once more.
    Feed(scaler, 1, 0.5 * Budget);
    EXPECT_EQ(Feed(scaler, 2, 1.5 * Budget, true), (std::vector<float>{0.875f, 0.75f}));
}

TEST(RenderScalerTest, OneStallOrAFixedScaleMovesNothing) {
    RenderScaler scaler;
    scaler.SetBudget(Budget);
    for (std::size_t f = 0; f < RenderScaler::Window; ++f) {
        EXPECT_FALSE(scaler.AddFrame(f == 3 ? 0.5 : 0.5 * Budget));
    }
    EXPECT_EQ(scaler.Scale(), 1.0f);

    RenderScaler held(0.6f);
    EXPECT_FALSE(held.Automatic());
    EXPECT_EQ(Feed(held, 3, 3.0 * Budget), (std::vector<float>{0.6f, 0.6f, 0.6f}));
    EXPECT_EQ(RenderScaler(4.0f).Scale(), 1.0f) << "never above the window's size";
}

TEST(RenderScalerTest, ScaledSidesRoundAndStayDrawable) {
    EXPECT_EQ(ScaledSide(1080, 0.5f), 540);
    EXPECT_EQ(ScaledSide(1920, 0.875f), 1680);
    EXPECT_EQ(ScaledSide(1081, 0.5f), 541);
    EXPECT_EQ(ScaledSide(1, 0.5f), 1);
}

}  // namespace
