// What a frame would draw: visible renderers only, override colours, opaque
// meshes grouped by shape, blended ones far to near, particles, and no
// allocation once the buffers have grown.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "platform/backend/desktop/RenderQueue.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

// Places renderers and particle systems in a headless engine, collects them into a RenderQueue and
// checks what a frame would draw. Place makes an object with a material of its own, and Collect
// looks from the origin along +Z, so an object's z is its depth. Each collection replaces the last
// one's results while the queue itself lives for the whole test. Batches are ranges, first and
// count, into one instance list that holds opaque meshes before blended ones. The last tests check
// NormalMatrix, which needs no engine.
class RenderQueueTest : public RolvexTest::HeadlessFixture {
protected:
    // Makes a new material on each call, so a test can set numbers on one renderer's shared
    // material without touching another's.
    std::shared_ptr<Material> Tinted(const Color& color) {
        auto material = std::make_shared<Material>("m");
        material->SetColor(MainColorProperty, color);
        return material;
    }
    MeshRenderer* Place(const char* name, MeshShape shape, const Color& color, const glm::vec3& position,
                        Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->GetTransform().SetPosition(position);
        return object->AddComponent<MeshRenderer>(shape, Tinted(color));
    }
    // Passes neither a view matrix nor a screen scale, so nothing is culled, not even behind the
    // eye, and each shape keeps its fine detail.
    void Collect() { queue.Collect(Engine(), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)); }

    RenderQueue queue;
    const Color opaque{1.0f, 0.0f, 0.0f, 1.0f};
};

TEST_F(RenderQueueTest, OnlyVisibleRenderersAreDrawn) {
    Place("shown", MeshShape::Box, opaque, {0, 0, 5});
    Place("disabled", MeshShape::Box, opaque, {0, 0, 5})->SetEnabled(false);
    Place("no mesh", MeshShape::None, opaque, {0, 0, 5});
    Place("invisible colour", MeshShape::Box, {1, 1, 1, 0}, {0, 0, 5});
    GameObject* parent = GameObject::Create("hidden parent");
    Place("child of hidden", MeshShape::Sphere, opaque, {0, 0, 5}, &parent->GetTransform());
    // The child's own flags stay on; it is hidden only through its parent, so the queue has to
    // respect the whole chain of ancestors.
    parent->SetActive(false);
    // It has a mesh but neither a material nor an override colour, so there is nothing to draw it
    // with. An override alone would be enough, as InstancesCarryTheMaterialsSurface shows.
    auto* bare = GameObject::Create("no material")->AddComponent<MeshRenderer>();
    bare->SetMesh(MeshShape::Box);

    Collect();
    ASSERT_EQ(queue.Instances().size(), 1u);
    ASSERT_EQ(queue.OpaqueBatches().size(), 1u);
    EXPECT_EQ(queue.OpaqueBatches()[0].shape, MeshShape::Box);
    EXPECT_TRUE(queue.BlendedBatches().empty());

    parent->SetActive(true);
    Collect();
    EXPECT_EQ(queue.Instances().size(), 2u) << "re-activated objects come back";
}

