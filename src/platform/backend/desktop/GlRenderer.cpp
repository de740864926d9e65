#include "platform/backend/desktop/GlRenderer.h"

#include "platform/backend/desktop/GlApi.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <string>

#include "platform/app/Log.h"
#include "platform/backend/desktop/GlShaders.h"
#include "platform/backend/desktop/GlUtil.h"
#include "platform/backend/desktop/MeshData.h"
#include "platform/backend/desktop/RenderScaler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace Nuvra::Platform::Desktop {
namespace {

constexpr float DefaultFieldOfView = 60.0f;
// How far the sky's blend between its rows may stray from its gradient: a level of eight-bit colour.
constexpr float SkyTolerance = 1.0f / 255.0f;
static_assert(SkyRowLimit + 1 <= Shaders::SkyEdgeSlots);

// The instance structs are uploaded as they are: tightly packed floats.
static_assert(sizeof(MeshInstance) == (16 + 9 + 4 + 3) * sizeof(float));
static_assert(sizeof(ParticleInstance) == (3 + 1 + 4 + 1) * sizeof(float));
static_assert(sizeof(MeshVertex) == 6 * sizeof(float));

glm::vec3 Rgb(const Color& color) { return glm::vec3(color); }

// Start, end, and 1 when enabled, as the shaders read them.
glm::vec3 FogUniform() {
    return {RenderSettings::FogStart(), RenderSettings::FogEnd(), RenderSettings::FogEnabled() ? 1.0f : 0.0f};
}

// The fog as the mesh shader applies it: the lit colour's share is clamp(distance * x + y, 0, 1).
glm::vec2 MeshFogUniform() {
    // Slope 0 and offset 1 give the lit colour a share of 1 at every distance, which is no fog.
    if (!RenderSettings::FogEnabled()) return {0.0f, 1.0f};
    const float start = RenderSettings::FogStart(), end = RenderSettings::FogEnd();
    const float span = end - start;
    // No span: all fog from the end on, a step the steep ramp stands in for.
    const float slope = span > 0.0f ? 1.0f / span : 1e6f;
    // Fog from 20 to 60 gives a slope of 0.025 and so (-0.025, 1.5): the lit share is 1 at
    // distance 20, 0.5 at 40 and 0 at 60.
    return {-slope, end * slope};
}

// The sky material's gradient; a material without some of the colours still draws a sensible one.
SkyLook CurrentSky() {
    const Material& material = *RenderSettings::SkyMaterial();
    const Color horizon =
        material.HasColor("_HorizonColor") ? material.GetColor("_HorizonColor") : RenderSettings::FogColor();
    const Color top = material.HasColor("_TopColor") ? material.GetColor("_TopColor") : horizon;
    const Color bottom = material.HasColor("_BottomColor") ? material.GetColor("_BottomColor") : horizon;
    const float exponent = material.GetFloat("_Exponent") > 0.0f ? material.GetFloat("_Exponent") : 1.0f;
    return {Rgb(top), Rgb(horizon), Rgb(bottom), exponent};
}

// Takes the clip space of `rect`'s pixels to the whole clip square, so that what lies outside the
// rectangle falls outside the view.
glm::mat4 InRect(const PixelRect& rect, int width, int height) {
    const float left = 2.0f * static_cast<float>(rect.left) / static_cast<float>(width) - 1.0f;
    const float right = 2.0f * static_cast<float>(rect.right) / static_cast<float>(width) - 1.0f;
    const float bottom = 2.0f * static_cast<float>(rect.bottom) / static_cast<float>(height) - 1.0f;
    const float top = 2.0f * static_cast<float>(rect.top) / static_cast<float>(height) - 1.0f;
    glm::mat4 pick(1.0f);
    pick[0][0] = 2.0f / (right - left);
    pick[1][1] = 2.0f / (top - bottom);
    pick[3][0] = -(right + left) / (right - left);
    pick[3][1] = -(top + bottom) / (top - bottom);
    return pick;
}

// Both modes weight the new colour by its alpha. Additive keeps all of the colour behind it, so
// overlaps get brighter; otherwise an alpha of 0.25 keeps 0.75 of what is behind.
void SetBlend(bool additive) {
    glEnable(GL_BLEND);
    // The frame's alpha stays 1, so a screenshot of it is opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

}  // namespace

bool GlRenderer::Init(const DesktopConfig& config, bool keepFrames) {
    config_ = config;
    keepFrames_ = keepFrames;
    BuildMeshes();
    BuildParticleQuad();
    glGenVertexArrays(1, &emptyVao_);
    if (!ui_.Init(config.assetsFolder, config.cacheFolder)) return false;
    ready_ = true;
    return true;
}

// Linked when the scene is first drawn, not in Init: the first frame shows the splash, which
// hides the scene, and each link before it delays it. A failed link is logged once and then
// leaves the scene undrawn.
bool GlRenderer::SceneProgramsReady() {
    if (meshProgram_.id != 0 && skyProgram_.id != 0) return true;
    // Both are tried, so each broken one is logged.
    const bool meshLinked =
        LinkOnce(meshProgram_.id, meshProgramFailed_, Shaders::MeshVertex, Shaders::MeshFragment, "mesh");
    const bool skyLinked = LinkOnce(skyProgram_.id, skyProgramFailed_, Shaders::SkyVertex, Shaders::SkyFragment, "sky");
    if (!meshLinked || !skyLinked) return false;

    const GLuint mesh = meshProgram_.id;
    meshProgram_.viewProjection = glGetUniformLocation(mesh, "uViewProjection");
    meshProgram_.towardsLight = glGetUniformLocation(mesh, "uTowardsLight");
    meshProgram_.lightColor = glGetUniformLocation(mesh, "uLightColor");
    meshProgram_.ambient = glGetUniformLocation(mesh, "uAmbient");
    meshProgram_.eye = glGetUniformLocation(mesh, "uEye");
    meshProgram_.fogColor = glGetUniformLocation(mesh, "uFogColor");
    meshProgram_.fog = glGetUniformLocation(mesh, "uFog");

    const GLuint sky = skyProgram_.id;
    skyProgram_.clipToWorld = glGetUniformLocation(sky, "uClipToWorld");
    skyProgram_.top = glGetUniformLocation(sky, "uTop");
    skyProgram_.horizon = glGetUniformLocation(sky, "uHorizon");
    skyProgram_.bottom = glGetUniformLocation(sky, "uBottom");
    skyProgram_.exponent = glGetUniformLocation(sky, "uExponent");
    skyProgram_.columns = glGetUniformLocation(sky, "uColumns");
    skyProgram_.edges = glGetUniformLocation(sky, "uEdges");
    return true;
}

// Built when the first particles are drawn, not in Init: the first frames (the menu)
// have none, and linking costs start-up time. A failed link is logged once and then
// leaves particles undrawn.
bool GlRenderer::ParticleProgramReady() {
    if (particleProgram_.id != 0) return true;
    if (!LinkOnce(particleProgram_.id, particleProgramFailed_, Shaders::ParticleVertex, Shaders::ParticleFragment,
                  "particle")) {
        return false;
    }
    const GLuint particle = particleProgram_.id;
    particleProgram_.view = glGetUniformLocation(particle, "uView");
    particleProgram_.projection = glGetUniformLocation(particle, "uProjection");
    particleProgram_.fog = glGetUniformLocation(particle, "uFog");
    return true;
}

// Built with the first scaled frame, as the particle program is: the scene starts at full
// size, and each link before the first frame delays it. A failed link leaves the scene at
// full size.
bool GlRenderer::UpscaleProgramReady() {
    if (upscaleProgram_ != 0) return true;
    if (!LinkOnce(upscaleProgram_, upscaleProgramFailed_, Shaders::UpscaleVertex, Shaders::UpscaleFragment,
                  "upscale")) {
        return false;
    }
    glUseProgram(upscaleProgram_);
    glUniform1i(glGetUniformLocation(upscaleProgram_, "uScene"), 0);
    return true;
}

void GlRenderer::BuildMeshes() {
    glGenBuffers(1, &instanceBuffer_);
    std::array<float, MeshShapeCount> radii{};
    for (std::size_t meshSlot = MeshDetailCount; meshSlot < meshes_.size(); ++meshSlot) {
        const MeshData data =
            BuildMesh(static_cast<MeshShape>(meshSlot / MeshDetailCount), static_cast<MeshDetail>(meshSlot % MeshDetailCount));
        float& radius = radii[meshSlot / MeshDetailCount];
        for (const MeshVertex& vertex : data.vertices) radius = std::max(radius, glm::length(vertex.position));
        GpuMesh& mesh = meshes_[meshSlot];
        mesh.indexCount = static_cast<int>(data.indices.size());
        glGenVertexArrays(1, &mesh.vao);
        glBindVertexArray(mesh.vao);
        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &mesh.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(Shaders::PositionSlot);
        glVertexAttribPointer(Shaders::PositionSlot, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              BufferOffset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(Shaders::NormalSlot);
        glVertexAttribPointer(Shaders::NormalSlot, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              BufferOffset(offsetof(MeshVertex, normal)));
        // The instance attributes point into the shared instance buffer, per batch.
        for (unsigned slot = Shaders::ModelSlot; slot <= Shaders::SurfaceSlot; ++slot) {
            glEnableVertexAttribArray(slot);
            glVertexAttribDivisor(slot, 1);
        }
    }
    glBindVertexArray(0);
    still_.SetShapeRadii(radii);
}

void GlRenderer::BuildParticleQuad() {
    // Four corners in triangle strip order, from -1 to 1 on both axes around the particle's
    // centre.
    static constexpr float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(Shaders::CornerSlot);
    glVertexAttribPointer(Shaders::CornerSlot, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), BufferOffset(0));

    glGenBuffers(1, &particleBuffer_);
    // An attribute pointer captures the array buffer bound when it is set. The corner attribute
    // therefore keeps reading particleQuad_ after this bind, while the ones below read
    // particleBuffer_.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // Unlike the mesh instances, these pointers are set once: all particles go out in a single
    // draw that starts at the front of the buffer.
    auto perParticle = [](unsigned slot, int components, std::size_t offset) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), BufferOffset(offset));
        glVertexAttribDivisor(slot, 1);
    };
    perParticle(Shaders::CentreSizeSlot, 4, offsetof(ParticleInstance, position));  // with the size after it
    perParticle(Shaders::ParticleColorSlot, 4, offsetof(ParticleInstance, color));
    perParticle(Shaders::LifeSlot, 1, offsetof(ParticleInstance, life));
    glBindVertexArray(0);
}

