/*
 * Evaluates keyframe curves at chosen times and compares the results with values worked out by
 * hand. Between two keys the curve is a cubic Hermite segment; outside the keys it holds the
 * nearest end value, and with no keys it reads 0. The remaining tests cover how keys are ordered,
 * refused and merged, which evaluation depends on to find its segment.
 */
#include "platform/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Nuvra::Platform {
namespace {

// As a tangent on either side of a segment, infinity turns it into a step that holds the left
// value until the right key's time.
constexpr float kInf = std::numeric_limits<float>::infinity();

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

// Keyframe takes time, value, incoming tangent and outgoing tangent. At time 0.5 the first segment
// is a quarter through: the end value 1 contributes 0.15625, and the outgoing slope 1 contributes
// 0.140625 times the length 2, giving 0.4375. Tangents are slopes per unit of time, hence the
// scaling by length.
AnimationCurve ThreeKeys() {
    return AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(2, 1, 0, 0), Keyframe(3, -1, -4, 0)});
}

TEST(AnimationCurve, EvaluatesHermiteSegmentsAgainstHandValues) {
    const CurveCase cases[] = {
        {"ease at a quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"ease at half", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"ease at three quarters", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.75f, 0.84375f},
        {"ease over a longer span", AnimationCurve::EaseInOut(0, 0, 2, 10), 0.5f, 1.5625f},
        {"linear, segment of length 2", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
        {"linear near the end", AnimationCurve::Linear(0, 0, 2, 4), 1.5f, 3.0f},
        {"linear offset in time", AnimationCurve::Linear(1, 10, 3, 0), 2.5f, 2.5f},
        {"constant", AnimationCurve::Constant(0, 5, 7), 2.0f, 7.0f},
        {"three keys, first segment", ThreeKeys(), 0.5f, 0.4375f},
        {"three keys, first middle", ThreeKeys(), 1.0f, 0.75f},
        {"three keys, on the middle key", ThreeKeys(), 2.0f, 1.0f},
        {"three keys, second middle", ThreeKeys(), 2.5f, 0.5f},
        {"before the first key", ThreeKeys(), -1.0f, 0.0f},
        {"after the last key", ThreeKeys(), 10.0f, -1.0f},
        {"single key before", AnimationCurve({Keyframe(1, 5)}), -3.0f, 5.0f},
        {"single key after", AnimationCurve({Keyframe(1, 5)}), 7.0f, 5.0f},
        {"no keys", AnimationCurve(), 0.5f, 0.0f},
        {"step out of the left key", AnimationCurve({Keyframe(0, 1, 0, kInf), Keyframe(1, 3)}), 0.99f, 1.0f},
        {"step into the right key", AnimationCurve({Keyframe(0, 1), Keyframe(1, 3, kInf, 0)}), 0.5f, 1.0f},
        {"step reaches the right key at its time", AnimationCurve({Keyframe(0, 1, 0, kInf), Keyframe(1, 3)}), 1.0f, 3.0f},
        {"not a number holds the first key", ThreeKeys(), std::nanf(""), 0.0f},
    };
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
    }
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
    // Given out of order and with time 2 twice: the constructor sorts, and the first key given for
    // a time wins.
    AnimationCurve curve({Keyframe(2, 20), Keyframe(0, 0), Keyframe(2, 99)});
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Keys()[0].Time, 0.0f);
    EXPECT_EQ(curve.Keys()[1].Value, 20.0f) << "a later key at a taken time is dropped";

    // AddKey returns the index where the key landed, or -1 when its time is taken or infinite.
    // Here 1 falls between the keys at 0 and 2.
    EXPECT_EQ(curve.AddKey(Keyframe(1, 10)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 11)), -1);
    EXPECT_EQ(curve.AddKey(Keyframe(kInf, 1)), -1);
    EXPECT_EQ(curve.AddKey(Keyframe(-1, -10)), 0);
    ASSERT_EQ(curve.Length(), 4);
    EXPECT_FLOAT_EQ(curve.Evaluate(-5.0f), -10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
}

// Start and end share one time, so a segment would have zero length to divide by. The start value
// 2 is kept and the end value 9 dropped.
TEST(AnimationCurve, FactoriesWithOneInstantMakeOneKey) {
    EXPECT_EQ(AnimationCurve::Linear(1, 2, 1, 9).Length(), 1);
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(1, 2, 1, 9).Evaluate(5.0f), 2.0f);
}

}  // namespace
}  // namespace Nuvra::Platform
