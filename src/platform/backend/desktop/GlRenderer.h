#pragma once
// Draws the engine's rendering model with OpenGL 3.3 core, using only what
// OpenGL ES 3.0 also has: opaque meshes instanced per shape, the sky where
// they left the background, blended meshes far to near, particles as
// camera-facing sprites, then the user interface on top.

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/backend/desktop/DesktopConfig.h"
#include "platform/backend/desktop/MeshData.h"
#include "platform/backend/desktop/RenderQueue.h"
#include "platform/backend/desktop/SceneFingerprint.h"
#include "platform/backend/desktop/SkyGrid.h"
#include "platform/backend/desktop/StillScene.h"
#include "platform/backend/desktop/UiRenderer.h"

namespace Nuvra::Platform {
class Engine;
}

namespace Nuvra::Platform::Desktop {

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Builds shaders and meshes in the current context. With `keepFrames`, frames are
    /// drawn into a framebuffer of the renderer's own and copied to the window, so
    /// the last one can still be read afterwards. False (logged) when a shader fails.
    bool Init(const DesktopConfig& config, bool keepFrames);
    /// Frees the GL objects; the context must still be current.
    void Shutdown();

    /// Share of the drawable's side the 3D scene is drawn at from the next frame, (0, 1];
    /// below 1 the scene goes through a texture stretched over the frame, under the interface.
    void SetSceneScale(float scale) { sceneScale_ = scale; }
    float SceneScale() const { return sceneScale_; }
    /// Draws one frame into a drawable of `width` x `height` pixels, for a window of
    /// `windowWidth` x `windowHeight` (the interface's pixels; fewer on a high-density display).
    void Draw(const Engine& engine, int width, int height, int windowWidth, int windowHeight);
    /// The last frame as RGBA rows, bottom row first; false without `keepFrames` or before a frame.
    bool ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    const RenderQueue& Queue() const { return queue_; }
    /// Strings rendered for the interface.
    const TextCache& Texts() const { return ui_.Texts(); }
    const std::vector<DrawnText>& DrawnTexts() const { return ui_.DrawnTexts(); }
    /// Draw calls of the last frame, the interface's included.
    std::size_t DrawCalls() const { return drawCalls_; }
    /// Frames in which an opaque panel over the whole window hid the scene, so it was not drawn.
    std::uint64_t ScenesHidden() const { return scenesHidden_; }
    /// Frames whose meshes all stood where they stood in the frames before, so the picture kept
    /// of the scene was shown; of them, those in which what turned in its place was shaded again.
    std::uint64_t ScenesReused() const { return scenesReused_; }
    std::uint64_t ScenesMended() const { return scenesMended_; }
    /// Off, every frame shades the whole scene (to compare with).
    void SetKeepsStillScenes(bool keeps) { keepStill_ = keeps; }

private:
    struct GpuMesh {
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    struct MeshProgram {
        unsigned id = 0;
        int viewProjection = -1, towardsLight = -1, lightColor = -1, ambient = -1, eye = -1, fogColor = -1, fog = -1;
    };
    struct SkyProgram {
        unsigned id = 0;
        int clipToWorld = -1, top = -1, horizon = -1, bottom = -1, exponent = -1, columns = -1, edges = -1;
    };
    struct ParticleProgram {
        unsigned id = 0;
        int view = -1, projection = -1, fog = -1;
    };

    bool SceneProgramsReady();
    bool ParticleProgramReady();
    bool UpscaleProgramReady();
    void BuildMeshes();
    void BuildParticleQuad();
    void PrepareTarget(int width, int height);
    bool PrepareScene(int width, int height);
    /// The window and drawable the interface's occluders are laid out for.
    struct Occluders {
        int windowWidth, windowHeight, drawableWidth, drawableHeight;
    };
    /// With `occluders`, the interface's opaque panels go into the depth buffer right after the clear.
    void DrawScene(const Engine& engine, float aspect, const Occluders* occluders);
    void DrawUpscaled();
    void DrawMeshes(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& eye, bool sky);
    /// The scene just collected, fingerprinted but for how its meshes turn in their places.
    std::uint64_t Placement(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& eye, bool sky,
                            const Color& clear, const Occluders& occluders);
    /// Copies the scene just drawn for the frames that follow; false if it cannot.
    bool HoldStill(int width, int height);
    /// Puts the kept picture back; the depth is left as it was.
    void DrawStill();
    /// Clears the depth (and the colour too with `colour`), then writes the occluders' depth.
    void ClearScene(const Color& clear, bool colour, const Occluders* occluders);
    /// Shades the scene just collected again inside `mend`, over the kept picture.
    void MendStill(const PixelRect& mend, const glm::mat4& view, const glm::mat4& projection, const glm::vec3& eye,
                   bool sky, const Color& clear, const Occluders& occluders);
    void DrawSky(const glm::mat4& view, const glm::mat4& projection, bool behindMeshes);
    void DrawSkyGrid(const glm::mat4& clipToWorld, const SkyLook& look);
    void DrawOpaque(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& eye);
    void DrawBlended();
    void DrawBatch(const MeshBatch& batch);
    void DrawParticles(const glm::mat4& view, const glm::mat4& projection);

    DesktopConfig config_;
    bool keepFrames_ = false;
    bool ready_ = false;
    MeshProgram meshProgram_;
    SkyProgram skyProgram_;
    SkyRows skyRows_;  // for the view and sky below
    glm::mat4 skyRowsView_{1.0f};
    SkyLook skyRowsLook_{};
    ParticleProgram particleProgram_;
    bool particleProgramFailed_ = false;
    bool meshProgramFailed_ = false;
    bool skyProgramFailed_ = false;
    bool upscaleProgramFailed_ = false;
    std::array<GpuMesh, MeshShapeCount * MeshDetailCount> meshes_{};  // by shape, then detail
    float scenePixelsHigh_ = 0.0f;
    bool sceneWarm_ = false;           // the scene's programs have drawn once
    std::uint64_t scenesHidden_ = 0;   // frames whose scene an opaque panel hid whole
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;  // bytes
    unsigned particleVao_ = 0, particleQuad_ = 0, particleBuffer_ = 0;
    std::size_t particleCapacity_ = 0;  // bytes
    unsigned emptyVao_ = 0;  // no attributes: the sky and upscale passes place vertices by their ids
    unsigned framebuffer_ = 0, colorTarget_ = 0, depthTarget_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    // The scaled scene: a colour texture the upscale pass samples, and its depth.
    unsigned upscaleProgram_ = 0;
    unsigned sceneFramebuffer_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    float sceneScale_ = 1.0f;
    bool sceneTargetFailed_ = false;
    bool drewFrame_ = false;
    // The standing scene: what it is judged by, and its kept picture.
    SceneFingerprint fingerprint_;
    StillScene still_;
    bool keepStill_ = true;
    unsigned stillTexture_ = 0, stillFramebuffer_ = 0;
    int stillWidth_ = 0, stillHeight_ = 0;
    bool stillFailed_ = false;
    std::uint64_t scenesReused_ = 0, scenesMended_ = 0;
    std::size_t drawCalls_ = 0;
    RenderQueue queue_;
    UiRenderer ui_;
};

}  // namespace Nuvra::Platform::Desktop
