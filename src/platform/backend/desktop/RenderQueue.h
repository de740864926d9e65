#pragma once
// What a frame draws, gathered from the engine's objects without touching the
// GPU: one instance per visible mesh renderer (opaque ones grouped by shape,
// blended ones far to near) and one per live particle. The buffers are kept
// between frames, so collecting allocates nothing once they have grown.

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/math/Color.h"
#include "platform/backend/desktop/MeshData.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Nuvra::Platform {
class Engine;
}

namespace Nuvra::Platform::Desktop {

/// One drawn mesh, laid out as the instance attributes the shader reads.
struct MeshInstance {
    glm::mat4 model{1.0f};
    /// Turns model-space normals to world space (scaled; the shader normalises).
    glm::mat3 normal{1.0f};
    Color color{1.0f};
    /// The material's gloss, metal and glow (see MeshSurface).
    glm::vec3 surface{0.0f};
};

/// The material's look numbers the mesh shader reads, each 0..1: zero when the material has none.
glm::vec3 MeshSurface(const Material* material);

struct ParticleInstance {
    glm::vec3 position{0.0f};  // world space
    float size = 1.0f;         // diameter
    Color color{1.0f};
    float life = 0.0f;  // 0 at birth, 1 at death
};

/// A run of instances of one shape.
struct MeshBatch {
    MeshShape shape = MeshShape::None;
    MeshDetail detail = MeshDetail::Fine;
    std::size_t first = 0;
    std::size_t count = 0;
};

/// The normal matrix of `model`: its cofactor, which stays defined when a scale is zero.
glm::mat3 NormalMatrix(const glm::mat4& model);

class RenderQueue {
public:
    /// Gathers everything visible now; `eye` and `forward` (the camera's) order the meshes. With
    /// `viewProjection`, meshes wholly outside its view are left out. With `pixelsPerUnit` (pixels
    /// a unit spans at a depth of one unit), opaque round shapes get the detail of their size on screen.
    void Collect(const Engine& engine, const glm::vec3& eye, const glm::vec3& forward,
                 const glm::mat4* viewProjection = nullptr, float pixelsPerUnit = 0.0f);

    /// Round shapes at least this many pixels across are cut finely; smaller ones at medium
    /// detail down to the coarse size, and coarsely below it.
    static constexpr float FineFromPixels = 140.0f;
    static constexpr float MediumFromPixels = 40.0f;

    /// Opaque instances grouped by shape, each group near to far (so hidden pixels fail the depth
    /// test before they are shaded), then blended ones far to near.
    const std::vector<MeshInstance>& Instances() const { return instances_; }
    const std::vector<MeshBatch>& OpaqueBatches() const { return opaqueBatches_; }
    /// Consecutive blended instances of one shape share a batch; order is kept.
    const std::vector<MeshBatch>& BlendedBatches() const { return blendedBatches_; }
    const std::vector<ParticleInstance>& Particles() const { return particles_; }

private:
    void KeepRoom();

    struct Ordered {
        float depth = 0.0f;
        std::uint32_t index = 0;
    };
    static constexpr std::size_t ShapeCount = MeshShapeCount;
    static constexpr std::size_t GroupCount = ShapeCount * MeshDetailCount;

    std::array<std::vector<MeshInstance>, GroupCount> opaque_;  // by shape, then detail
    std::vector<MeshInstance> blended_;
    std::vector<MeshShape> blendedShapes_;
    std::vector<Ordered> order_;
    std::vector<MeshInstance> instances_;
    std::vector<MeshBatch> opaqueBatches_;
    std::vector<MeshBatch> blendedBatches_;
    std::vector<ParticleInstance> particles_;
};

}  // namespace Nuvra::Platform::Desktop
