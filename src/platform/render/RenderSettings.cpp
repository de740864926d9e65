/*
 * Fog, sky and ambient values live in one RenderState obtained through RunState, and each accessor
 * reads or writes that shared object directly. FogFactor combines three of its fields into a blend
 * weight.
 */
#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/RunState.h"

namespace Nuvra::Platform {
namespace {

struct RenderState {
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    bool fogEnabled = false;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
    std::shared_ptr<Material> sky;
    Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
};

RenderState& State() { return RunState<RenderState>(); }

}  // namespace

Color RenderSettings::FogColor() { return State().fogColor; }
void RenderSettings::SetFogColor(const Color& color) { State().fogColor = color; }
bool RenderSettings::FogEnabled() { return State().fogEnabled; }
void RenderSettings::SetFogEnabled(bool enabled) { State().fogEnabled = enabled; }
float RenderSettings::FogStart() { return State().fogStart; }
void RenderSettings::SetFogStart(float distance) { State().fogStart = distance; }
float RenderSettings::FogEnd() { return State().fogEnd; }
void RenderSettings::SetFogEnd(float distance) { State().fogEnd = distance; }

float RenderSettings::FogFactor(float distance) {
    const RenderState& state = State();
    if (!state.fogEnabled) return 1.0f;
    const float span = state.fogEnd - state.fogStart;
    // An end at or before the start would divide by zero or flip the sign, so fog becomes a hard
    // edge at fogEnd instead.
    if (span <= 0.0f) return distance < state.fogEnd ? 1.0f : 0.0f;
    // With the default 0 and 300, a distance of 75 gives 225 / 300 = 0.75.
    return std::clamp((state.fogEnd - distance) / span, 0.0f, 1.0f);
}

// The reference points into the shared state, so a caller that keeps it sees later SetSkyMaterial
// calls.
const std::shared_ptr<Material>& RenderSettings::SkyMaterial() { return State().sky; }
void RenderSettings::SetSkyMaterial(std::shared_ptr<Material> material) { State().sky = std::move(material); }
Color RenderSettings::AmbientLight() { return State().ambient; }
void RenderSettings::SetAmbientLight(const Color& color) { State().ambient = color; }

}  // namespace Nuvra::Platform
