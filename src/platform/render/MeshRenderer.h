#pragma once
// Draws a built-in mesh with a shared material. Colour overrides tint this
// renderer alone, so many objects can share one material. A behaviour, so
// that enabling and disabling (its own or its object's) keeps the list of
// renderers to draw.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Nuvra::Platform {

class MeshRenderer : public Behaviour {
public:
    /// The renderers enabled on active objects now, in the order of their objects' creation.
    static const std::vector<MeshRenderer*>& Enabled();
    /// Renderers that exist now, enabled or not.
    static std::size_t Made();

    MeshRenderer();
    MeshRenderer(MeshShape mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    MeshShape Mesh() const { return mesh_; }
    void SetMesh(MeshShape mesh) { mesh_ = mesh; }

    /// Shared with every renderer given the same material; changes show on all of them.
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    /// Enabled, with a mesh, and on an object active in the hierarchy.
    bool IsVisible() const;

    /// Tints this renderer only; the shared material is untouched.
    void SetColorOverride(std::string_view name, const Color& color);
    bool HasColorOverride(std::string_view name) const;
    void ClearOverrides() { overrides_.clear(); }
    const std::vector<ColorProperty>& ColorOverrides() const { return overrides_; }

    /// What is drawn: the override if set, else the material's colour (transparent black if neither).
    Color GetColor(std::string_view name) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MeshShape mesh_ = MeshShape::None;
    std::shared_ptr<Material> material_;
    std::vector<ColorProperty> overrides_;
};

}  // namespace Nuvra::Platform