TEST_F(RenderQueueTest, OverrideColourWinsOverTheSharedMaterial) {
    MeshRenderer* a = Place("a", MeshShape::Box, opaque, {0, 0, 5});
    // Both renderers hold the same material object. If the override were written into the
    // material, a would turn green as well and the first colour check would fail.
    MeshRenderer* b = GameObject::Create("b")->AddComponent<MeshRenderer>(MeshShape::Box, a->SharedMaterial());
    b->GetTransform().SetPosition({0, 0, 6});  // behind a: opaque meshes go near to far
    b->SetColorOverride(MainColorProperty, {0.0f, 1.0f, 0.0f, 1.0f});
    Collect();
    ASSERT_EQ(queue.Instances().size(), 2u);
    EXPECT_EQ(queue.Instances()[0].color, opaque);
    EXPECT_EQ(queue.Instances()[1].color, Color(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(RenderQueueTest, OpaqueGroupedByShapeThenBlendedFarToNear) {
    const Color glass{0.0f, 0.0f, 1.0f, 0.5f};
    // Created out of order on purpose: the sphere comes first and is nearer than the box, yet the
    // box batch must lead, so shape outranks both creation and depth among opaque meshes.
    Place("sphere 1", MeshShape::Sphere, opaque, {0, 0, 3});
    Place("box 1", MeshShape::Box, opaque, {0, 0, 4});
    Place("sphere 2", MeshShape::Sphere, opaque, {0, 0, 5});
    Place("near glass box", MeshShape::Box, glass, {0, 0, 2});
    Place("far glass box", MeshShape::Box, glass, {0, 0, 9});
    Place("middle glass box", MeshShape::Box, glass, {0, 0, 6});
    Place("glass sphere", MeshShape::Sphere, glass, {0, 0, 4});
    // Depth is signed, so -3 sorts last. Sorted by plain distance, this box would count as 3 and
    // land before the glass box at 2.
    Place("behind", MeshShape::Box, glass, {0, 0, -3});

    Collect();
    const auto& opaqueBatches = queue.OpaqueBatches();
    ASSERT_EQ(opaqueBatches.size(), 2u);
    EXPECT_EQ(opaqueBatches[0].shape, MeshShape::Box);
    EXPECT_EQ(opaqueBatches[0].first, 0u);
    EXPECT_EQ(opaqueBatches[0].count, 1u);
    EXPECT_EQ(opaqueBatches[1].shape, MeshShape::Sphere);
    EXPECT_EQ(opaqueBatches[1].first, 1u);
    EXPECT_EQ(opaqueBatches[1].count, 2u);

    // Depth along the view: 9, 6 (boxes), 4 (sphere), 2, -3 (boxes).
    const auto& blended = queue.BlendedBatches();
    // Far to near outranks grouping here: only neighbours of one shape share a batch, so the
    // sphere at depth 4 splits the four boxes into two pairs.
    ASSERT_EQ(blended.size(), 3u);
    EXPECT_EQ(blended[0].shape, MeshShape::Box);
    EXPECT_EQ(blended[0].count, 2u);
    EXPECT_EQ(blended[1].shape, MeshShape::Sphere);
    EXPECT_EQ(blended[1].count, 1u);
    EXPECT_EQ(blended[2].shape, MeshShape::Box);
    EXPECT_EQ(blended[2].count, 2u);
    // The three opaque instances fill places 0 to 2, so the blended ones start at 3.
    EXPECT_EQ(blended[0].first, 3u);
    ASSERT_EQ(queue.Instances().size(), 8u);
    const float depths[] = {9, 6, 4, 2, -3};
    for (std::size_t i = 0; i < 5; ++i) {
        // The fourth column of the model matrix is the translation, so its z is the depth the
        // object was placed at.
        EXPECT_FLOAT_EQ(queue.Instances()[3 + i].model[3].z, depths[i]) << "blended instance " << i;
    }
}

TEST_F(RenderQueueTest, OrderFollowsTheObjectsWhateverOrderTheyEnabledIn) {
    // Each instance is told apart by its red channel; the expected order is the objects' creation,
    // then the renderers' place on their object, as a walk over every object meets them.
    auto red = [](float r) { return Color(r, 0.0f, 0.0f, 1.0f); };
    // Created first but given its renderers after the others, so a list kept in the order of
    // adding would put 0.2 and 0.3 ahead of 0.1.
    GameObject* first = GameObject::Create("first, given its renderers last");
    MeshRenderer* second = Place("second", MeshShape::Box, red(0.2f), {0, 0, 5});
    // Same depth as second, so sorting by depth cannot separate the two and creation order has to
    // decide.
    MeshRenderer* third = Place("third", MeshShape::Box, red(0.3f), {0, 0, 5});
    first->AddComponent<MeshRenderer>(MeshShape::Box, Tinted(red(0.1f)));
    first->AddComponent<MeshRenderer>(MeshShape::Box, Tinted(red(0.15f)));
    // Collects afresh on each call, so every expectation below sees the scene as it is at that
    // moment.
    auto reds = [&] {
        Collect();
        std::vector<float> out;
        for (const MeshInstance& instance : queue.Instances()) out.push_back(instance.color.x);
        return out;
    };
    EXPECT_EQ(reds(), (std::vector<float>{0.1f, 0.15f, 0.2f, 0.3f}));

    // Three ways out of the queue: an inactive object, a disabled renderer, and an inactive object
    // that carries two renderers.
    second->GetGameObject().SetActive(false);
    third->SetEnabled(false);
    first->SetActive(false);
    EXPECT_TRUE(reds().empty());
    // Brought back in reverse. A list that appended whatever was enabled last would now read 0.3,
    // 0.2, 0.1, 0.15.
    third->SetEnabled(true);
    second->GetGameObject().SetActive(true);
    first->SetActive(true);
    EXPECT_EQ(reds(), (std::vector<float>{0.1f, 0.15f, 0.2f, 0.3f})) << "back in place, not in enable order";

    // The pointer second is dead from here on and must not be used again.
    GameObject::DestroyImmediate(&second->GetGameObject());
    EXPECT_EQ(reds(), (std::vector<float>{0.1f, 0.15f, 0.3f}));
    third->SetMesh(MeshShape::None);
    EXPECT_EQ(reds(), (std::vector<float>{0.1f, 0.15f}));
}

TEST_F(RenderQueueTest, MeshesOutsideTheViewAreLeftOutAndOpaqueOnesGoNearToFar) {
    Place("far", MeshShape::Box, opaque, {0, 0, 8});
    Place("near", MeshShape::Box, opaque, {0, 0, 3});
    Place("middle", MeshShape::Box, opaque, {0, 0, 5});
    Place("behind the eye", MeshShape::Box, opaque, {0, 0, -5});
    // At depth 5 a 60 degree view reaches 5 * tan(30) = 2.89 to each side, so x = 100 is far
    // outside.
    Place("far to the side", MeshShape::Box, opaque, {100, 0, 5});
    Place("past the far plane", MeshShape::Box, opaque, {0, 0, 60});
    // Its centre is outside the view, but a side of it reaches in.
    Place("wide, beside the view", MeshShape::Box, opaque, {5, 0, 5})->GetTransform().SetLocalScale({6, 1, 1});

    const glm::mat4 viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 50.0f);
    queue.Collect(Engine(), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), &viewProjection);
    std::vector<glm::vec3> kept;
    for (const MeshInstance& instance : queue.Instances()) kept.emplace_back(instance.model[3]);
    // The box at the side shares depth 5 with the middle one and was created later, so it follows
    // it.
    EXPECT_EQ(kept, (std::vector<glm::vec3>{{0, 0, 3}, {0, 0, 5}, {5, 0, 5}, {0, 0, 8}}));

    Collect();
    EXPECT_EQ(queue.Instances().size(), 7u) << "without a view nothing is left out";
}

TEST_F(RenderQueueTest, RoundShapesAreCutByTheirSizeOnScreenAndBoxesAlwaysFinely) {
    // 500 pixels per unit one unit away: a unit sphere 10 away spans 50 pixels.
    constexpr float PixelsPerUnit = 500.0f;
    // The size on screen is scale * PixelsPerUnit / depth; detail is the expected outcome.
    struct Case {
        MeshShape shape;
        float scale, depth;
        MeshDetail detail;
    };
    // The pairs close in on the borders: 41.7 pixels is still medium and 38.5 is coarse, while 154
    // is fine and 100 is medium.
    const Case cases[] = {
        {MeshShape::Sphere, 1.0f, 2.0f, MeshDetail::Fine},      // 250 pixels
        {MeshShape::Sphere, 1.0f, 5.0f, MeshDetail::Medium},    // 100
        {MeshShape::Cylinder, 1.0f, 12.0f, MeshDetail::Medium}, // 41.7
        {MeshShape::Cylinder, 1.0f, 13.0f, MeshDetail::Coarse}, // 38.5
        {MeshShape::Cone, 0.5f, 20.0f, MeshDetail::Coarse},     // 12.5
        {MeshShape::Sphere, 4.0f, 13.0f, MeshDetail::Fine},     // 154: a large far shape stays fine
        {MeshShape::Box, 0.1f, 40.0f, MeshDetail::Fine},        // flat faces gain nothing from cuts
        {MeshShape::Sphere, 1.0f, -3.0f, MeshDetail::Fine},     // behind the eye counts as near
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        MeshRenderer* placed = Place("shape", c.shape, opaque, {0, 0, c.depth});
        placed->GetTransform().SetLocalScale(glm::vec3(c.scale));
        // The view is left null, or the sphere behind the eye would be culled before its detail
        // could be checked.
        queue.Collect(Engine(), glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), nullptr, PixelsPerUnit);
        ASSERT_EQ(queue.OpaqueBatches().size(), 1u);
        EXPECT_EQ(queue.OpaqueBatches()[0].shape, c.shape);
        EXPECT_EQ(queue.OpaqueBatches()[0].detail, c.detail);
        // Removed at once so that the next case finds exactly one batch.
        GameObject::DestroyImmediate(&placed->GetGameObject());
    }
    Place("near", MeshShape::Sphere, opaque, {0, 0, 2});
    // With the scale used above this sphere would span 500 / 30 = 16.7 pixels and be coarse, which
    // would split the two spheres into two batches.
    Place("far", MeshShape::Sphere, opaque, {0, 0, 30});
    Collect();
    ASSERT_EQ(queue.OpaqueBatches().size(), 1u) << "without a screen scale every shape is fine";
    EXPECT_EQ(queue.OpaqueBatches()[0].detail, MeshDetail::Fine);
}

