/*
 * Pins the scalar, angle and blend helpers against hand-worked results, mostly through tables that
 * one loop runs. Lerp and the colour, vector and rotation blends hold their parameter within 0 to
 * 1, while LerpUnclamped extrapolates. Results that should be exact are compared exactly, and
 * those that pass through trigonometry or angle wrapping get a tolerance.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "platform/math/Color.h"

namespace Nuvra::Platform {
namespace {

struct ScalarCase {
    const char* name;
    float (*f)(float, float, float);
    float a, b, c;
    float expected;
};

TEST(Mathf, ScalarHelpers) {
    // Clamp goes through lambdas because it is also used with integers below, and the table needs
    // a function of three floats. Reversed InverseLerp still measures from the first end: (3 - 6)
    // / (2 - 6) is 0.75. Equal ends would divide zero by zero, so 0 is the agreed answer.
    const ScalarCase cases[] = {
        {"Clamp below", [](float v, float lo, float hi) { return Mathf::Clamp(v, lo, hi); }, -2.0f, -1.0f, 1.0f, -1.0f},
        {"Clamp above", [](float v, float lo, float hi) { return Mathf::Clamp(v, lo, hi); }, 5.0f, -1.0f, 1.0f, 1.0f},
        {"Clamp inside", [](float v, float lo, float hi) { return Mathf::Clamp(v, lo, hi); }, 0.25f, -1.0f, 1.0f, 0.25f},
        {"Lerp middle", Mathf::Lerp, 2.0f, 6.0f, 0.25f, 3.0f},
        {"Lerp clamps t above", Mathf::Lerp, 2.0f, 6.0f, 1.5f, 6.0f},
        {"Lerp clamps t below", Mathf::Lerp, 2.0f, 6.0f, -1.0f, 2.0f},
        {"LerpUnclamped extrapolates", Mathf::LerpUnclamped, 2.0f, 6.0f, 1.5f, 8.0f},
        {"InverseLerp middle", Mathf::InverseLerp, 2.0f, 6.0f, 3.0f, 0.25f},
        {"InverseLerp reversed", Mathf::InverseLerp, 6.0f, 2.0f, 3.0f, 0.75f},
        {"InverseLerp clamps", Mathf::InverseLerp, 2.0f, 6.0f, 10.0f, 1.0f},
        {"InverseLerp of equal ends", Mathf::InverseLerp, 2.0f, 2.0f, 2.0f, 0.0f},
        {"MoveTowards steps up", Mathf::MoveTowards, 1.0f, 5.0f, 1.5f, 2.5f},
        {"MoveTowards steps down", Mathf::MoveTowards, 1.0f, -5.0f, 1.5f, -0.5f},
        {"MoveTowards stops at target", Mathf::MoveTowards, 1.0f, 2.0f, 3.0f, 2.0f},
    };
    for (const ScalarCase& c : cases) {
        EXPECT_FLOAT_EQ(c.f(c.a, c.b, c.c), c.expected) << c.name;
    }
    EXPECT_EQ(Mathf::Clamp(7, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.2f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.2f), 0.0f);
}

TEST(Mathf, SaturatingAddHoldsAtTheLimits) {
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t a, b, expected;
    };
    // Signed overflow is undefined in C++, so the sum cannot simply be formed and checked
    // afterwards. Max - 1 plus 1 lands on the limit without clipping, and Min plus Max must give
    // -1, showing that operands at the limits do not saturate by themselves.
    for (const Case& c : {Case{2, 3, 5}, Case{Max, 1, Max}, Case{Max - 1, 1, Max}, Case{Max, Max, Max},
                          Case{Min, -1, Min}, Case{Min, Max, -1}, Case{-5, 3, -2}}) {
        EXPECT_EQ(Mathf::SaturatingAdd(c.a, c.b), c.expected) << c.a << " + " << c.b;
    }
}

TEST(Mathf, DeltaAngleIsShortestSignedDifference) {
    // The result lies above -180 and up to 180 inclusive, which is why targets of 180 and -180
    // both give 180. Whole turns drop out: from 720 to 45 is -675, and adding two turns gives 45;
    // from -30 to 1050 is exactly three turns.
    const struct {
        float current, target, expected;
    } cases[] = {
        {0.0f, 90.0f, 90.0f},   {90.0f, 0.0f, -90.0f},  {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f},
        {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f}, {720.0f, 45.0f, 45.0f}, {-30.0f, 1050.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
    }
}

TEST(Mathf, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // A gap of 0.5 at a million is the same ratio as 5e-7 at 1, so both pass. Against zero there
    // is no magnitude to scale by, and even 1e-6 counts as different.
    EXPECT_TRUE(Mathf::Approximately(1.0e6f, 1.0e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(Mathf, BlendsClampTheParameter) {
    const Color red(1, 0, 0, 1);
    const Color clearBlue(0, 0, 1, 0);
    EXPECT_EQ(LerpColor(red, clearBlue, 0.5f), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_EQ(LerpColor(red, clearBlue, 3.0f), clearBlue);
    EXPECT_EQ(LerpVector(glm::vec3(0), glm::vec3(2, 4, 6), 0.5f), glm::vec3(1, 2, 3));
    EXPECT_EQ(LerpVector(glm::vec3(0), glm::vec3(2, 4, 6), -1.0f), glm::vec3(0));

    // The glm constructor takes w first, so this is no rotation at all.
    const glm::quat identity(1, 0, 0, 0);
    const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::quat half = SlerpRotation(identity, yaw90, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
    const glm::quat past = SlerpRotation(identity, yaw90, 2.0f);
    // A quaternion and its negation are the same rotation, so the absolute dot product is
    // compared: 1 means equal. Parameter 2 has to stop at the full 90 degrees.
    EXPECT_NEAR(glm::abs(glm::dot(past, yaw90)), 1.0f, 1e-6f);
    // -q is the same rotation; the blend must still take the 45 degree path, not 135.
    const glm::quat viaNegated = SlerpRotation(identity, -yaw90, 0.5f);
    EXPECT_NEAR(glm::abs(glm::dot(viaNegated, half)), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace Nuvra::Platform
