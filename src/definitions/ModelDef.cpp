/*
 * Converts mesh shapes to the names used in JSON and back through one shared table, so the two
 * directions agree as long as each shape has a single row.
 */
#include "definitions/ModelDef.h"

namespace Nuvra::Games::Rolvex {
namespace {

struct ShapeName {
    MeshShape Shape;
    const char* Name;
};

constexpr ShapeName kShapeNames[] = {
    {MeshShape::None, "none"},         {MeshShape::Box, "box"},   {MeshShape::Sphere, "sphere"},
    {MeshShape::Cylinder, "cylinder"}, {MeshShape::Cone, "cone"}, {MeshShape::Plane, "plane"},
    {MeshShape::Quad, "quad"},         {MeshShape::Torus, "torus"}, {MeshShape::Capsule, "capsule"},
};

}  // namespace

const char* MeshShapeName(MeshShape shape) {
    for (const ShapeName& entry : kShapeNames) {
        if (entry.Shape == shape) return entry.Name;
    }
    return "none";
}

bool ParseMeshShape(const std::string& name, MeshShape& shape) {
    for (const ShapeName& entry : kShapeNames) {
        if (name == entry.Name) {
            shape = entry.Shape;
            return true;
        }
    }
    // `shape` keeps its earlier value here, so a caller must test the result before using it.
    return false;
}

}  // namespace Nuvra::Games::Rolvex
