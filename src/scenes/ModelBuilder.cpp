/*
 * Makes engine objects from a tree of model records, either at once or through a template that can
 * be instantiated many times. Both ways walk the tree first to collect one material per distinct
 * look, then walk it again to place the objects and give nodes with a mesh their renderer. The
 * second walk only reads the palette, so the palette must come from the same model.
 */
#include "scenes/ModelBuilder.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace Nuvra::Games::Rolvex {
namespace {

using Nuvra::Platform::GameObject;
using Nuvra::Platform::Material;
using Nuvra::Platform::MeshRenderer;
using Nuvra::Platform::Transform;

// One material per distinct look of a model's nodes (colour and surface), made before any
// build so building only looks them up.
class Palette {
public:
    explicit Palette(const ModelDef& model) { Collect(model); }

    // Collect calls this too while the list is still growing, and there a null result means the
    // look is new. Apply asks only for nodes with a mesh, which Collect has entered by then.
    const std::shared_ptr<Material>& For(const ModelDef& node) const {
        for (const Entry& entry : entries_) {
            if (SameLook(entry.look, node)) return entry.material;
        }
        return none_;  // unreachable for nodes of the model the palette was made from
    }

private:
    struct Entry {
        ModelDef look;  // colour and surface only
        std::shared_ptr<Material> material;
    };

    // The comparison is exact: reds of 0.5 and 0.5001 get two materials, though both print as 0.5
    // in the material's name.
    static bool SameLook(const ModelDef& a, const ModelDef& b) {
        return a.Color == b.Color && a.Glossiness == b.Glossiness && a.Metallic == b.Metallic &&
               a.Emission == b.Emission;
    }

    void Collect(const ModelDef& node) {
        if (node.Mesh != MeshShape::None && !For(node)) {
            char name[96];
            std::snprintf(name, sizeof name, "Color(%.3g, %.3g, %.3g, %.3g)", static_cast<double>(node.Color.x),
                          static_cast<double>(node.Color.y), static_cast<double>(node.Color.z),
                          static_cast<double>(node.Color.w));
            auto material = std::make_shared<Material>(name);
            material->SetColor(Nuvra::Platform::MainColorProperty, node.Color);
            // Matte nodes carry no numbers, so drawing them looks nothing up.
            if (node.Glossiness > 0.0f) material->SetFloat(Nuvra::Platform::GlossinessProperty, node.Glossiness);
            if (node.Metallic > 0.0f) material->SetFloat(Nuvra::Platform::MetallicProperty, node.Metallic);
            if (node.Emission > 0.0f) material->SetFloat(Nuvra::Platform::EmissionProperty, node.Emission);
            // Only the four compared values are copied, so an entry does not drag along the node's
            // whole subtree of children.
            ModelDef look;
            look.Color = node.Color;
            look.Glossiness = node.Glossiness;
            look.Metallic = node.Metallic;
            look.Emission = node.Emission;
            entries_.push_back({std::move(look), std::move(material)});
        }
        // Children are visited even when the node itself has no mesh, since a bare grouping node
        // may hold visible ones.
        for (const ModelDef& child : node.Children) Collect(child);
    }

    std::vector<Entry> entries_;
    // Stays null; it is a member because For returns a reference, which must not point at a
    // temporary.
    std::shared_ptr<Material> none_;
};

// Sets up an object that already exists, then creates and fills its children under it, so their
// positions, angles and scales are relative to this node. A child that cannot be created is
// skipped with its whole subtree.
void Apply(GameObject& object, const ModelDef& node, const Palette& palette) {
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(node.Position);
    transform.SetLocalEulerAngles(node.Rotation);
    transform.SetLocalScale(node.Scale);
    if (node.Mesh != MeshShape::None) {
        object.AddComponent<MeshRenderer>(ToEngineMesh(node.Mesh), palette.For(node));
    }
    for (const ModelDef& child : node.Children) {
        if (GameObject* built = GameObject::Create(child.Name, &transform)) Apply(*built, child, palette);
    }
}

}  // namespace

Nuvra::Platform::MeshShape ToEngineMesh(MeshShape shape) {
    using Shape = Nuvra::Platform::MeshShape;
    switch (shape) {
        case MeshShape::None: return Shape::None;
        case MeshShape::Box: return Shape::Box;
        case MeshShape::Sphere: return Shape::Sphere;
        case MeshShape::Cylinder: return Shape::Cylinder;
        case MeshShape::Cone: return Shape::Cone;
        case MeshShape::Plane: return Shape::Plane;
        case MeshShape::Quad: return Shape::Quad;
        case MeshShape::Torus: return Shape::Torus;
        case MeshShape::Capsule: return Shape::Capsule;
    }
    // Reached only by a value outside the enumerators; with no default case, the compiler can warn
    // when a new shape is not handled.
    return Shape::None;
}

std::shared_ptr<Material> MakeMaterial(const MaterialDef& definition) {
    auto material = std::make_shared<Material>(definition.Name);
    for (const auto& [name, color] : definition.Colors) material->SetColor(name, color);
    for (const auto& [name, value] : definition.Floats) material->SetFloat(name, value);
    return material;
}

GameObject* BuildModel(const ModelDef& model, Transform* parent) {
    GameObject* root = GameObject::Create(model.Name, parent);
    // The temporary palette lives until Apply returns, which is as long as the recursion refers to
    // it.
    if (root != nullptr) Apply(*root, model, Palette(model));
    return root;
}

Nuvra::Platform::Template MakeTemplate(const ModelDef& model, std::function<void(GameObject&)> extra) {
    struct Recipe {
        ModelDef model;
        Palette palette;
        std::function<void(GameObject&)> extra;
    };
    // The recipe owns a copy of the model, so the caller's may go away before the template is
    // used. Copies of the lambda share this one recipe, and with it the materials.
    auto recipe = std::make_shared<const Recipe>(Recipe{model, Palette(model), std::move(extra)});
    return Nuvra::Platform::Template(model.Name, [recipe](GameObject& root) {
        Apply(root, recipe->model, recipe->palette);
        // Runs after the tree is complete, so it can reach the children; calling an empty
        // std::function would throw.
        if (recipe->extra) recipe->extra(root);
    });
}

}  // namespace Nuvra::Games::Rolvex
