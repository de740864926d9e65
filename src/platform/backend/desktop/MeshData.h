#pragma once
// Vertex and index data of the built-in shapes, generated on the CPU so any
// renderer can upload them once. Unit-sized and centred on the origin: the
// box, sphere, cylinder and cone span -0.5..0.5 on every axis, the plane lies
// in XZ facing +Y and the quad in XY facing -Z (towards a camera looking
// along +Z). The torus is a ring in XZ out to 0.5 round a tube of radius
// TorusTube; the capsule is a cylinder of radius 0.25 with round ends,
// -0.5..0.5 along Y. Triangles wind so that cross(b - a, c - a) points outwards,
// which is clockwise on screen in the engine's left-handed view.

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/Mesh.h"

namespace Nuvra::Platform::Desktop {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // three per triangle
};

/// Segments around the round shapes and rings of the sphere, at full detail.
inline constexpr int RoundSegments = 32;
inline constexpr int SphereRings = 16;
/// Segments round the torus's tube, and its radius.
inline constexpr int TorusTubeSegments = 16;
inline constexpr float TorusTube = 0.15f;

/// How finely a round shape is cut: the renderer picks the level from its size on screen,
/// since a far rock cut in 32 costs as much to set up as a near one and shows none of it.
enum class MeshDetail { Fine, Medium, Coarse };
inline constexpr int MeshDetailCount = 3;
struct RoundCuts {
    int segments = RoundSegments;
    int rings = SphereRings;
};
RoundCuts CutsOf(MeshDetail detail);
/// Segments round a torus's tube at those cuts.
int TubeSegmentsOf(const RoundCuts& cuts);

/// The shape's mesh; empty for MeshShape::None. Flat shapes are the same at every detail.
MeshData BuildMesh(MeshShape shape, MeshDetail detail = MeshDetail::Fine);

}  // namespace Nuvra::Platform::Desktop
