#pragma once
// Visual recipes the designers write in game.json: materials by property name, and
// model templates the engine builds into object trees when a template is instantiated.

#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/math/Color.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Color;

struct MaterialDef {
    std::string Name;
    /// Colour properties such as "_TopColor".
    std::map<std::string, Color> Colors;
    /// Number properties such as "_Exposure".
    std::map<std::string, float> Floats;
};

enum class MeshShape { None, Box, Sphere, Cylinder, Cone, Plane, Quad, Torus, Capsule };

/// "none", "box", "sphere", "cylinder", "cone", "plane", "quad", "torus" or "capsule".
const char* MeshShapeName(MeshShape shape);
/// False when `name` is not one of the names above.
bool ParseMeshShape(const std::string& name, MeshShape& shape);

struct ModelDef {
    /// Name of the object built from this node.
    std::string Name;
    /// None gives an empty carrier object.
    MeshShape Mesh = MeshShape::None;
    Nuvra::Platform::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    /// How the surface takes the light, each 0..1: a white highlight, metal (a highlight
    /// of its own colour), and a glow that shading leaves alone.
    float Glossiness = 0.0f;
    float Metallic = 0.0f;
    float Emission = 0.0f;
    /// Local position, relative to the parent.
    glm::vec3 Position{0.0f};
    /// Local Euler angles in degrees.
    glm::vec3 Rotation{0.0f};
    glm::vec3 Scale{1.0f};
    std::vector<ModelDef> Children;
};

}  // namespace Nuvra::Games::Rolvex
