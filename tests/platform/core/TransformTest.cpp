/*
 * Checks rotation conversions on their own, then how transforms behave in a hierarchy. The Euler
 * tests compare angles in degrees with quaternions in both directions and need no engine. The
 * fixture tests link objects as parent and child and check that world position, scale and activity
 * follow the link, or stay put when asked.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(EulerTest, RoundTripsAndAppliesZThenXThenY) {
    // Angles come back as given only if they lie in [0, 360) and the X turn stays clear of
    // straight up or down, where Y and Z can't be told apart. 300 about X counts as -60 and is
    // fine.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(80, 5, 350), glm::vec3(300, 0, 45)}) {
        ExpectNear(QuatToEuler(EulerToQuat(e)), e, "round trip");
    }
    // 90 about Z takes +X to +Y; then 90 about Y takes +Y to itself.
    ExpectNear(EulerToQuat({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0}, "order");
    ExpectNear(QuatToEuler(EulerToQuat({-90, 0, 0})), {270, 0, 0}, "wrapped to [0, 360)");
}

// The quaternion readings agree with the Euler route for turns about one
// axis, negative quaternions and long chains of small turns included.
TEST(EulerTest, SingleAxisReadingsMatchTheEulerAngles) {
    for (float degrees : {0.0f, 0.5f, 90.0f, 179.9f, 180.0f, 270.0f, 359.99f, -45.0f, 725.0f}) {
        const glm::quat yaw = EulerToQuat({0, degrees, 0});
        const glm::quat roll = EulerToQuat({0, 0, degrees});
        EXPECT_NEAR(YawOf(yaw), QuatToEuler(yaw).y, 1e-3f) << degrees;
        // A quaternion and its negative are the same rotation, so the reading must not depend on
        // the sign.
        EXPECT_NEAR(YawOf(-yaw), QuatToEuler(yaw).y, 1e-3f) << degrees << " negated";
        EXPECT_NEAR(RollOf(roll), QuatToEuler(roll).z, 1e-3f) << degrees;
        EXPECT_NEAR(RollOf(-roll), QuatToEuler(roll).z, 1e-3f) << degrees << " negated";
        EXPECT_GE(RollOf(-roll), 0.0f);
        EXPECT_LT(RollOf(-roll), 360.0f);
    }
    glm::quat turning(1.0f, 0.0f, 0.0f, 0.0f);
    // The turns add up to -3700 degrees, which wraps to 260. Both readings come from the same
    // quaternion, so rounding gathered over the chain affects them alike; normalizing at each step
    // keeps its length at one.
    for (int i = 0; i < 10000; ++i) turning = glm::normalize(turning * glm::angleAxis(glm::radians(-0.37f), glm::vec3(0, 0, 1)));
    EXPECT_NEAR(RollOf(turning), QuatToEuler(turning).z, 1e-2f);
}

class TransformTest : public RolvexTest::HeadlessFixture {};

TEST_F(TransformTest, ChildFollowsParentAndCacheRefreshes) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->GetTransform().SetLocalPosition({0, 0, 2});
    // Reading the position before the parent moves matters: a world pose stored now and not
    // refreshed would show up in the checks below.
    ExpectNear(child->GetTransform().Position(), {0, 0, 2}, "before");
    parent->GetTransform().SetPosition({1, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    // A quarter turn about Y takes +Z to +X, so the child's (0, 0, 2) becomes (2, 0, 0), and the
    // parent's (1, 0, 0) is added.
    ExpectNear(child->GetTransform().Position(), {3, 0, 0}, "after parent moved and turned");
    ExpectNear(child->GetTransform().Forward(), {1, 0, 0}, "forward turns too");
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseWhenAsked) {
    GameObject* a = GameObject::Create("a");
    a->GetTransform().SetPosition({5, 0, 0});
    a->GetTransform().SetLocalScale(glm::vec3(2.0f));
    GameObject* item = GameObject::Create("item");
    item->GetTransform().SetPosition({1, 1, 1});
    // Keeping the world pose means new local values: (1 - 5, 1, 1) / 2 gives (-2, 0.5, 0.5), and
    // the scale becomes 1 / 2. Detaching with false then leaves exactly these as the world
    // position.
    item->GetTransform().SetParent(&a->GetTransform());
    ExpectNear(item->GetTransform().Position(), {1, 1, 1}, "world position stays");
    ExpectNear(item->GetTransform().LocalScale(), glm::vec3(0.5f), "world scale stays");
    item->GetTransform().SetParent(nullptr, false);
    ExpectNear(item->GetTransform().Position(), {-2, 0.5f, 0.5f}, "local values kept");
    EXPECT_EQ(a->GetTransform().ChildCount(), 0u);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->GetTransform());
    // Accepting this would make a and b each other's parent, a loop with no root. The call leaves
    // the hierarchy as it was.
    a->GetTransform().SetParent(&b->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
}

TEST_F(TransformTest, ActivationFollowsTheNewParent) {
    GameObject* hidden = GameObject::Create("pool");
    hidden->SetActive(false);
    GameObject* gem = GameObject::Create("gem");
    gem->GetTransform().SetParent(&hidden->GetTransform());
    EXPECT_FALSE(gem->ActiveInHierarchy());
    // The gem's own active flag was never cleared, so leaving the inactive parent is enough to
    // make it active again.
    gem->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(gem->ActiveInHierarchy());
}

}  // namespace
