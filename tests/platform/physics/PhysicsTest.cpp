/*
 * Casts rays at axis-aligned and rotated boxes and compares the names, distances and points of the
 * hits. Each test builds its scene with Box(), casts through Physics, and turns the hits into
 * names in the order returned, so one comparison covers both which boxes were hit and how they
 * were sorted. Most rays start at the origin and point down, which makes the distance to a box the
 * height of its top face. Colliders register with Physics::World(), whose count shows what is
 * still known to it.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;

namespace {

class PhysicsTest : public RolvexTest::HeadlessFixture {
protected:
    // The position is set after parenting and is in world space, while the size is local and grows
    // with the parent's scale.
    BoxCollider* Box(const char* name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f), Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->GetTransform().SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const auto& hit : hits) names.push_back(hit.collider->GetGameObject().Name());
        return names;
    }
};

TEST_F(PhysicsTest, ReturnsEveryHitNearestFirst) {
    // Created before the nearer box, so the expected order cannot come from the order of creation.
    Box("far", {0, -5, 0});
    Box("near", {0, -2, 0});
    Box("aside", {3, -2, 0});
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, 100.0f);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"near", "far"}));
    ASSERT_EQ(hits.size(), 2u);
    // A unit box centred at y=-2 has its top face at -1.5; the one at -5 has it at -4.5.
    EXPECT_FLOAT_EQ(hits[0].distance, 1.5f);
    EXPECT_FLOAT_EQ(hits[0].point.y, -1.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 4.5f);
}

TEST_F(PhysicsTest, MaxDistanceAndOriginInsideABox) {
    Box("below", {0, -3, 0});
    Box("around", {0, 0, 0});
    struct Case {
        float maxDistance;
        std::vector<std::string> expected;
    };
    // The top face of "below" is at y=-2.5, so 2.49 falls just short and 2.5 reaches it: the
    // maximum distance is inclusive.
    for (const Case& c : {Case{2.49f, {"around"}}, Case{2.5f, {"around", "below"}}}) {
        EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, c.maxDistance)), c.expected) << c.maxDistance;
    }
    // A ray that starts inside a box hits it at distance 0, not at the face where it leaves.
    EXPECT_FLOAT_EQ(Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, 1.0f).at(0).distance, 0.0f);
}

TEST_F(PhysicsTest, FollowsParentRotationAndScale) {
    GameObject* drum = GameObject::Create("drum");
    drum->GetTransform().SetLocalScale(glm::vec3(2.0f));
    Box("cell", {0, -4, 0}, glm::vec3(1.0f), &drum->GetTransform());  // world box 2 units tall at y=-4
    // Size 1 times scale 2 reaches from y=-3 to y=-5, so the top face is 3 away.
    EXPECT_FLOAT_EQ(Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, 10.0f).at(0).distance, 3.0f);

    drum->GetTransform().Rotate(glm::vec3(1, 0, 0), 90.0f);  // the cell swings to z=-4 or z=+4
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, 10.0f).empty());
    const glm::vec3 cell = drum->GetTransform().GetChild(0)->Position();
    EXPECT_NEAR(std::abs(cell.z), 4.0f, 1e-5f);
    // Aims at wherever the cell ended up, so the test does not depend on the direction of the
    // rotation.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, glm::normalize(cell), 10.0f).size(), 1u);
}

TEST_F(PhysicsTest, SkipsIgnoredLayerInactiveAndDisabledColliders) {
    // The three boxes to be skipped all lie in front of "kept", so any of them that counted would
    // appear ahead of it.
    Box("ignored", {0, -1, 0})->GetGameObject().SetLayer(IgnoreRaycastLayer);
    Box("inactive", {0, -2, 0})->GetGameObject().SetActive(false);
    Box("disabled", {0, -3, 0})->SetEnabled(false);
    BoxCollider* kept = Box("kept", {0, -4, 0});
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, 10.0f)), (std::vector<std::string>{"kept"}));
    GameObject::DestroyImmediate(&kept->GetGameObject());
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, 10.0f).empty());
    // The layer is thus sorted out during the cast, while inactive, disabled and destroyed boxes
    // are no longer registered at all.
    EXPECT_EQ(Physics::World().ColliderCount(), 1u) << "only the ignored-layer box is still registered";
}

// Nothing of a run's colliders reaches the next: a new engine casts against its own boxes only.
TEST_F(PhysicsTest, ANewRunCastsAgainstItsOwnBoxesOnly) {
    Box("last run", {0, -2, 0});
    ASSERT_EQ(Physics::World().ColliderCount(), 1u);
    // The old engine has to be gone before the new one is built; assigning the new one directly
    // would have both alive for a moment.
    engine_.reset();
    engine_ = std::make_unique<Nuvra::Platform::Engine>(backend_);
    EXPECT_EQ(Physics::World().ColliderCount(), 0u);
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, 10.0f).empty());
    Box("this run", {0, -3, 0});
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, 10.0f)), (std::vector<std::string>{"this run"}));
}

TEST_F(PhysicsTest, ReusedHitBufferDoesNotGrowPerCast) {
    Box("a", {0, -2, 0});
    std::vector<RaycastHit> hits;
    // With room for eight hits no cast needs to grow the buffer, so an unchanged data pointer
    // shows that the caller's storage is reused. A size of 1 after ten casts shows that each cast
    // replaces the earlier hits.
    hits.reserve(8);
    const auto* storage = hits.data();
    for (int i = 0; i < 10; ++i) Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, 10.0f, hits);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits.data(), storage);
}

// A caller that knows which boxes the ray can reach gets the full cast's
// hits among them, with the same rules for layers, activity and order.
TEST_F(PhysicsTest, CastAmongCandidatesMatchesTheFullCastOnThem) {
    BoxCollider* ignored = Box("ignored", {0, -1, 0});
    ignored->GetGameObject().SetLayer(IgnoreRaycastLayer);
    BoxCollider* inactive = Box("inactive", {0, -2, 0});
    inactive->GetGameObject().SetActive(false);
    BoxCollider* disabled = Box("disabled", {0, -3, 0});
    disabled->SetEnabled(false);
    BoxCollider* far = Box("far", {0, -6, 0});
    BoxCollider* near = Box("near", {0, -4, 0});
    BoxCollider* aside = Box("aside", {3, -4, 0});
    Box("unlisted", {0, -5, 0});
    // Lists "far" before "near", so the result has to be sorted by distance and not by place in
    // this list.
    const std::vector<BoxCollider*> candidates{far, ignored, inactive, disabled, aside, near};
    std::vector<RaycastHit> hits;
    // The direction has length 2 here and length 1 in the full cast below. Equal distances show
    // that its length does not scale them.
    Physics::RaycastAmong(candidates, {0, 0, 0}, {0, -2, 0}, 10.0f, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"near", "far"}));
    const auto full = Physics::RaycastAll({0, 0, 0}, {0, -1, 0}, 10.0f);
    ASSERT_EQ(Names(full), (std::vector<std::string>{"near", "unlisted", "far"}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].distance, full[0].distance);
    // The far box is third in the full cast because "unlisted" lies between the two candidates.
    EXPECT_EQ(hits[1].point, full[2].point);
    // The top of "near" is 3.5 away, beyond the limit of 3. The buffer still holds two hits from
    // the previous cast, which must be cleared.
    Physics::RaycastAmong(candidates, {0, 0, 0}, {0, -1, 0}, 3.0f, hits);
    EXPECT_TRUE(hits.empty()) << "the maximum distance holds";
}

}  // namespace