TEST_F(RenderQueueTest, InstancesCarryTheWorldMatrix) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({1, 2, 3});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    // The local position set here replaces the one Place gave. Under the parent's scale of 2 it
    // lands at x = 1 + 2 * 1 = 3 and y = 2, and the scale shows up as 2 in the first column.
    Place("child", MeshShape::Cylinder, opaque, {0, 0, 0}, &parent->GetTransform())
        ->GetTransform()
        .SetLocalPosition({1, 0, 0});
    Collect();
    ASSERT_EQ(queue.Instances().size(), 1u);
    const glm::mat4& model = queue.Instances()[0].model;
    EXPECT_FLOAT_EQ(model[3].x, 3.0f);
    EXPECT_FLOAT_EQ(model[3].y, 2.0f);
    EXPECT_FLOAT_EQ(model[0].x, 2.0f);
}

// The shader takes gloss, metal and glow per instance from the shared material, held to 0..1.
TEST_F(RenderQueueTest, InstancesCarryTheMaterialsSurface) {
    MeshRenderer* shiny = Place("shiny", MeshShape::Torus, opaque, {0, 0, 3});
    shiny->SharedMaterial()->SetFloat(GlossinessProperty, 0.4f);
    // Values beyond both ends are set on purpose: 3 must arrive as 1, and the emission of -1 as 0.
    shiny->SharedMaterial()->SetFloat(MetallicProperty, 3.0f);
    shiny->SharedMaterial()->SetFloat(EmissionProperty, -1.0f);
    MeshRenderer* glowing = Place("glowing", MeshShape::Capsule, opaque, {0, 0, 4});
    glowing->SharedMaterial()->SetFloat(EmissionProperty, 0.7f);
    glowing->SharedMaterial()->SetFloat("_Exposure", 0.9f);  // not a surface number
    Place("matte", MeshShape::Box, opaque, {0, 0, 5});
    auto* bare = GameObject::Create("no material")->AddComponent<MeshRenderer>();
    bare->SetMesh(MeshShape::Sphere);
    // The override makes it drawable without a material, and its surface must then fall back to
    // zeros.
    bare->SetColorOverride(MainColorProperty, opaque);

    Collect();
    ASSERT_EQ(queue.Instances().size(), 4u);
    // Finds an instance by its shape, which works because each shape here occurs once. The
    // fallback of -1 lies outside 0..1, so it cannot match an expectation by accident.
    auto surfaceOf = [&](MeshShape shape) {
        for (const MeshBatch& batch : queue.OpaqueBatches()) {
            if (batch.shape == shape) return queue.Instances()[batch.first].surface;
        }
        ADD_FAILURE() << "no batch of shape " << static_cast<int>(shape);
        return glm::vec3(-1.0f);
    };
    EXPECT_EQ(surfaceOf(MeshShape::Torus), glm::vec3(0.4f, 1.0f, 0.0f));
    EXPECT_EQ(surfaceOf(MeshShape::Capsule), glm::vec3(0.0f, 0.0f, 0.7f));
    EXPECT_EQ(surfaceOf(MeshShape::Box), glm::vec3(0.0f));
    EXPECT_EQ(surfaceOf(MeshShape::Sphere), glm::vec3(0.0f));
}

