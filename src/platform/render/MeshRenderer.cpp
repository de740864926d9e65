#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace Nuvra::Platform {

bool MeshRenderer::IsVisible() const {
    return enabled_ && mesh_ != MeshShape::None && GetGameObject().ActiveInHierarchy();
}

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
    return material_ ? material_->GetColor(name) : Color(0.0f);
}

}  // namespace Nuvra::Platform
