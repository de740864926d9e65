/*
 * These tests build scene objects from model records and compare the result with the record, node
 * by node. Small hand-made trees pin down parenting, shape mapping, the sharing of materials and
 * the order in which a template builds, customises and wakes an instance. The last test puts the
 * shipped definitions through the same recursive comparison, so a rule added to that comparison
 * applies to the game's real models too. Node and Crate make the records, ExpectMatches compares,
 * and RendererAt reaches single parts for the material checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "definitions/GameDefinitions.h"
#include "platform/core/Template.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/ModelBuilder.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::Behaviour;
using Nuvra::Platform::GameObject;
using Nuvra::Platform::MeshRenderer;
using Nuvra::Platform::Transform;
namespace Engine = Nuvra::Platform;

namespace {

const Color Red{1.0f, 0.0f, 0.0f, 1.0f};
const Color Blue{0.0f, 0.0f, 1.0f, 1.0f};

// Rotation is in Euler degrees. Surface values such as glossiness keep the record's defaults, and
// a test that needs others sets them on the returned node before adding it to a parent.
ModelDef Node(std::string name, MeshShape mesh, Color color, glm::vec3 position = glm::vec3(0.0f),
              glm::vec3 rotation = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f)) {
    ModelDef node;
    node.Name = std::move(name);
    node.Mesh = mesh;
    node.Color = color;
    node.Position = position;
    node.Rotation = rotation;
    node.Scale = scale;
    return node;
}

// Crate (carrier) -> Body (red box), Lid (red cylinder) -> Knob (blue sphere)
ModelDef Crate() {
    // The root is moved, turned and scaled all at once, so a child's world position comes out
    // right only if its parent's whole transform is applied.
    ModelDef root = Node("Crate", MeshShape::None, Red, {1.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f}, glm::vec3(2.0f));
    root.Children.push_back(Node("Body", MeshShape::Box, Red, {0.0f, 0.5f, 0.0f}, glm::vec3(0.0f), {1.0f, 0.5f, 1.0f}));
    // The lid gets its knob before it is added to the root, because push_back stores a copy and
    // later changes to this local would not reach the tree.
    ModelDef lid = Node("Lid", MeshShape::Cylinder, Red, {0.0f, 1.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
    lid.Children.push_back(Node("Knob", MeshShape::Sphere, Blue, {0.0f, 0.2f, 0.0f}, glm::vec3(0.0f), glm::vec3(0.3f)));
    root.Children.push_back(lid);
    return root;
}

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    // Compares each component within 0.0001, and the label with its index shows which axis is off.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " [" << i << "]";
}

// Checks one built node against its record, recursively.
void ExpectMatches(const GameObject& object, const ModelDef& node) {
    EXPECT_EQ(object.Name(), node.Name);
    const Transform& transform = object.GetTransform();
    // The rotation check further down takes the absolute value of the dot product because a
    // quaternion and its negative are the same rotation; equal rotations give 1 either way.
    ExpectVec(transform.LocalPosition(), node.Position, node.Name + " position");
    // Euler angles have several spellings of one rotation; compare rotations.
    EXPECT_NEAR(std::abs(glm::dot(transform.LocalRotation(), Engine::EulerToQuat(node.Rotation))), 1.0f, 1e-5f)
        << node.Name << " rotation";
    ExpectVec(transform.LocalScale(), node.Scale, node.Name + " scale");
    auto* renderer = object.GetComponent<MeshRenderer>();
    // A carrier node must have no renderer at all, not merely an empty one. This is also what lets
    // the last test count renderers against mesh nodes.
    if (node.Mesh == MeshShape::None) {
        EXPECT_EQ(renderer, nullptr) << node.Name;
    } else if (renderer != nullptr) {
        EXPECT_EQ(renderer->Mesh(), ToEngineMesh(node.Mesh)) << node.Name;
        ASSERT_NE(renderer->SharedMaterial(), nullptr) << node.Name;
        EXPECT_EQ(renderer->GetColor(Engine::MainColorProperty), node.Color) << node.Name;
    } else {
        ADD_FAILURE() << node.Name << " has no renderer";
    }
    // Checked before the loop so that no index runs past the built children. A failed ASSERT
    // leaves only this call, and the caller goes on with the node's siblings.
    ASSERT_EQ(transform.ChildCount(), node.Children.size()) << node.Name;
    for (std::size_t i = 0; i < node.Children.size(); ++i) {
        // Children are paired by index, so their order has to survive the build as well.
        ExpectMatches(transform.GetChild(i)->GetGameObject(), node.Children[i]);
    }
}

// Looks up a direct child by name and, if a second name is given, a child of that one. Both must
// exist and the last must have a mesh, because the pointers are followed unchecked.
const MeshRenderer& RendererAt(const GameObject& root, const char* name, const char* child = nullptr) {
    const Transform* node = root.GetTransform().Find(name);
    if (child != nullptr) node = node->Find(child);
    return *node->GetGameObject().GetComponent<MeshRenderer>();
}

// Records what the tree looked like when the behaviour woke.
class Probe : public Behaviour {
public:
    // Starts false, so the test also fails if Awake never runs.
    bool sawBodyRenderer = false;

protected:
    void Awake() override {
        const Transform* body = GetTransform().Find("Body");
        sawBodyRenderer = body != nullptr && body->GetGameObject().GetComponent<MeshRenderer>() != nullptr;
    }
};

class ModelBuilderTest : public RolvexTest::HeadlessFixture {};

TEST_F(ModelBuilderTest, BuildsTheTreeUnderItsParent) {
    GameObject* parent = GameObject::Create("parent");
    const ModelDef model = Crate();
    GameObject* root = BuildModel(model, &parent->GetTransform());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTransform().Parent(), &parent->GetTransform());
    ExpectMatches(*root, model);

    // Body and Lid are both red with the same default surface, so one material serves both, while
    // the blue Knob needs its own.
    EXPECT_EQ(RendererAt(*root, "Body").SharedMaterial(), RendererAt(*root, "Lid").SharedMaterial())
        << "one material per colour";
    EXPECT_NE(RendererAt(*root, "Body").SharedMaterial(), RendererAt(*root, "Lid", "Knob").SharedMaterial());
    // The root stands at (1, 2, 3) with scale 2, so the offset (0, 0.5, 0) becomes (0, 1, 0) and
    // the body lands at (1, 3, 3). The root's quarter turn is about y and leaves an offset along y
    // alone.
    ExpectVec(root->GetTransform().Find("Body")->Position(), {1.0f, 3.0f, 3.0f}, "body offset scaled by the root");
}

TEST_F(ModelBuilderTest, EveryShapeMapsToTheEngineShapeOfTheSameName) {
    // A shape added to the enum is not covered until it gets a row here.
    const std::pair<MeshShape, Engine::MeshShape> cases[] = {
        {MeshShape::None, Engine::MeshShape::None},         {MeshShape::Box, Engine::MeshShape::Box},
        {MeshShape::Sphere, Engine::MeshShape::Sphere},     {MeshShape::Cylinder, Engine::MeshShape::Cylinder},
        {MeshShape::Cone, Engine::MeshShape::Cone},         {MeshShape::Plane, Engine::MeshShape::Plane},
        {MeshShape::Quad, Engine::MeshShape::Quad},         {MeshShape::Torus, Engine::MeshShape::Torus},
        {MeshShape::Capsule, Engine::MeshShape::Capsule},
    };
    for (const auto& [shape, engine] : cases) EXPECT_EQ(ToEngineMesh(shape), engine) << MeshShapeName(shape);
}

// Nodes of one colour share a material only when their surfaces match too; matte ones carry no numbers.
TEST_F(ModelBuilderTest, SurfacesSplitMaterialsOfOneColour) {
    ModelDef root = Node("Hero", MeshShape::None, Red);
    root.Children.push_back(Node("Matte", MeshShape::Sphere, Red));
    root.Children.push_back(Node("Matte2", MeshShape::Box, Red));
    ModelDef shiny = Node("Shiny", MeshShape::Torus, Red);
    // Only the surface numbers differ from the matte nodes, so a material cache keyed by colour
    // alone would fail the comparisons below.
    shiny.Glossiness = 0.6f;
    shiny.Metallic = 0.3f;
    root.Children.push_back(shiny);
    ModelDef glowing = Node("Glowing", MeshShape::Capsule, Red);
    glowing.Emission = 0.8f;
    root.Children.push_back(glowing);
    GameObject* built = BuildModel(root);
    ASSERT_NE(built, nullptr);

    const auto& matte = RendererAt(*built, "Matte").SharedMaterial();
    EXPECT_EQ(matte, RendererAt(*built, "Matte2").SharedMaterial());
    // A surface left at its defaults writes no float properties at all, rather than writing zeros.
    EXPECT_TRUE(matte->Floats().empty());
    const auto& shinyMaterial = RendererAt(*built, "Shiny").SharedMaterial();
    const auto& glowingMaterial = RendererAt(*built, "Glowing").SharedMaterial();
    EXPECT_NE(shinyMaterial, matte);
    EXPECT_NE(glowingMaterial, matte);
    EXPECT_NE(glowingMaterial, shinyMaterial);
    EXPECT_FLOAT_EQ(shinyMaterial->GetFloat(Engine::GlossinessProperty), 0.6f);
    EXPECT_FLOAT_EQ(shinyMaterial->GetFloat(Engine::MetallicProperty), 0.3f);
    // Just the values that were set are carried: the shiny node has no emission, so the property
    // is absent.
    EXPECT_FALSE(shinyMaterial->HasFloat(Engine::EmissionProperty));
    EXPECT_FLOAT_EQ(glowingMaterial->GetFloat(Engine::EmissionProperty), 0.8f);
    EXPECT_EQ(glowingMaterial->GetColor(Engine::MainColorProperty), Red);
}

TEST_F(ModelBuilderTest, TemplateBuildsAFreshTreePerInstanceThenRunsExtra) {
    // The callback holds this vector by reference, so it has to stay alive for as long as the
    // template may be instantiated.
    std::vector<GameObject*> extraRoots;
    const Engine::Template crate = MakeTemplate(Crate(), [&extraRoots](GameObject& root) {
        extraRoots.push_back(&root);
        root.AddComponent<Probe>();
    });
    EXPECT_EQ(crate.Name(), "Crate");

    GameObject* first = crate.Instantiate();
    // glm's quaternion constructor takes w first, so this is no rotation.
    GameObject* second = crate.Instantiate({5.0f, 0.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The callback ran once for each instance, in order, and was handed the same root that
    // Instantiate returned.
    EXPECT_EQ(extraRoots, (std::vector<GameObject*>{first, second}));
    ExpectMatches(*first, Crate());
    EXPECT_TRUE(first->GetComponent<Probe>()->sawBodyRenderer) << "extra runs on the finished tree, before Awake";
    EXPECT_NE(first->GetTransform().Find("Body"), second->GetTransform().Find("Body"));
    EXPECT_EQ(RendererAt(*first, "Body").SharedMaterial(), RendererAt(*second, "Body").SharedMaterial())
        << "instances share the template's materials";
    // The position passed in replaces the record's own (1, 2, 3), while the first instance, made
    // without one, kept it.
    ExpectVec(second->GetTransform().Position(), {5.0f, 0.0f, 0.0f}, "placed instance");

    // From here the first pointer, also held in extraRoots, no longer refers to a live object and
    // must not be followed.
    GameObject::DestroyImmediate(first);
    ASSERT_EQ(second->GetTransform().ChildCount(), 2u) << "destroying one instance leaves the other whole";
    EXPECT_TRUE(RendererAt(*second, "Lid", "Knob").IsVisible());
}

TEST_F(ModelBuilderTest, MakeMaterialCopiesEveryProperty) {
    MaterialDef definition;
    definition.Name = "SkyTest";
    definition.Colors = {{"_TopColor", Red}, {"_BottomColor", Blue}};
    definition.Floats = {{"_Exponent", 1.5f}};
    const auto material = MakeMaterial(definition);
    EXPECT_EQ(material->Name(), "SkyTest");
    // The counts catch properties that were added beyond the definition, which looking up the
    // known names would miss.
    EXPECT_EQ(material->Colors().size(), 2u);
    EXPECT_EQ(material->GetColor("_TopColor"), Red);
    EXPECT_EQ(material->GetColor("_BottomColor"), Blue);
    EXPECT_EQ(material->Floats().size(), 1u);
    // Exact comparison is fine here because 1.5 has an exact binary form.
    EXPECT_EQ(material->GetFloat("_Exponent"), 1.5f);
}

// Counts the nodes that should get a renderer. Crate gives 3: nothing for the carrier, then one
// each for Body, Lid and Knob.
std::size_t MeshNodes(const ModelDef& node) {
    std::size_t count = node.Mesh == MeshShape::None ? 0 : 1;
    for (const ModelDef& child : node.Children) count += MeshNodes(child);
    return count;
}

TEST_F(ModelBuilderTest, EveryShippedTemplateAndMaterialBuilds) {
    const auto loaded = LoadGameDefinitions(std::string(ROLVEX_ASSETS) + "/game.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const GameDefinitions& definitions = loaded.Value();
    // An empty set would let the loop below pass without building anything.
    ASSERT_FALSE(definitions.templates.empty());
    for (const auto& [key, model] : definitions.templates) {
        GameObject* root = MakeTemplate(model).Instantiate();
        ASSERT_NE(root, nullptr) << key;
        std::vector<MeshRenderer*> renderers;
        root->GetComponentsInChildren(renderers, true);
        // Counting over the whole tree catches a stray renderer anywhere below the root, before
        // the comparison goes node by node.
        EXPECT_EQ(renderers.size(), MeshNodes(model)) << key;
        ExpectMatches(*root, model);
    }
    for (const auto& [key, definition] : definitions.materials) {
        // Only the number of colours is compared here; that the values arrive is checked on the
        // hand-made material above.
        EXPECT_EQ(MakeMaterial(definition)->Colors().size(), definition.Colors.size()) << key;
    }
}

}  // namespace