TEST_F(RenderQueueTest, ParticlesOfActiveSystemsWithTheirLife) {
    ParticleSettings settings;
    // With no automatic start and no steady emission, the single burst from Play is the only
    // source, so exactly 5 particles are expected. A start speed of 0 keeps them at the object's
    // height.
    settings.playOnAwake = false;
    settings.emissionRate = 0.0f;
    settings.burstCount = 5;
    settings.lifetime = 1.0f;
    settings.startSpeed = 0.0f;
    settings.startSize = 0.25f;
    settings.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    GameObject* object = GameObject::Create("effect");
    object->GetTransform().SetPosition({0, 1, 0});
    auto* system = object->AddComponent<ParticleSystem>(settings);
    system->Play();
    Frames(15);  // a quarter of the lifetime at 60 frames a second

    Collect();
    ASSERT_EQ(queue.Particles().size(), 5u);
    for (const ParticleInstance& particle : queue.Particles()) {
        EXPECT_FLOAT_EQ(particle.size, 0.25f);
        EXPECT_EQ(particle.color, settings.startColor);
        // Life counts up from birth: 15 / 60 of a one second lifetime gives 0.25, not the 0.75
        // that remains.
        EXPECT_NEAR(particle.life, 0.25f, 1e-4f);
        EXPECT_NEAR(particle.position.y, 1.0f, 1e-5f);
    }
    object->SetActive(false);
    Collect();
    EXPECT_TRUE(queue.Particles().empty());
}

