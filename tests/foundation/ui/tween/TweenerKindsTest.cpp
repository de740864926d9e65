/*
 * Checks the value each kind of tween writes to its target at a given weight, without an animator
 * or stepped playback. Make builds an object with the target component and a probe, whose public
 * EvaluateTween the tests call directly. Weights below 0 and above 1 are included because blends
 * must carry on past both ends. Rotation blending and the easing function are also checked as
 * plain functions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <type_traits>

#include "TweenTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "foundation/ui/tween/EasingUtils.h"
#include "foundation/ui/tween/TweenerGraphicAlfa.h"
#include "foundation/ui/tween/TweenerGraphicColor.h"
#include "foundation/ui/tween/TweenerPositionAnchored.h"
#include "foundation/ui/tween/TweenerPositionLocal.h"
#include "foundation/ui/tween/TweenerRotation.h"
#include "foundation/ui/tween/TweenerScale.h"

using namespace Nuvra::Platform;
using namespace Nuvra::UI;

namespace {

// Opens the protected step so each kind's value can be checked per weight.
template <typename Kind>
class Probe : public Kind {
public:
    using Kind::EvaluateTween;
};

// Weights inside and outside 0..1: every kind extrapolates.
constexpr float Weights[] = {0.0f, 0.25f, 1.0f, 1.5f, -0.5f};

// Checks each channel by itself, so a failure names the channel and the weight.
void ExpectNear(const glm::vec4& actual, const glm::vec4& expected, float weight) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i << ", weight " << weight;
}

// The tolerance is wider than for colours because the rotation cases compare angles up to 112.5.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "axis " << i << ", " << what;
}

class TweenerKindsTest : public RolvexTest::TweenFixture {
protected:
    /// Builds an object carrying `Target` (when it is not void) and a probe of `Kind`.
    template <typename Kind, typename Target = void>
    Probe<Kind>* Make() {
        Probe<Kind>* probe = nullptr;
        Build([&](GameObject& root) {
            // The branch is dropped at compile time for void, so AddComponent is never
            // instantiated with it. The target goes on before the tween that drives it.
            if constexpr (!std::is_void_v<Target>) root.AddComponent<Target>();
            probe = root.AddComponent<Probe<Kind>>();
            probe->SetTag(TweenerTags::CUSTOM_1);
        });
        return probe;
    }
};

TEST_F(TweenerKindsTest, LinearKindsBlendTheirTargetUnclamped) {
    auto* group = Make<TweenerCanvasGroupAlfa, CanvasGroup>();
    group->SetFrom(0.2f);
    group->SetTo(0.6f);
    auto* color = Make<TweenerGraphicColor, Image>();
    color->SetFrom({1.0f, 0.0f, 0.5f, 1.0f});
    color->SetTo({0.0f, 1.0f, 0.5f, 0.0f});
    auto* anchored = Make<TweenerPositionAnchored, RectTransform>();
    anchored->SetFrom({-100.0f, 20.0f, 7.0f});
    anchored->SetTo({100.0f, 40.0f, 9.0f});
    auto* local = Make<TweenerPositionLocal>();
    local->SetFrom({1.0f, 2.0f, 3.0f});
    local->SetTo({3.0f, 2.0f, -1.0f});
    auto* scale = Make<TweenerScale>();
    scale->SetFrom(glm::vec3(0.5f));
    scale->SetTo({1.0f, 2.0f, 1.5f});

    // Each expected value is from + (to - from) * w. At 1.5 the red channel must be -0.5 and at
    // -0.5 the y scale must be -0.25, so clamping either the weight or the result would fail. The
    // z values 7 and 9 given to the anchored tween play no part, as an anchored position has only
    // x and y.
    for (float w : Weights) {
        group->EvaluateTween(w);
        EXPECT_NEAR(group->GetComponent<CanvasGroup>()->Alpha(), 0.2f + 0.4f * w, 1e-6f) << w;
        color->EvaluateTween(w);
        ExpectNear(color->GetComponent<Image>()->Color(), {1.0f - w, w, 0.5f, 1.0f - w}, w);
        anchored->EvaluateTween(w);
        const glm::vec2 position = anchored->GetComponent<RectTransform>()->AnchoredPosition();
        EXPECT_NEAR(position.x, -100.0f + 200.0f * w, 1e-4f) << w;
        EXPECT_NEAR(position.y, 20.0f + 20.0f * w, 1e-4f) << w;
        local->EvaluateTween(w);
        ExpectNear(local->GetTransform().LocalPosition(), {1.0f + 2.0f * w, 2.0f, 3.0f - 4.0f * w}, "local position");
        scale->EvaluateTween(w);
        ExpectNear(scale->GetTransform().LocalScale(), {0.5f + 0.5f * w, 0.5f + 1.5f * w, 0.5f + w}, "scale");
    }
}

TEST_F(TweenerKindsTest, AnchoredPositionNeedsARectTransform) {
    auto* anchored = Make<TweenerPositionAnchored>();
    anchored->SetTo({5.0f, 5.0f, 5.0f});
    // Weight 1 would move the object to (5, 5, 5) if the tween wrote to the plain transform;
    // without its target it has to leave the position at zero.
    anchored->EvaluateTween(1.0f);
    EXPECT_EQ(anchored->GetTransform().LocalPosition(), glm::vec3(0.0f)) << "the 3D transform is not a fallback";
}

TEST_F(TweenerKindsTest, GraphicAlfaMovesOnlyAlphaAndKeepsTheGraphicsCurrentTint) {
    auto* fade = Make<TweenerGraphicAlfa, Text>();
    fade->SetFrom(1.0f);
    fade->SetTo(0.0f);
    // Fetched through the base type, since the tween is meant for any graphic and Text is just one
    // example.
    Graphic* text = fade->GetComponent<Graphic>();
    text->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    fade->EvaluateTween(0.25f);
    ExpectNear(text->Color(), {0.2f, 0.4f, 0.6f, 0.75f}, 0.25f);
    text->SetColor({1.0f, 0.0f, 0.0f, 0.3f});  // tinted by someone else mid-fade
    // The new red tint must survive, while the alpha of 0.3 is replaced by 0.5, which comes from
    // the tween's own ends and not from the current alpha.
    fade->EvaluateTween(0.5f);
    ExpectNear(text->Color(), {1.0f, 0.0f, 0.0f, 0.5f}, 0.5f);
}

TEST_F(TweenerKindsTest, RotationTurnsTheEulerVectorSphericallyAndUnclamped) {
    struct Case {
        glm::vec3 from, to;
        float t;
        glm::vec3 expected;
        const char* what;
    };
    const float diagonal = 90.0f / std::sqrt(2.0f);
    // Direction turns by t times the angle between the ends while length blends linearly. From
    // (90, 0, 0) to (0, 90, 0), t = 0.5 turns 45 degrees and gives about (63.6, 63.6, 0), where a
    // per-axis blend would give (45, 45, 0). For lengths 10 and 30 the halfway length is 20, or
    // √200 on each of the two axes. A zero vector has no direction to turn from, so that case is a
    // plain blend.
    const Case cases[] = {
        {{90, 0, 0}, {0, 90, 0}, 0.5f, {diagonal, diagonal, 0}, "halfway keeps the length, unlike a per-axis blend"},
        {{90, 0, 0}, {0, 90, 0}, 2.0f, {-90, 0, 0}, "past the end keeps turning"},
        {{90, 0, 0}, {0, 90, 0}, -1.0f, {0, -90, 0}, "before the start turns the other way"},
        {{10, 0, 0}, {0, 0, 30}, 0.5f, {std::sqrt(200.0f), 0, std::sqrt(200.0f)}, "length moves linearly"},
        {{0, 0, 45}, {0, 0, 90}, 1.5f, {0, 0, 112.5f}, "same direction: length only"},
        {{0, 0, 0}, {0, 40, 0}, 0.25f, {0, 10, 0}, "from zero: linear"},
    };
    for (const Case& c : cases) ExpectNear(TweenerRotation::SlerpUnclamped(c.from, c.to, c.t), c.expected, c.what);

    // Opposite vectors do not define a plane to turn in, so only the length and the zero x are
    // checked, and y and z are left open.
    const glm::vec3 halfTurn = TweenerRotation::SlerpUnclamped({30, 0, 0}, {-30, 0, 0}, 0.5f);
    EXPECT_NEAR(glm::length(halfTurn), 30.0f, 1e-3f) << "opposite ends turn through some perpendicular";
    EXPECT_NEAR(halfTurn.x, 0.0f, 1e-3f);

    auto* rotation = Make<TweenerRotation>();
    rotation->SetFrom({90, 0, 0});
    rotation->SetTo({0, 90, 0});
    rotation->EvaluateTween(0.5f);
    const glm::quat expected = EulerToQuat({diagonal, diagonal, 0});
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(rotation->GetTransform().LocalRotation(), expected)), 1.0f, 1e-5f)
        << "the object takes the blended angles";
}

TEST(EasingUtilsTest, LinearIsTheSignedRemainderByOne) {
    struct Case {
        float t, expected;
    };
    // The remainder keeps the sign of t: -1.75 gives -0.75, not 0.25. Whole numbers give 0, so t =
    // 1 evaluates to 0 and not to 1.
    for (const Case& c : {Case{1.25f, 0.25f}, Case{-0.25f, -0.25f}, Case{0.5f, 0.5f}, Case{1.0f, 0.0f},
                          Case{-1.75f, -0.75f}, Case{3.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(EasingUtils::Evaluate(c.t, EasingUtils::Easing::Linear), c.expected) << c.t;
    }
    // A value outside the known easings must give 0 and not pass t through.
    EXPECT_EQ(EasingUtils::Evaluate(0.5f, static_cast<EasingUtils::Easing>(1)), 0.0f) << "unknown easing";
}

}  // namespace
