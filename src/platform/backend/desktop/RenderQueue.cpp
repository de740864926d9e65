#include "platform/backend/desktop/RenderQueue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"

namespace Nuvra::Platform::Desktop {

glm::mat3 NormalMatrix(const glm::mat4& model) {
    // The inverse transpose up to the determinant's size; only its sign matters for normals.
    const glm::vec3 x(model[0]), y(model[1]), z(model[2]);
    const glm::mat3 cofactor(glm::cross(y, z), glm::cross(z, x), glm::cross(x, y));
    return glm::dot(x, glm::cross(y, z)) < 0.0f ? -cofactor : cofactor;
}

glm::vec3 MeshSurface(const Material* material) {
    if (material == nullptr || material->Floats().empty()) return glm::vec3(0.0f);
    auto unit = [&](const char* name) { return std::clamp(material->GetFloat(name), 0.0f, 1.0f); };
    return {unit(GlossinessProperty), unit(MetallicProperty), unit(EmissionProperty)};
}

namespace {

// The six planes of a view's frustum, inward and normalised, from its clip matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& clip) {
    const glm::vec4 x(clip[0][0], clip[1][0], clip[2][0], clip[3][0]);
    const glm::vec4 y(clip[0][1], clip[1][1], clip[2][1], clip[3][1]);
    const glm::vec4 z(clip[0][2], clip[1][2], clip[2][2], clip[3][2]);
    const glm::vec4 w(clip[0][3], clip[1][3], clip[2][3], clip[3][3]);
    std::array<glm::vec4, 6> planes{w + x, w - x, w + y, w - y, w + z, w - z};
    for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
    return planes;
}

// The model's longest axis: every shape fits in its unit cube.
float LongestScale(const glm::mat4& model) {
    return std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                               glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                               glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
}

// Every shape fits in the sphere round its unit cube.
bool OutsideView(const std::array<glm::vec4, 6>& planes, const glm::mat4& model) {
    const float radius = 0.8660254f * LongestScale(model);
    const glm::vec3 centre(model[3]);
    for (const glm::vec4& plane : planes) {
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return true;
    }
    return false;
}

}  // namespace

// Room for everything that exists (made at load), so a view that shows more than ever
// before grows no list mid-run.
void RenderQueue::KeepRoom() {
    const std::size_t renderers = MeshRenderer::Made();
    if (instances_.capacity() < renderers) {
        for (auto& shape : opaque_) shape.reserve(renderers);
        blended_.reserve(renderers);
        blendedShapes_.reserve(renderers);
        order_.reserve(renderers);
        instances_.reserve(renderers);
        opaqueBatches_.reserve(GroupCount);
        blendedBatches_.reserve(renderers);
    }
    const std::size_t particles = ParticleSystem::ParticleRoomOfAll();
    if (particles_.capacity() < particles) particles_.reserve(particles);
}

void RenderQueue::Collect(const Engine& /*engine*/, const glm::vec3& eye, const glm::vec3& forward,
                          const glm::mat4* viewProjection, float pixelsPerUnit) {
    KeepRoom();
    const bool cull = viewProjection != nullptr;
    const std::array<glm::vec4, 6> planes = cull ? FrustumPlanes(*viewProjection) : std::array<glm::vec4, 6>{};
    for (auto& shape : opaque_) shape.clear();
    blended_.clear();
    blendedShapes_.clear();
    particles_.clear();

    // The enabled lists hold exactly what a walk over every object's components would draw,
    // in the same order, without visiting the rest.
    for (const MeshRenderer* renderer : MeshRenderer::Enabled()) {
        if (renderer->Mesh() == MeshShape::None) continue;
        const Color color = renderer->GetColor(MainColorProperty);
        if (color.w <= 0.0f) continue;  // nothing would show
        const glm::mat4& model = renderer->GetTransform().LocalToWorldMatrix();
        if (cull && OutsideView(planes, model)) continue;
        const MeshInstance instance{model, NormalMatrix(model), color, MeshSurface(renderer->SharedMaterial().get())};
        if (color.w < 1.0f) {
            blended_.push_back(instance);
            blendedShapes_.push_back(renderer->Mesh());
        } else {
            const MeshShape shape = renderer->Mesh();
            MeshDetail detail = MeshDetail::Fine;
            const bool round = shape == MeshShape::Sphere || shape == MeshShape::Cylinder || shape == MeshShape::Cone ||
                               shape == MeshShape::Torus || shape == MeshShape::Capsule;
            if (round && pixelsPerUnit > 0.0f) {
                // Behind or beside the eye counts as near: never coarser than it looks.
                const float depth = glm::dot(glm::vec3(model[3]) - eye, forward);
                const float across = depth > 0.0f ? LongestScale(model) * pixelsPerUnit / depth : FineFromPixels;
                detail = across >= FineFromPixels     ? MeshDetail::Fine
                         : across >= MediumFromPixels ? MeshDetail::Medium
                                                      : MeshDetail::Coarse;
            }
            opaque_[static_cast<std::size_t>(shape) * MeshDetailCount + static_cast<std::size_t>(detail)].push_back(
                instance);
        }
    }
    for (const ParticleSystem* system : ParticleSystem::Enabled()) {
        for (std::size_t i = 0; i < system->ParticleCount(); ++i) {
            const Particle& particle = system->ParticleAt(i);
            const float life = particle.lifetime > 0.0f ? particle.age / particle.lifetime : 1.0f;
            particles_.push_back({particle.position, particle.size, particle.color, life});
        }
    }

    instances_.clear();
    opaqueBatches_.clear();
    blendedBatches_.clear();
    for (std::size_t slot = 0; slot < GroupCount; ++slot) {
        const std::vector<MeshInstance>& group = opaque_[slot];
        if (group.empty()) continue;
        opaqueBatches_.push_back({static_cast<MeshShape>(slot / MeshDetailCount),
                                  static_cast<MeshDetail>(slot % MeshDetailCount), instances_.size(), group.size()});
        order_.clear();
        for (std::size_t i = 0; i < group.size(); ++i) {
            order_.push_back({glm::dot(glm::vec3(group[i].model[3]) - eye, forward), static_cast<std::uint32_t>(i)});
        }
        std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
            return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
        });
        for (const Ordered& entry : order_) instances_.push_back(group[entry.index]);
    }

    order_.clear();
    for (std::size_t i = 0; i < blended_.size(); ++i) {
        const glm::vec3 centre(blended_[i].model[3]);
        order_.push_back({glm::dot(centre - eye, forward), static_cast<std::uint32_t>(i)});
    }
    // Equally deep meshes keep their creation order, so they do not flicker from frame to frame.
    // (std::sort with a tie-break rather than stable_sort, which allocates.)
    std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.index < b.index;
    });
    for (const Ordered& entry : order_) {
        const MeshShape shape = blendedShapes_[entry.index];
        if (blendedBatches_.empty() || blendedBatches_.back().shape != shape) {
            blendedBatches_.push_back({shape, MeshDetail::Fine, instances_.size(), 0});
        }
        ++blendedBatches_.back().count;
        instances_.push_back(blended_[entry.index]);
    }
}

}  // namespace Nuvra::Platform::Desktop
