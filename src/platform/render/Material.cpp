/*
 * Stores a material's colours and numbers in two flat lists searched by name. Getters fall back to
 * zero values for unknown names, while setters replace a value in place or append a new property.
 * Lerp works through those same setters, so blending can add properties this material did not
 * have.
 */
#include "platform/render/Material.h"

#include "platform/math/Mathf.h"

namespace Nuvra::Platform {
namespace {

// The returned pointer leads into the vector, so it holds only until that list grows.
template <typename Property>
const Property* FindIn(const std::vector<Property>& properties, std::string_view name) {
    for (const Property& property : properties) {
        if (property.name == name) return &property;
    }
    return nullptr;
}

// Materials blended against each other usually list their properties in the
// same order, so the same index is tried before searching.
template <typename Property>
const Property* Match(const std::vector<Property>& properties, std::size_t index, std::string_view name) {
    // The name is compared even at the matching index, so a different order costs a search but
    // never pairs the wrong properties.
    if (index < properties.size() && properties[index].name == name) return &properties[index];
    return FindIn(properties, name);
}

template <typename Property, typename Value>
void SetIn(std::vector<Property>& properties, std::string_view name, const Value& value) {
    for (Property& property : properties) {
        if (property.name == name) {
            property.value = value;
            return;
        }
    }
    // Reached only when no entry has the name, which keeps names unique within a list.
    properties.push_back({std::string(name), value});
}

}  // namespace

const ColorProperty* Material::FindColor(std::string_view name) const { return FindIn(colors_, name); }
const FloatProperty* Material::FindFloat(std::string_view name) const { return FindIn(floats_, name); }

Color Material::GetColor(std::string_view name) const {
    const ColorProperty* property = FindColor(name);
    return property ? property->value : Color(0.0f);
}

void Material::SetColor(std::string_view name, const Color& value) { SetIn(colors_, name, value); }

float Material::GetFloat(std::string_view name) const {
    const FloatProperty* property = FindFloat(name);
    return property ? property->value : 0.0f;
}

void Material::SetFloat(std::string_view name, float value) { SetIn(floats_, name, value); }

void Material::Lerp(const Material& from, const Material& to, float t) {
    // Index loops: SetColor may grow this material's lists, and `from` may be this one.
    for (std::size_t i = 0; i < from.colors_.size(); ++i) {
        const ColorProperty& start = from.colors_[i];
        // A property missing from `to` is skipped, leaving this material's value as it was. For a
        // number going from 2 to 6, t = 0.25 stores 3.
        if (const ColorProperty* end = Match(to.colors_, i, start.name)) {
            const Color blended = LerpColor(start.value, end->value, t);
            // Cannot move the list being read: if `from` or `to` is this material, the name is
            // already in its list and the value is replaced in place.
            SetColor(end->name, blended);
        }
    }
    for (std::size_t i = 0; i < from.floats_.size(); ++i) {
        const FloatProperty& start = from.floats_[i];
        if (const FloatProperty* end = Match(to.floats_, i, start.name)) {
            const float blended = Mathf::Lerp(start.value, end->value, t);
            SetFloat(end->name, blended);
        }
    }
}

}  // namespace Nuvra::Platform
