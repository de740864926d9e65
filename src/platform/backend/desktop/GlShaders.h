#pragma once
// Shader bodies of the desktop renderer. They stay within GLSL ES 3.00 and
// carry no version line: the renderer puts the one of the running GL first.

namespace Nuvra::Platform::Desktop::Shaders {

// Attribute slots shared by the code that sets up the vertex arrays.
inline constexpr unsigned PositionSlot = 0;
inline constexpr unsigned NormalSlot = 1;
inline constexpr unsigned ModelSlot = 2;         // four columns
inline constexpr unsigned NormalMatrixSlot = 6;  // three columns
inline constexpr unsigned ColorSlot = 9;
inline constexpr unsigned SurfaceSlot = 10;

inline constexpr unsigned CornerSlot = 0;
inline constexpr unsigned CentreSizeSlot = 1;
inline constexpr unsigned ParticleColorSlot = 2;
inline constexpr unsigned LifeSlot = 3;

inline constexpr unsigned UiPositionSlot = 0;
inline constexpr unsigned UiUvSlot = 1;
inline constexpr unsigned UiColorSlot = 2;
inline constexpr unsigned UiBorderSlot = 3;
inline constexpr unsigned UiShapeSlot = 4;
inline constexpr unsigned UiParamsSlot = 5;

// What an interface quad draws (the last of its parameters).
inline constexpr float UiGlyphMode = 0.0f;
inline constexpr float UiRectangleMode = 1.0f;
inline constexpr float UiShadowMode = 2.0f;
inline constexpr float UiSpriteMode = 3.0f;
inline constexpr float UiSpriteShadowMode = 4.0f;
// The inside of a large rounded rectangle, away from its corners and ring: colour only.
inline constexpr float UiFillMode = 5.0f;
// The same, opaque: drawn without blending.
inline constexpr float UiOpaqueFillMode = 6.0f;
inline constexpr int UiModeCount = 7;

inline constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec3 aSurface;  // gloss, metal, glow
uniform mat4 uViewProjection;
uniform vec3 uTowardsLight;
uniform vec3 uEye;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;  // share of the lit colour = clamp(distance * x + y, 0, 1)
out vec4 vColor;
void main() {
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    // Light and fog per vertex, the pixel only takes the blend: on the software
    // rasteriser every operation per pixel counts, and the shapes are fine enough that
    // the light reads the same (flat faces get one colour either way).
    // A zero scale leaves a zero normal: such faces get the ambient light only.
    vec3 normal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    normal *= inversesqrt(max(dot(normal, normal), 1e-20));
    vec3 lit = aColor.rgb * (1.0 - 0.45 * aSurface.y) *
               (uAmbient + uLightColor * max(dot(normal, uTowardsLight), 0.0));
    // Every vertex of an instance takes the same side here, so matte meshes (most of the
    // scene) skip the highlight's work on a rasteriser that runs vertices side by side.
    if (aSurface.x + aSurface.y + aSurface.z > 0.0) {
        // A highlight towards the eye: white on gloss, the body's colour on metal.
        vec3 toEye = normalize(uEye - world.xyz);
        float facing = max(dot(normal, normalize(toEye + uTowardsLight)), 0.0);
        float highlight = pow(facing, 24.0) * max(aSurface.x, aSurface.y);
        lit += mix(vec3(1.0), aColor.rgb * 1.6, aSurface.y) * uLightColor * highlight;
        lit = mix(lit, aColor.rgb, aSurface.z);
    }
    float share = clamp(distance(world.xyz, uEye) * uFog.x + uFog.y, 0.0, 1.0);
    vColor = vec4(mix(uFogColor, lit, share), aColor.a);
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* MeshFragment = R"(
precision mediump float;
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() { oColor = vColor; }
)";

// The sky as a grid over the screen at the far plane: each vertex takes the
// gradient colour of its view direction and the rasteriser blends between
// them, so a pixel costs no more than a flat fill. Row `gl_InstanceID` is one
// strip of `uColumns` cells between two of the edges the renderer chose; drawn
// after the opaque meshes, the depth test throws away the pixels they cover
// before any shading.
inline constexpr int SkyEdgeSlots = 49;  // rows' edges, bottom to top: one more than the rows at most
inline constexpr const char* SkyVertex = R"(
uniform mat4 uClipToWorld;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform float uColumns;
uniform float uEdges[49];
out vec3 vColor;
void main() {
    float column = float(gl_VertexID >> 1);
    vec2 corner = vec2(column / uColumns * 2.0 - 1.0, uEdges[gl_InstanceID + (gl_VertexID & 1)]);
    gl_Position = vec4(corner, 1.0, 1.0);
    vec4 ray = uClipToWorld * vec4(corner, 1.0, 1.0);
    float height = clamp(normalize(ray.xyz / ray.w).y, -1.0, 1.0);
    // A larger exponent narrows the band of horizon colour.
    float away = 1.0 - pow(1.0 - abs(height), uExponent);
    vColor = mix(uHorizon, height >= 0.0 ? uTop : uBottom, away);
}
)";

