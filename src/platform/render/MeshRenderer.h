#pragma once
// Draws a built-in mesh with a shared material. Colour overrides tint this
// renderer alone, so many objects can share one material.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Nuvra::Platform {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshShape mesh, std::shared_ptr<Material> material)
        : mesh_(mesh), material_(std::move(material)) {}

    MeshShape Mesh() const { return mesh_; }
    void SetMesh(MeshShape mesh) { mesh_ = mesh; }

    /// Shared with every renderer given the same material; changes show on all of them.
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    /// Enabled, with a mesh, and on an object active in the hierarchy.
    bool IsVisible() const;

    /// Tints this renderer only; the shared material is untouched.
    void SetColorOverride(std::string_view name, const Color& color);
    bool HasColorOverride(std::string_view name) const;
    void ClearOverrides() { overrides_.clear(); }
    const std::vector<ColorProperty>& ColorOverrides() const { return overrides_; }

    /// What is drawn: the override if set, else the material's colour (transparent black if neither).
    Color GetColor(std::string_view name) const;

private:
    MeshShape mesh_ = MeshShape::None;
    std::shared_ptr<Material> material_;
    std::vector<ColorProperty> overrides_;
    bool enabled_ = true;
};

}  // namespace Nuvra::Platform
