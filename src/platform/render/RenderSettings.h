#pragma once
// Scene-wide drawing settings of the current engine: linear fog, the sky
// material and ambient light. A new engine starts from the defaults.

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace Nuvra::Platform {

class RenderSettings {
public:
    static Color FogColor();
    static void SetFogColor(const Color& color);
    /// Off by default.
    static bool FogEnabled();
    static void SetFogEnabled(bool enabled);
    /// Distance from the camera where fog begins.
    static float FogStart();
    static void SetFogStart(float distance);
    /// Distance from the camera where fog hides everything.
    static float FogEnd();
    static void SetFogEnd(float distance);
    /// How much of a surface's own colour shows at `distance`: 1 near, 0 fully fogged; 1 with fog off.
    static float FogFactor(float distance);

    /// The material the sky is drawn with; null draws the camera's clear colour.
    static const std::shared_ptr<Material>& SkyMaterial();
    static void SetSkyMaterial(std::shared_ptr<Material> material);

    static Color AmbientLight();
    static void SetAmbientLight(const Color& color);
};

}  // namespace Nuvra::Platform