inline constexpr const char* SkyFragment = R"(
precision mediump float;
in vec3 vColor;
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// The scene drawn at a share of the window, stretched over all of it by one
// triangle that covers the screen.
inline constexpr const char* UpscaleVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* UpscaleFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uScene;
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

inline constexpr const char* ParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aLife;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uFog;  // start, end, 1 when enabled
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec4 centre = uView * vec4(aCentreSize.xyz, 1.0);
    // Offsetting in view space keeps the sprite facing the camera.
    vec4 position = centre + vec4(aCorner * (0.5 * aCentreSize.w), 0.0, 0.0);
    float fog = 1.0;
    if (uFog.z > 0.5) {
        float span = uFog.y - uFog.x;
        float d = length(centre.xyz);
        fog = span > 0.0 ? clamp((uFog.y - d) / span, 0.0, 1.0) : (d < uFog.y ? 1.0 : 0.0);
    }
    // Particles fade out over the last quarter of their life instead of popping.
    float fade = 1.0 - smoothstep(0.75, 1.0, aLife);
    vCorner = aCorner;
    vColor = vec4(aColor.rgb, aColor.a * fade * fog);
    gl_Position = uProjection * position;
}
)";

inline constexpr const char* ParticleFragment = R"(
precision highp float;
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() {
    float radius2 = dot(vCorner, vCorner);
    if (radius2 >= 1.0) discard;
    float soft = 1.0 - smoothstep(0.2, 1.0, radius2);
    oColor = vec4(vColor.rgb, vColor.a * soft);
}
)";

// Interface quads in drawable pixels (y up). One program draws glyphs, shapes
// and sprites, chosen per vertex, so a screen's items batch into a few draw
// calls: shapes sample nothing and join whatever texture is bound.
// The opaque middles of the interface's panels, written to the depth buffer before the scene
// at the nearest depth, so the scene's pixels a panel will cover are never shaded.
inline constexpr const char* OccluderVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uTarget;
void main() { gl_Position = vec4(aPosition / uTarget * 2.0 - 1.0, -1.0, 1.0); }
)";

inline constexpr const char* OccluderFragment = R"(
precision mediump float;
layout(location = 0) out vec4 oColor;
void main() { oColor = vec4(0.0); }
)";

inline constexpr const char* UiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aBorder;
layout(location = 4) in vec4 aShape;   // pixel from the shape's centre, half its size
layout(location = 5) in vec4 aParams;  // corner radius, border width, softness, mode
uniform vec2 uTarget;  // drawable size in pixels
out vec2 vUv;
out vec4 vColor;
out vec4 vBorder;
out vec4 vShape;
flat out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vBorder = aBorder;
    vShape = aShape;
    vParams = aParams;
    gl_Position = vec4(aPosition / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Colours arrive straight and leave premultiplied (sprites come premultiplied).
// Shapes are a signed distance to a rounded box in pixels: a one-pixel ramp
// at the edge smooths it, and a wide ramp blurs it into a shadow. A sprite's
// shadow is its alpha, spread over nine taps by the softness.
inline constexpr const char* UiFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vBorder;
in vec4 vShape;
flat in vec4 vParams;
uniform sampler2D uTexture;
layout(location = 0) out vec4 oColor;
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
float Inside(vec2 uv) { return step(0.0, uv.x) * step(0.0, uv.y) * step(uv.x, 1.0) * step(uv.y, 1.0); }
// Built once per mode (UI_MODE defined ahead of this text): a software rasteriser
// runs every branch of a shader for every pixel, so no mode pays for another's work.
void main() {
#if UI_MODE == 0
    float a = vColor.a * texture(uTexture, vUv).r;
    oColor = vec4(vColor.rgb * a, a);
#elif UI_MODE == 3
    oColor = texture(uTexture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a);
#elif UI_MODE == 4
    vec2 spread = vShape.zw * vParams.z * 0.5;
    float a = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            vec2 uv = vUv + spread * vec2(float(x), float(y));
            a += texture(uTexture, uv).a * Inside(uv);
        }
    }
    a *= vColor.a / 9.0;
    oColor = vec4(vColor.rgb * a, a);
#elif UI_MODE == 5 || UI_MODE == 6
    oColor = vec4(vColor.rgb * vColor.a, vColor.a);
#else
    float d = RoundedBox(vShape.xy, vShape.zw, vParams.x);
#if UI_MODE == 1
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    vec4 fill = vec4(vColor.rgb * vColor.a, vColor.a);
    vec4 ring = vec4(vBorder.rgb * vBorder.a, vBorder.a);
    float inRing = vParams.y > 0.0 ? clamp(d + vParams.y + 0.5, 0.0, 1.0) : 0.0;
    // The ring lies over the fill, so a translucent one tints it instead of cutting through.
    oColor = (fill * (1.0 - inRing * ring.a) + ring * inRing) * coverage;
#else
    float soft = max(vParams.z, 0.5);
    float a = vColor.a * (1.0 - smoothstep(-soft, soft, d));
    oColor = vec4(vColor.rgb * a, a);
#endif
#endif
}
)";

}  // namespace Nuvra::Platform::Desktop::Shaders
