/*
 * Registers mesh renderers with the current engine and resolves the colours they draw with.
 * Construction and destruction maintain the count of existing renderers, while enabling and
 * disabling maintain the list to draw. Colour overrides sit in a small list of their own, so the
 * shared material is never written here.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/RunState.h"
#include "platform/core/EnabledList.h"

namespace Nuvra::Platform {
namespace {

// Enabled renderers of the current engine.
struct EnabledMeshRenderers {
    EnabledList<MeshRenderer> list;
};

EnabledList<MeshRenderer>& EnabledRenderers() { return RunState<EnabledMeshRenderers>().list; }

}  // namespace

MeshRenderer::MeshRenderer() { EnabledRenderers().Join(); }

MeshRenderer::MeshRenderer(MeshShape mesh, std::shared_ptr<Material> material)
    : mesh_(mesh), material_(std::move(material)) {
    // Each constructor joins once, matching the single Leave in the destructor.
    EnabledRenderers().Join();
}

MeshRenderer::~MeshRenderer() { EnabledRenderers().Leave(); }

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return EnabledRenderers().Items(); }

std::size_t MeshRenderer::Made() { return EnabledRenderers().Members(); }

void MeshRenderer::OnEnable() { EnabledRenderers().Add(this); }

void MeshRenderer::OnDisable() { EnabledRenderers().Remove(this); }

// A renderer without a mesh can still be in the Enabled list, so being listed does not mean it is
// visible.
bool MeshRenderer::IsVisible() const { return mesh_ != MeshShape::None && IsActiveAndEnabled(); }

void MeshRenderer::SetColorOverride(std::string_view name, const Color& color) {
    for (ColorProperty& property : overrides_) {
        if (property.name == name) {
            property.value = color;
            return;
        }
    }
    overrides_.push_back({std::string(name), color});
}

bool MeshRenderer::HasColorOverride(std::string_view name) const {
    for (const ColorProperty& property : overrides_) {
        if (property.name == name) return true;
    }
    return false;
}

Color MeshRenderer::GetColor(std::string_view name) const {
    for (const ColorProperty& property : overrides_) {
        if (property.name == name) return property.value;
    }
    // The override replaces the material's colour rather than multiplying it; the material is
    // optional.
    return material_ ? material_->GetColor(name) : Color(0.0f);
}

}  // namespace Nuvra::Platform
