#pragma once
// The built-in meshes a renderer can draw; a backend builds each once.

namespace Nuvra::Platform {

/// Unit-sized shapes centred on the origin (the plane lies in XZ, the quad in XY; the torus
/// lies in XZ with a tube 0.3 thick, the capsule stands along Y with a radius of 0.25).
enum class MeshShape { None, Box, Sphere, Cylinder, Cone, Plane, Quad, Torus, Capsule };

/// Shapes a renderer can be given, None included.
inline constexpr int MeshShapeCount = static_cast<int>(MeshShape::Capsule) + 1;

}  // namespace Nuvra::Platform