void GlRenderer::Shutdown() {
    if (!ready_ && meshProgram_.id == 0 && skyProgram_.id == 0 && particleProgram_.id == 0 && upscaleProgram_ == 0)
        return;
    for (GpuMesh& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
        mesh = GpuMesh{};
    }
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleQuad_);
    glDeleteBuffers(1, &particleBuffer_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colorTarget_);
    glDeleteRenderbuffers(1, &depthTarget_);
    glDeleteFramebuffers(1, &sceneFramebuffer_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    framebuffer_ = colorTarget_ = depthTarget_ = sceneFramebuffer_ = sceneColor_ = sceneDepth_ = 0;
    targetWidth_ = targetHeight_ = sceneWidth_ = sceneHeight_ = 0;
    glDeleteTextures(1, &stillTexture_);
    glDeleteFramebuffers(1, &stillFramebuffer_);
    stillTexture_ = stillFramebuffer_ = 0;
    stillWidth_ = stillHeight_ = 0;
    stillFailed_ = false;
    still_.Forget();
    glDeleteProgram(upscaleProgram_);
    upscaleProgram_ = 0;
    upscaleProgramFailed_ = false;
    glDeleteProgram(meshProgram_.id);
    glDeleteProgram(skyProgram_.id);
    glDeleteProgram(particleProgram_.id);
    ui_.Shutdown();
    meshProgram_ = {};
    skyProgram_ = {};
    particleProgram_ = {};
    particleProgramFailed_ = false;
    meshProgramFailed_ = skyProgramFailed_ = false;
    ready_ = false;
}

