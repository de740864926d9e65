#pragma once
// A material: named colour and number properties a shader reads. Properties
// sit in small flat lists so reading and blending existing ones never allocates.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace Nuvra::Platform {

/// The colour property model renderers tint with.
inline constexpr const char* MainColorProperty = "_Color";
/// Number properties of a model's surface, each 0..1: a white highlight, a metal's tinted
/// highlight and darker body, and light of its own that shading and shadow leave alone.
inline constexpr const char* GlossinessProperty = "_Glossiness";
inline constexpr const char* MetallicProperty = "_Metallic";
inline constexpr const char* EmissionProperty = "_Emission";

struct ColorProperty {
    std::string name;
    Color value{0.0f};
};

struct FloatProperty {
    std::string name;
    float value = 0.0f;
};

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool HasColor(std::string_view name) const { return FindColor(name) != nullptr; }
    /// Transparent black when the material has no such colour.
    Color GetColor(std::string_view name) const;
    /// Adds the property or replaces its value.
    void SetColor(std::string_view name, const Color& value);

    bool HasFloat(std::string_view name) const { return FindFloat(name) != nullptr; }
    /// Zero when the material has no such number.
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);

    /// Sets every colour and number that both `from` and `to` have to their blend
    /// at `t` (clamped to 0..1). Properties only one of them has are left alone.
    /// `from` may be this material.
    void Lerp(const Material& from, const Material& to, float t);

    const std::vector<ColorProperty>& Colors() const { return colors_; }
    const std::vector<FloatProperty>& Floats() const { return floats_; }

private:
    const ColorProperty* FindColor(std::string_view name) const;
    const FloatProperty* FindFloat(std::string_view name) const;

    std::string name_;
    std::vector<ColorProperty> colors_;
    std::vector<FloatProperty> floats_;
};

}  // namespace Nuvra::Platform
