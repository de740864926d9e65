/*
 * Checks the data that rendering reads, without drawing anything. Materials hold named colours and
 * numbers and can be blended; a renderer looks up a colour in its own overrides first and then in
 * its shared material. Fog, ambient light and sky belong to the running engine, and the main
 * camera is chosen from those currently enabled. The material tests need no engine, while the
 * others use the headless fixture because they create game objects or touch engine-wide settings.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;

namespace {

void ExpectColor(const Color& actual, const Color& expected, const char* what) {
    // Channels are compared one by one with a small tolerance, and the index in the message tells
    // which of red, green, blue and alpha is off.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " component " << i;
}

// Gives both ends of a blend the same two properties, which a test can then extend in a different
// order.
Material Sky(const Color& top, float exponent) {
    Material material("Sky");
    material.SetColor("_TopColor", top);
    material.SetFloat("_Exponent", exponent);
    return material;
}

TEST(MaterialTest, LerpBlendsPropertiesBothHaveAndLeavesTheRest) {
    // `_Horizon` sits at another index in each, and `_FromOnly` where `to` has `_Horizon`.
    Material from = Sky({0.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
    from.SetColor("_Horizon", {0.0f, 0.0f, 1.0f, 1.0f});
    from.SetColor("_FromOnly", {0.1f, 0.1f, 0.1f, 1.0f});
    from.SetFloat("_FromOnlyNumber", 7.0f);
    Material to = Sky({1.0f, 0.5f, 0.0f, 1.0f}, 3.0f);
    to.SetColor("_ToOnly", {0.9f, 0.9f, 0.9f, 1.0f});
    to.SetColor("_Horizon", {1.0f, 1.0f, 1.0f, 1.0f});

    Material blended("Blend");
    // Preset to 0.5 where from has 0.1, so a blend that copied a one-sided property would be
    // noticed.
    blended.SetColor("_FromOnly", {0.5f, 0.5f, 0.5f, 1.0f});
    blended.SetFloat("_Own", 2.0f);
    // At a quarter of the way, red goes from 0 to 1 and gives 0.25, green from 0 to 0.5 gives
    // 0.125, and the exponent from 1 to 3 gives 1.5. The target starts without these properties,
    // so Lerp has to add them.
    blended.Lerp(from, to, 0.25f);

    ExpectColor(blended.GetColor("_TopColor"), {0.25f, 0.125f, 0.0f, 1.0f}, "added and blended");
    ExpectColor(blended.GetColor("_Horizon"), {0.25f, 0.25f, 1.0f, 1.0f}, "found by name");
    EXPECT_FLOAT_EQ(blended.GetFloat("_Exponent"), 1.5f);
    ExpectColor(blended.GetColor("_FromOnly"), {0.5f, 0.5f, 0.5f, 1.0f}, "only in from");
    // A property held by just one end is not created in the result.
    EXPECT_FALSE(blended.HasColor("_ToOnly"));
    EXPECT_FALSE(blended.HasFloat("_FromOnlyNumber"));
    EXPECT_FLOAT_EQ(blended.GetFloat("_Own"), 2.0f);

    // Parameter 4 counts as 1, which yields the values of to.
    blended.Lerp(from, to, 4.0f);
    ExpectColor(blended.GetColor("_TopColor"), {1.0f, 0.5f, 0.0f, 1.0f}, "t is clamped");
    EXPECT_FLOAT_EQ(blended.GetFloat("_Exponent"), 3.0f);
}

TEST(MaterialTest, SkyStepsTowardsTargetWhenBlendedFromItself) {
    Material sky = Sky({0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    const Material target = Sky({1.0f, 1.0f, 1.0f, 1.0f}, 4.0f);
    // The material is both source and destination, so each old value must be read before it is
    // overwritten. Every call covers half of the remaining distance: the colour goes 0, 0.5, 0.75
    // and the exponent 0, 2, 3.
    sky.Lerp(sky, target, 0.5f);
    sky.Lerp(sky, target, 0.5f);
    ExpectColor(sky.GetColor("_TopColor"), {0.75f, 0.75f, 0.75f, 1.0f}, "two half steps");
    EXPECT_FLOAT_EQ(sky.GetFloat("_Exponent"), 3.0f);
    ASSERT_EQ(sky.Colors().size(), 1u) << "blending into existing properties adds none";
}

TEST(MaterialTest, CopiesAreIndependent) {
    Material original = Sky({0.2f, 0.2f, 0.2f, 1.0f}, 1.0f);
    Material copy = original;
    copy.SetColor("_TopColor", {1.0f, 0.0f, 0.0f, 1.0f});
    copy.SetFloat("_Exponent", 9.0f);
    copy.SetColor("_New", {0.0f, 1.0f, 0.0f, 1.0f});
    ExpectColor(original.GetColor("_TopColor"), {0.2f, 0.2f, 0.2f, 1.0f}, "original colour");
    EXPECT_FLOAT_EQ(original.GetFloat("_Exponent"), 1.0f);
    EXPECT_FALSE(original.HasColor("_New"));

    // Blending with parameter 1 turns the original white. The copy staying red shows that
    // independence holds for later blends as well as for plain setters.
    original.Lerp(original, Sky({1.0f, 1.0f, 1.0f, 1.0f}, 1.0f), 1.0f);
    ExpectColor(copy.GetColor("_TopColor"), {1.0f, 0.0f, 0.0f, 1.0f}, "copy after the original blended");
}

TEST(MaterialTest, MissingPropertiesReadAsZero) {
    const Material material;
    // Reading an absent property gives zero in each channel, alpha included, so only the Has calls
    // can tell absence from a stored zero.
    EXPECT_FALSE(material.HasColor("_Color"));
    ExpectColor(material.GetColor("_Color"), Color(0.0f), "missing colour");
    EXPECT_FALSE(material.HasFloat("_Glow"));
    EXPECT_EQ(material.GetFloat("_Glow"), 0.0f);
}

class MeshRendererTest : public RolvexTest::HeadlessFixture {};

TEST_F(MeshRendererTest, OverrideTintsOneRendererAndLeavesTheSharedMaterial) {
    // Both renderers hold the same material object, so a tint written into it would show on both.
    auto material = std::make_shared<Material>("Shared");
    material->SetColor(MainColorProperty, {0.0f, 0.0f, 1.0f, 1.0f});
    auto* tinted = GameObject::Create("tinted")->AddComponent<MeshRenderer>(MeshShape::Box, material);
    auto* plain = GameObject::Create("plain")->AddComponent<MeshRenderer>(MeshShape::Sphere, material);

    tinted->SetColorOverride(MainColorProperty, {1.0f, 0.0f, 0.0f, 1.0f});
    tinted->SetColorOverride(MainColorProperty, {1.0f, 1.0f, 0.0f, 1.0f});
    ASSERT_EQ(tinted->ColorOverrides().size(), 1u) << "setting again replaces";
    ExpectColor(tinted->GetColor(MainColorProperty), {1.0f, 1.0f, 0.0f, 1.0f}, "override");
    ExpectColor(plain->GetColor(MainColorProperty), {0.0f, 0.0f, 1.0f, 1.0f}, "other renderer");
    ExpectColor(material->GetColor(MainColorProperty), {0.0f, 0.0f, 1.0f, 1.0f}, "shared material");

    // A change made after the renderers were created must show, so the material is read at the
    // time of the query. The override still hides it for the tinted one.
    material->SetColor(MainColorProperty, {0.0f, 1.0f, 0.0f, 1.0f});
    ExpectColor(plain->GetColor(MainColorProperty), {0.0f, 1.0f, 0.0f, 1.0f}, "material change shows");
    ExpectColor(tinted->GetColor(MainColorProperty), {1.0f, 1.0f, 0.0f, 1.0f}, "override wins");

    tinted->ClearOverrides();
    EXPECT_FALSE(tinted->HasColorOverride(MainColorProperty));
    ExpectColor(tinted->GetColor(MainColorProperty), {0.0f, 1.0f, 0.0f, 1.0f}, "after clearing");
}

TEST_F(MeshRendererTest, VisibleOnlyWhenEnabledMeshedAndActive) {
    GameObject* parent = GameObject::Create("parent");
    // Each condition is restored before the next is broken, so a single cause is tested at a time.
    // Active state is inherited, hence the switch on the parent.
    auto* renderer = GameObject::Create("child", &parent->GetTransform())
                         ->AddComponent<MeshRenderer>(MeshShape::Cone, std::make_shared<Material>());
    EXPECT_TRUE(renderer->IsVisible());
    parent->SetActive(false);
    EXPECT_FALSE(renderer->IsVisible()) << "inactive parent";
    parent->SetActive(true);
    renderer->SetEnabled(false);
    EXPECT_FALSE(renderer->IsVisible()) << "disabled";
    renderer->SetEnabled(true);
    renderer->SetMesh(MeshShape::None);
    EXPECT_FALSE(renderer->IsVisible()) << "no mesh";
}

class RenderSettingsTest : public RolvexTest::HeadlessFixture {
protected:
    void NewEngine() {
        // The old engine is destroyed first. Assigning the new one directly would construct it
        // while the old one still existed, because the right side is evaluated before the old
        // pointer is released.
        engine_.reset();
        engine_ = std::make_unique<Nuvra::Platform::Engine>(backend_);
    }
};

TEST_F(RenderSettingsTest, NewEngineStartsFromTheDefaults) {
    // The defaults are read rather than written out, so this test keeps working when they change.
    const Color fog = RenderSettings::FogColor();
    const bool fogEnabled = RenderSettings::FogEnabled();
    const float start = RenderSettings::FogStart();
    const float end = RenderSettings::FogEnd();
    const Color ambient = RenderSettings::AmbientLight();
    EXPECT_EQ(RenderSettings::SkyMaterial(), nullptr);

    auto sky = std::make_shared<Material>("Sky");
    // A weak pointer observes the sky without keeping it alive.
    std::weak_ptr<Material> watch = sky;
    RenderSettings::SetFogColor({0.1f, 0.2f, 0.3f, 1.0f});
    // Flipping the flag and offsetting the distances guarantees values that differ from the
    // defaults, whatever those are.
    RenderSettings::SetFogEnabled(!fogEnabled);
    RenderSettings::SetFogStart(start + 5.0f);
    RenderSettings::SetFogEnd(end + 5.0f);
    RenderSettings::SetAmbientLight({0.9f, 0.9f, 0.9f, 1.0f});
    // Moving gives up the test's own reference. If it were kept, the material could not expire
    // when the old engine goes.
    RenderSettings::SetSkyMaterial(std::move(sky));
    ASSERT_NE(RenderSettings::SkyMaterial(), nullptr);
    ExpectColor(RenderSettings::FogColor(), {0.1f, 0.2f, 0.3f, 1.0f}, "set fog");
    EXPECT_EQ(RenderSettings::FogStart(), start + 5.0f);

    NewEngine();
    ExpectColor(RenderSettings::FogColor(), fog, "fog colour");
    EXPECT_EQ(RenderSettings::FogEnabled(), fogEnabled);
    EXPECT_EQ(RenderSettings::FogStart(), start);
    EXPECT_EQ(RenderSettings::FogEnd(), end);
    ExpectColor(RenderSettings::AmbientLight(), ambient, "ambient");
    EXPECT_EQ(RenderSettings::SkyMaterial(), nullptr);
    EXPECT_TRUE(watch.expired()) << "the old run's sky is released";
}

TEST_F(RenderSettingsTest, LinearFogFactor) {
    RenderSettings::SetFogStart(10.0f);
    RenderSettings::SetFogEnd(20.0f);
    RenderSettings::SetFogEnabled(false);
    EXPECT_EQ(RenderSettings::FogFactor(50.0f), 1.0f) << "fog off";
    RenderSettings::SetFogEnabled(true);
    struct Case {
        float distance;
        float factor;
    };
    // The factor is the share of the object's own colour: 1 up to the start, 0 from the end on,
    // and linear between. At 12.5 it is (20 - 12.5) / (20 - 10), or 0.75.
    const Case cases[] = {{0.0f, 1.0f}, {10.0f, 1.0f}, {12.5f, 0.75f}, {20.0f, 0.0f}, {99.0f, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RenderSettings::FogFactor(c.distance), c.factor) << "distance " << c.distance;
    }
}

class CameraTest : public RolvexTest::HeadlessFixture {};

TEST_F(CameraTest, MainIsTheEarliestEnabledCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* firstObject = GameObject::Create("first");
    auto* first = firstObject->AddComponent<Camera>();
    auto* second = GameObject::Create("second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), first);
    firstObject->SetActive(false);
    EXPECT_EQ(Camera::Main(), second);
    // Coming back puts the first camera behind the second, so it becomes main again only once the
    // second is disabled.
    firstObject->SetActive(true);
    EXPECT_EQ(Camera::Main(), second) << "re-enabled cameras queue behind";
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    // Destroyed at once, as the next check runs without a frame in between. The second camera
    // still exists but is disabled, so there is no main camera.
    GameObject::DestroyImmediate(firstObject);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, ProjectsWhatItFacesToTheCentreWithRightAndUpKept) {
    auto* camera = GameObject::Create("camera")->AddComponent<Camera>();
    // Placed off the origin and turned, so that a mistake in the translation or in the order of
    // move and rotation would show.
    camera->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    camera->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // now facing world +X
    const glm::vec3 forward = camera->GetTransform().Forward();
    const glm::vec3 right = camera->GetTransform().Right();
    const glm::vec3 up = camera->GetTransform().Up();
    // With column vectors the view matrix is applied first, so it stands on the right.
    const glm::mat4 viewProjection = camera->ProjectionMatrix(16.0f / 9.0f) * camera->ViewMatrix();
    auto ndc = [&](const glm::vec3& world) {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        // Dividing by w turns clip coordinates into the visible cube from -1 to 1.
        return glm::vec3(clip) / clip.w;
    };
    const glm::vec3 eye = camera->GetTransform().Position();

    const glm::vec3 ahead = ndc(eye + forward * 10.0f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
    EXPECT_GT(ahead.z, -1.0f);
    EXPECT_LT(ahead.z, 1.0f);
    // A mirrored view would pass the centre checks above; stepping one unit aside reveals it.
    EXPECT_GT(ndc(eye + forward * 10.0f + right).x, 0.0f) << "right stays right";
    EXPECT_GT(ndc(eye + forward * 10.0f + up).y, 0.0f) << "up stays up";
    // Depth runs from -1 at the near plane to 1 at the far plane, the OpenGL convention.
    EXPECT_NEAR(ndc(eye + forward * camera->NearClip()).z, -1.0f, 1e-4f);
    EXPECT_NEAR(ndc(eye + forward * camera->FarClip()).z, 1.0f, 1e-4f);
    EXPECT_LT(ndc(eye + forward * 5.0f).z, ndc(eye + forward * 50.0f).z) << "nearer is shallower";
}

}  // namespace