// Leaves bound the frame buffer that receives the finished image. The window's back buffer is
// undefined after a swap, so when frames are kept the image goes to an off-screen buffer that
// ReadLastFrame can still read later.
void GlRenderer::PrepareTarget(int width, int height) {
    if (!keepFrames_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    if (framebuffer_ == 0) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &colorTarget_);
        glGenRenderbuffers(1, &depthTarget_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Storage and attachments stay with the frame buffer, so they are set up again only when the
    // drawable changes size.
    if (width == targetWidth_ && height == targetHeight_) return;
    glBindRenderbuffer(GL_RENDERBUFFER, colorTarget_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthTarget_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorTarget_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthTarget_);
    targetWidth_ = width;
    targetHeight_ = height;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("the frame buffer for screenshots is incomplete; drawing to the window only");
        // This lasts: from here on frames go straight to the window, Draw skips its copy and
        // ReadLastFrame returns false.
        keepFrames_ = false;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// On true the scene's frame buffer is bound with storage of the given size, ready for DrawScene.
// On false Draw uses its full-size path.
bool GlRenderer::PrepareScene(int width, int height) {
    // One failure is final, so the error is logged once and not on every frame.
    if (sceneTargetFailed_) return false;
    if (sceneFramebuffer_ == 0) {
        glGenFramebuffers(1, &sceneFramebuffer_);
        glGenTextures(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    if (width == sceneWidth_ && height == sceneHeight_) return true;
    // The colour is a texture because DrawUpscaled samples it; the depth is only tested against,
    // so a renderbuffer will do.
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear, so the stretched scene is smooth rather than blocky.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Neither filter may use mipmaps, as only level 0 exists. The default minifying filter does,
    // and would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default wrap mode repeats, and linear filtering would then bleed the opposite edge into
    // the border pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    sceneWidth_ = width;
    sceneHeight_ = height;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error("the frame buffer for the scaled scene is incomplete; drawing at full size");
    sceneTargetFailed_ = true;
    // The incomplete frame buffer is still bound here. Draw's full-size path calls PrepareTarget
    // before it draws, which binds another.
    return false;
}

void GlRenderer::Draw(const Engine& engine, int width, int height, int windowWidth, int windowHeight) {
    if (!ready_ || width <= 0 || height <= 0) return;
    drawCalls_ = 0;
    // The drawable's shape, not the rounded scene's, so the stretched scene is not distorted.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const int sceneWidth = ScaledSide(width, sceneScale_);
    const int sceneHeight = ScaledSide(height, sceneScale_);
    const bool scaled = (sceneWidth != width || sceneHeight != height) && UpscaleProgramReady() &&
                        PrepareScene(sceneWidth, sceneHeight);
    scenePixelsHigh_ = static_cast<float>(scaled ? sceneHeight : height);
    if (scaled) {
        glViewport(0, 0, sceneWidth, sceneHeight);
        DrawScene(engine, aspect, nullptr);  // the interface is not drawn at the scene's scale
        PrepareTarget(width, height);
        glViewport(0, 0, width, height);
        DrawUpscaled();
    } else {
        PrepareTarget(width, height);
        glViewport(0, 0, width, height);
        const Occluders occluders{windowWidth, windowHeight, width, height};
        DrawScene(engine, aspect, &occluders);
    }
    ui_.Draw(windowWidth, windowHeight, width, height);
    drawCalls_ += ui_.DrawCalls();

    if (keepFrames_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    drewFrame_ = true;
}

void GlRenderer::DrawScene(const Engine& engine, float aspect, const Occluders* occluders) {
    const Camera* camera = Camera::Main();
    glm::mat4 view(1.0f);
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(DefaultFieldOfView), aspect, 0.3f, 1000.0f);
    if (camera != nullptr) {
        view = camera->ViewMatrix();
        projection = camera->ProjectionMatrix(aspect);
    }
    const bool sky = RenderSettings::SkyMaterial() && (camera == nullptr || camera->ClearMode() == CameraClear::Sky);
    const Color clear = camera != nullptr ? camera->ClearColor() : RenderSettings::FogColor();

    // A window-wide opaque panel (the splash) hides the whole scene: it is not drawn, except once
    // after the first frame, so that its programs are ready when the panel goes.
    const bool covered =
        occluders != nullptr && ui_.BuildOccluders(occluders->windowWidth, occluders->windowHeight,
                                                   occluders->drawableWidth, occluders->drawableHeight);
    if (covered && (!drewFrame_ || sceneWarm_)) {
        ++scenesHidden_;
        still_.Forget();
        return;
    }
    if (!SceneProgramsReady()) {
        still_.Forget();
        ClearScene(clear, true, nullptr);
        return;
    }
    glm::vec3 eye(0.0f), forward(0.0f, 0.0f, 1.0f);
    // Pixels one unit spans one unit away, vertically: what a shape's size on screen is read by.
    const float pixelsPerUnit = projection[1][1] * 0.5f * scenePixelsHigh_;
    if (camera != nullptr) {
        eye = camera->GetTransform().Position();
        forward = camera->GetTransform().Forward();
        const glm::mat4 viewProjection = projection * view;
        queue_.Collect(engine, eye, forward, &viewProjection, pixelsPerUnit);
    }
    // The picture behind the interface can be kept only where the interface covers the same parts.
    StillVerdict verdict = StillVerdict::Draw;
    if (camera != nullptr && occluders != nullptr && keepStill_) {
        verdict = still_.Judge(Placement(view, projection, eye, sky, clear, *occluders), queue_, projection * view,
                               occluders->drawableWidth, occluders->drawableHeight);
    } else {
        still_.Forget();
    }
    if (verdict == StillVerdict::Show) {
        DrawStill();
        ++scenesReused_;
        if (still_.Mends().empty()) return;
        for (const PixelRect& mend : still_.Mends()) {
            // Only what reaches into the square is drawn there.
            const glm::mat4 inMend =
                InRect(mend, occluders->drawableWidth, occluders->drawableHeight) * projection * view;
            queue_.Collect(engine, eye, forward, &inMend, pixelsPerUnit);
            MendStill(mend, view, projection, eye, sky, clear, *occluders);
        }
        ++scenesMended_;
        return;
    }

    // With a sky every pixel is drawn by an opaque mesh or by the sky, so clearing the colour
    // would only write the whole frame once more.
    ClearScene(clear, !sky, occluders);

    if (camera != nullptr) {
        DrawMeshes(view, projection, eye, sky);
    } else if (sky) {
        DrawSky(view, projection, false);
    }
    if (verdict == StillVerdict::DrawAndKeep) {
        still_.Kept(HoldStill(occluders->drawableWidth, occluders->drawableHeight), queue_);
    }
}

void GlRenderer::DrawMeshes(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& eye, bool sky) {
    DrawOpaque(view, projection, eye);
    sceneWarm_ = true;
    // After the opaque meshes, so the depth test rejects the sky they cover unshaded.
    if (sky) DrawSky(view, projection, true);
    DrawBlended();
    DrawParticles(view, projection);
}

std::uint64_t GlRenderer::Placement(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& eye,
                                    bool sky, const Color& clear, const Occluders& occluders) {
    fingerprint_.Reset();
    fingerprint_.Add(view);
    fingerprint_.Add(projection);
    fingerprint_.Add(eye);
    fingerprint_.Add(clear);
    fingerprint_.Add(sky ? 1u : 0u);
    if (sky) fingerprint_.Add(CurrentSky());
    fingerprint_.Add(RenderSettings::AmbientLight());
    fingerprint_.Add(MeshFogUniform());
    fingerprint_.Add(FogUniform());
    fingerprint_.Add(occluders.drawableWidth);
    fingerprint_.Add(occluders.drawableHeight);
    fingerprint_.AddAll(ui_.BuiltOccluders());
    fingerprint_.AddAll(queue_.Particles());
    for (const auto* batches : {&queue_.OpaqueBatches(), &queue_.BlendedBatches()}) {
        fingerprint_.Add(batches->size());
        for (const MeshBatch& batch : *batches) {
            const std::uint64_t fields[] = {static_cast<std::uint64_t>(batch.shape),
                                            static_cast<std::uint64_t>(batch.detail), batch.first, batch.count};
            fingerprint_.Add(fields);
        }
    }
    // Where each mesh stands; how it is turned, sized and coloured may change over the kept picture.
    for (const MeshInstance& instance : queue_.Instances()) fingerprint_.Add(instance.model[3]);
    return fingerprint_.Value();
}

void GlRenderer::ClearScene(const Color& clear, bool colour, const Occluders* occluders) {
    glDepthMask(GL_TRUE);
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClear(colour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    // The interface's opaque panels at the nearest depth: nothing of the scene is shaded under them.
    if (occluders != nullptr) ui_.DrawBuiltOccluders(occluders->drawableWidth, occluders->drawableHeight);
}

void GlRenderer::MendStill(const PixelRect& mend, const glm::mat4& view, const glm::mat4& projection,
                           const glm::vec3& eye, bool sky, const Color& clear, const Occluders& occluders) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(mend.left, mend.bottom, mend.right - mend.left, mend.top - mend.bottom);
    // The picture stays: the depth is cleared inside the square only, as nothing is drawn
    // outside it; clearing the whole window's cost the game over a fifth of its frame rate.
    // Without a sky nothing else paints the background over the picture's old pixels.
    ClearScene(clear, !sky, &occluders);
    DrawMeshes(view, projection, eye, sky);
    glDisable(GL_SCISSOR_TEST);
}

bool GlRenderer::HoldStill(int width, int height) {
    if (stillFailed_) return false;
    if (stillTexture_ == 0) {
        glGenTextures(1, &stillTexture_);
        glGenFramebuffers(1, &stillFramebuffer_);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, stillTexture_);
    if (width != stillWidth_ || height != stillHeight_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        stillWidth_ = width;
        stillHeight_ = height;
    }
    // The frame so far is the scene alone: the interface comes after.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFramebuffer_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, stillTexture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    if (complete && glGetError() == GL_NO_ERROR) return true;
    Log::Error("the still scene could not be kept; it is drawn every frame");
    stillFailed_ = true;
    return false;
}

void GlRenderer::DrawStill() {
    // A copy of the same size and format: the driver moves the rows as they are, where drawing
    // the picture as a textured triangle cost more than a flat quad over the whole window.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFramebuffer_);
    glBlitFramebuffer(0, 0, stillWidth_, stillHeight_, 0, 0, stillWidth_, stillHeight_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    ++drawCalls_;
}

void GlRenderer::DrawUpscaled() {
    // DrawScene can end with the depth test and blending on, which would reject parts of the
    // stretched image or mix it with old contents.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(upscaleProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glBindVertexArray(emptyVao_);
    // No buffer supplies these three vertices; the vertex shader has only the vertex index to
    // place them by.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    ++drawCalls_;
}

void GlRenderer::DrawSky(const glm::mat4& view, const glm::mat4& projection, bool behindMeshes) {
    const SkyLook look = CurrentSky();
    // Rotation only: the sky is infinitely far away.
    const glm::mat4 clipToWorld = glm::inverse(projection * glm::mat4(glm::mat3(view)));

    if (behindMeshes) {
        // The grid lies on the far plane, where the cleared depth is: equal passes, nearer meshes win.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    DrawSkyGrid(clipToWorld, look);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawSkyGrid(const glm::mat4& clipToWorld, const SkyLook& look) {
    // The rows stay while the view turns no further and the sky stays the same, as in most frames.
    if (skyRows_.rows == 0 || clipToWorld != skyRowsView_ || look != skyRowsLook_) {
        skyRows_ = ChooseSkyRows(look, clipToWorld, SkyTolerance);
        skyRowsView_ = clipToWorld;
        skyRowsLook_ = look;
    }
    glUseProgram(skyProgram_.id);
    glUniformMatrix4fv(skyProgram_.clipToWorld, 1, GL_FALSE, glm::value_ptr(clipToWorld));
    glUniform3fv(skyProgram_.top, 1, glm::value_ptr(look.top));
    glUniform3fv(skyProgram_.horizon, 1, glm::value_ptr(look.horizon));
    glUniform3fv(skyProgram_.bottom, 1, glm::value_ptr(look.bottom));
    glUniform1f(skyProgram_.exponent, look.exponent);
    glUniform1f(skyProgram_.columns, static_cast<float>(skyRows_.columns));
    glUniform1fv(skyProgram_.edges, skyRows_.rows + 1, skyRows_.edges.data());
    glBindVertexArray(emptyVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 2 * (skyRows_.columns + 1), skyRows_.rows);
    ++drawCalls_;
}

void GlRenderer::DrawOpaque(const glm::mat4& view, const glm::mat4& projection, const glm::vec3& eye) {
    const std::vector<MeshInstance>& instances = queue_.Instances();
    // The list holds the blended instances too. The upload and the uniforms below therefore also
    // serve DrawBlended, and are made even when no batch is opaque.
    if (instances.empty()) return;
    UploadStream(instanceBuffer_, instanceCapacity_, instances.data(), instances.size() * sizeof(MeshInstance));

    // Normalising a zero vector would divide by zero and spoil the lighting of every mesh, so a
    // light without a direction shines from straight above the camera.
    const glm::vec3 inCamera = glm::length(config_.towardsLight) > 0.0f ? glm::normalize(config_.towardsLight)
                                                                        : glm::vec3(0.0f, 1.0f, 0.0f);
    // The view's rotation is orthonormal, so its transpose takes camera directions to the world.
    const glm::vec3 towardsLight = glm::transpose(glm::mat3(view)) * inCamera;
    const glm::mat4 viewProjection = projection * view;
    const glm::vec2 fog = MeshFogUniform();
    glUseProgram(meshProgram_.id);
    glUniformMatrix4fv(meshProgram_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(meshProgram_.towardsLight, 1, glm::value_ptr(towardsLight));
    glUniform3fv(meshProgram_.lightColor, 1, glm::value_ptr(Rgb(config_.lightColor)));
    glUniform3fv(meshProgram_.ambient, 1, glm::value_ptr(Rgb(RenderSettings::AmbientLight())));
    glUniform3fv(meshProgram_.eye, 1, glm::value_ptr(eye));
    glUniform3fv(meshProgram_.fogColor, 1, glm::value_ptr(Rgb(RenderSettings::FogColor())));
    glUniform2fv(meshProgram_.fog, 1, glm::value_ptr(fog));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Outward faces wind clockwise on screen in the engine's left-handed view.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const MeshBatch& batch : queue_.OpaqueBatches()) DrawBatch(batch);
}

void GlRenderer::DrawBlended() {
    if (queue_.BlendedBatches().empty()) return;
    // The uniforms set for the opaque pass stay with the program.
    glUseProgram(meshProgram_.id);
    glEnable(GL_DEPTH_TEST);
    // DrawSky turns culling off between the two mesh passes, so it is enabled again; the winding
    // and culled side chosen in DrawOpaque still hold.
    glEnable(GL_CULL_FACE);
    SetBlend(false);
    // Depth is tested but not written: opaque meshes hide blended ones, while blended meshes hide
    // neither each other nor the particles that follow.
    glDepthMask(GL_FALSE);
    for (const MeshBatch& batch : queue_.BlendedBatches()) DrawBatch(batch);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawBatch(const MeshBatch& batch) {
    const GpuMesh& mesh =
        meshes_[static_cast<std::size_t>(batch.shape) * MeshDetailCount + static_cast<std::size_t>(batch.detail)];
    if (mesh.indexCount == 0 || batch.count == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // No base-instance draws in GL ES 3.0: the batch's start goes into the attribute offsets.
    const std::size_t base = batch.first * sizeof(MeshInstance);
    constexpr GLsizei stride = sizeof(MeshInstance);
    for (unsigned column = 0; column < 4; ++column) {
        glVertexAttribPointer(Shaders::ModelSlot + column, 4, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    }
    for (unsigned column = 0; column < 3; ++column) {
        glVertexAttribPointer(Shaders::NormalMatrixSlot + column, 3, GL_FLOAT, GL_FALSE, stride,
                              BufferOffset(base + offsetof(MeshInstance, normal) + column * sizeof(glm::vec3)));
    }
    glVertexAttribPointer(Shaders::ColorSlot, 4, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(Shaders::SurfaceSlot, 3, GL_FLOAT, GL_FALSE, stride,
                          BufferOffset(base + offsetof(MeshInstance, surface)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++drawCalls_;
}

void GlRenderer::DrawParticles(const glm::mat4& view, const glm::mat4& projection) {
    const std::vector<ParticleInstance>& particles = queue_.Particles();
    // The emptiness test comes first, so a frame without particles does not trigger the link.
    if (particles.empty() || !ParticleProgramReady()) return;
    UploadStream(particleBuffer_, particleCapacity_, particles.data(), particles.size() * sizeof(ParticleInstance));
    const glm::vec3 fog = FogUniform();
    glUseProgram(particleProgram_.id);
    glUniformMatrix4fv(particleProgram_.view, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(particleProgram_.projection, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform3fv(particleProgram_.fog, 1, glm::value_ptr(fog));
    glEnable(GL_DEPTH_TEST);
    // The quad's corners are laid out counter-clockwise, the winding the mesh passes cull as a
    // back face.
    glDisable(GL_CULL_FACE);
    // Meshes in front still hide particles through the depth test, but particles do not cut pieces
    // out of one another.
    glDepthMask(GL_FALSE);
    SetBlend(config_.particleBlend == ParticleBlend::Additive);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    ++drawCalls_;
    glDepthMask(GL_TRUE);
}

// Call it with the GL context still current. The rows come bottom first, as GL reads them, so a
// writer of top-down images has to flip them.
bool GlRenderer::ReadLastFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!keepFrames_ || !drewFrame_ || framebuffer_ == 0) return false;
    // Four bytes per pixel: a 540x960 frame takes 2,073,600 bytes. The factors are widened before
    // they are multiplied, so a large frame does not overflow int.
    rgba.resize(static_cast<std::size_t>(targetWidth_) * static_cast<std::size_t>(targetHeight_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Asks for rows without padding, which is what the buffer size above assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, targetWidth_, targetHeight_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    width = targetWidth_;
    height = targetHeight_;
    // GL keeps an error until it is asked for, so one still pending from an earlier call also
    // gives false. The size and buffer have been changed by then, and count only when this is
    // true.
    return glGetError() == GL_NO_ERROR;
}

}  // namespace Nuvra::Platform::Desktop