TEST_F(RenderQueueTest, WarmCollectionAllocatesNothing) {
    // Mixes all the paths: 14 blended and 26 opaque meshes, every shape but None, and only 7
    // depths, so there are many ties to sort. A sort that keeps ties in order must manage without
    // a scratch buffer, which std::stable_sort may allocate.
    for (int i = 0; i < 40; ++i) {
        const float alpha = i % 3 == 0 ? 0.5f : 1.0f;
        MeshRenderer* r = Place("m", static_cast<MeshShape>(1 + i % (MeshShapeCount - 1)), {1, 1, 1, alpha},
                                {0, 0, static_cast<float>(i % 7)});
        if (i % 2 == 0) r->SharedMaterial()->SetFloat(GlossinessProperty, 0.5f);
    }
    ParticleSettings settings;
    settings.burstCount = 30;
    GameObject::Create("effect")->AddComponent<ParticleSystem>(settings);
    Frames(2);
    // These runs may allocate while the buffers grow; the counter is created only after them.
    Collect();
    Collect();

    RolvexTest::AllocationCounter counter;
    Collect();
    Collect();
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(queue.Instances().size(), 40u);
}

TEST(NormalMatrixTest, KeepsNormalsPerpendicularUnderNonUniformScale) {
    glm::mat4 model = glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 1, 0));
    model = glm::scale(model, glm::vec3(3.0f, 1.0f, 0.5f));
    const glm::vec3 normal = glm::normalize(glm::vec3(1, 1, 0));
    const glm::vec3 tangent(1, -1, 0);  // lies in the surface
    // The model matrix alone would fail: scaling turns the pair into (3, 1, 0) / 1.41 and (3, -1,
    // 0), whose dot product is about 5.7. The rotation changes nothing about the angle between
    // them.
    const glm::vec3 worldNormal = NormalMatrix(model) * normal;
    const glm::vec3 worldTangent = glm::mat3(model) * tangent;
    EXPECT_NEAR(glm::dot(worldNormal, worldTangent), 0.0f, 1e-5f);
}

TEST(NormalMatrixTest, MirroringKeepsNormalsOutwardAndFlatScaleStaysFinite) {
    const glm::mat4 mirrored = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    // The +X face of a mirrored box lies at world -X and still faces away from the centre.
    EXPECT_LT((NormalMatrix(mirrored) * glm::vec3(1, 0, 0)).x, 0.0f);

    // The determinant is 0, so an inverse would divide by zero. The cofactors are diag(0, 1, 0),
    // which still carry the up direction.
    const glm::mat4 flat = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 1.0f));
    const glm::vec3 up = NormalMatrix(flat) * glm::vec3(0, 1, 0);
    EXPECT_GT(up.y, 0.0f) << "a flattened box still shows its top";
    EXPECT_TRUE(std::isfinite(up.x) && std::isfinite(up.y) && std::isfinite(up.z));
}

}  // namespace
