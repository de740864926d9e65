#pragma once
// The built-in meshes a renderer can draw; a backend builds each once.

namespace Nuvra::Platform {

/// Unit-sized shapes centred on the origin (the plane lies in XZ, the quad in XY).
enum class MeshShape { None, Box, Sphere, Cylinder, Cone, Plane, Quad };

}  // namespace Nuvra::Platform
