/*
 * Turns designer model records into engine objects and materials. A palette first walks the whole
 * record and makes one material per distinct colour; Apply then walks it again, creating the
 * objects and looking the materials up. BuildModel does both at once for a single tree, while
 * MakeTemplate keeps record and palette together so that later instances reuse them.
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

// One material per distinct node colour of a model, made before any build so
// building only looks them up.
class Palette {
public:
    explicit Palette(const ModelDef& model) { Collect(model); }

    // Compares colours exactly and in sequence, which suits the few colours of one model. The null
    // result matters while collecting: it tells Collect that a colour has no material yet.
    const std::shared_ptr<Material>& For(const Color& color) const {
        for (const auto& entry : entries_) {
            if (entry.first == color) return entry.second;
        }
        return none_;  // unreachable for nodes of the model the palette was made from
    }

private:
    void Collect(const ModelDef& node) {
        // A node without a mesh needs no material, but its children are still visited below.
        if (node.Mesh != MeshShape::None && !For(node.Color)) {
            char name[96];
            // The name shows three significant digits, as in Color(1, 0.5, 0.25, 1). Colours that
            // differ only beyond that share a name but still get separate materials.
            std::snprintf(name, sizeof name, "Color(%.3g, %.3g, %.3g, %.3g)", static_cast<double>(node.Color.x),
                          static_cast<double>(node.Color.y), static_cast<double>(node.Color.z),
                          static_cast<double>(node.Color.w));
            auto material = std::make_shared<Material>(name);
            material->SetColor(Nuvra::Platform::MainColorProperty, node.Color);
            entries_.emplace_back(node.Color, std::move(material));
        }
        for (const ModelDef& child : node.Children) Collect(child);
    }

    std::vector<std::pair<Color, std::shared_ptr<Material>>> entries_;
    std::shared_ptr<Material> none_;
};

// Gives an existing object the node's pose and mesh, then creates the children beneath it. The
// object's name is left to whoever created it.
void Apply(GameObject& object, const ModelDef& node, const Palette& palette) {
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(node.Position);
    transform.SetLocalEulerAngles(node.Rotation);
    transform.SetLocalScale(node.Scale);
    if (node.Mesh != MeshShape::None) {
        object.AddComponent<MeshRenderer>(ToEngineMesh(node.Mesh), palette.For(node.Color));
    }
    for (const ModelDef& child : node.Children) {
        if (GameObject* built = GameObject::Create(child.Name, &transform)) Apply(*built, child, palette);
    }
}

}  // namespace

Nuvra::Platform::MeshShape ToEngineMesh(MeshShape shape) {
    using Shape = Nuvra::Platform::MeshShape;
    // With no default case, compilers can warn when a new shape is not handled. The return after
    // the switch covers values outside the enumeration.
    switch (shape) {
        case MeshShape::None: return Shape::None;
        case MeshShape::Box: return Shape::Box;
        case MeshShape::Sphere: return Shape::Sphere;
        case MeshShape::Cylinder: return Shape::Cylinder;
        case MeshShape::Cone: return Shape::Cone;
        case MeshShape::Plane: return Shape::Plane;
        case MeshShape::Quad: return Shape::Quad;
    }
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
    // The palette lasts only for this call, so two builds of one model share no materials.
    if (root != nullptr) Apply(*root, model, Palette(model));
    return root;
}

Nuvra::Platform::Template MakeTemplate(const ModelDef& model, std::function<void(GameObject&)> extra) {
    struct Recipe {
        ModelDef model;
        Palette palette;
        std::function<void(GameObject&)> extra;
    };
    // Copies the record, so the template does not depend on the caller's model staying alive.
    auto recipe = std::make_shared<const Recipe>(Recipe{model, Palette(model), std::move(extra)});
    return Nuvra::Platform::Template(model.Name, [recipe](GameObject& root) {
        Apply(root, recipe->model, recipe->palette);
        if (recipe->extra) recipe->extra(root);
    });
}

}  // namespace Nuvra::Games::Rolvex
