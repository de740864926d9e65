#include "platform/backend/desktop/MeshData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

namespace Nuvra::Platform::Desktop {
namespace {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Half = 0.5f;

// Normalises the normal, so callers may pass one of any length but zero. The returned index is 16
// bits wide: the largest shape here, the sphere, has 2 + 15 * 32 = 482 vertices, and a mesh must
// stay within 65536 for its indices not to wrap.
std::uint16_t Add(MeshData& mesh, const glm::vec3& position, const glm::vec3& normal) {
    mesh.vertices.push_back({position, glm::normalize(normal)});
    return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
}

void Triangle(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A square of side 1 around `centre`; cross(u, v) is its normal.
void Square(MeshData& mesh, const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v) {
    // With u and v at right angles and of length 1, both triangles below have u x v as their
    // outward direction; exchanging u and v flips the square.
    const glm::vec3 normal = glm::cross(u, v);
    const std::uint16_t a = Add(mesh, centre + Half * (-u - v), normal);
    const std::uint16_t b = Add(mesh, centre + Half * (u - v), normal);
    const std::uint16_t c = Add(mesh, centre + Half * (u + v), normal);
    const std::uint16_t d = Add(mesh, centre + Half * (-u + v), normal);
    Triangle(mesh, a, b, c);
    Triangle(mesh, a, c, d);
}

// Cosine and sine around the circle, taken by index so the last segment
// closes on exactly the first position.
struct Circle {
    int segments = RoundSegments;
    std::array<float, RoundSegments> cos{};
    std::array<float, RoundSegments> sin{};
    explicit Circle(int count) : segments(count) {
        for (int s = 0; s < segments; ++s) {
            const float angle = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
            cos[static_cast<std::size_t>(s)] = std::cos(angle);
            sin[static_cast<std::size_t>(s)] = std::sin(angle);
        }
    }
    glm::vec3 Rim(int s, float y) const {
        const auto i = static_cast<std::size_t>(s % segments);
        return {Half * cos[i], y, Half * sin[i]};
    }
    glm::vec3 Radial(int s) const {
        const auto i = static_cast<std::size_t>(s % segments);
        return {cos[i], 0.0f, sin[i]};
    }
    std::uint16_t Wrap(std::uint16_t first, int s) const { return static_cast<std::uint16_t>(first + s % segments); }
};

// A flat disc of rim vertices at height y facing up (+Y) or down.
void Cap(MeshData& mesh, const Circle& circle, float y, bool up) {
    const glm::vec3 normal{0.0f, up ? 1.0f : -1.0f, 0.0f};
    const std::uint16_t centre = Add(mesh, {0.0f, y, 0.0f}, normal);
    const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int s = 0; s < circle.segments; ++s) Add(mesh, circle.Rim(s, y), normal);
    for (int s = 0; s < circle.segments; ++s) {
        if (up) {
            Triangle(mesh, centre, circle.Wrap(first, s + 1), circle.Wrap(first, s));
        } else {
            Triangle(mesh, centre, circle.Wrap(first, s), circle.Wrap(first, s + 1));
        }
    }
}

MeshData Box() {
    MeshData mesh;
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // Four separate vertices per face, 24 in all, so no normal is shared across an edge. Each pair
    // of axes is ordered so that its cross product is the face's outward direction, such as y x z
    // = x here.
    Square(mesh, Half * x, y, z);
    Square(mesh, -Half * x, z, y);
    Square(mesh, Half * y, z, x);
    Square(mesh, -Half * y, x, z);
    Square(mesh, Half * z, x, y);
    Square(mesh, -Half * z, y, x);
    return mesh;
}

MeshData Cylinder(const RoundCuts& cuts) {
    MeshData mesh;
    const Circle circle(cuts.segments);
    const auto upper = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int s = 0; s < circle.segments; ++s) Add(mesh, circle.Rim(s, Half), circle.Radial(s));
    const auto lower = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int s = 0; s < circle.segments; ++s) Add(mesh, circle.Rim(s, -Half), circle.Radial(s));
    for (int s = 0; s < circle.segments; ++s) {
        const std::uint16_t a = circle.Wrap(upper, s), b = circle.Wrap(upper, s + 1);
        const std::uint16_t c = circle.Wrap(lower, s + 1), d = circle.Wrap(lower, s);
        Triangle(mesh, a, b, d);
        Triangle(mesh, b, c, d);
    }
    Cap(mesh, circle, Half, true);
    Cap(mesh, circle, -Half, false);
    return mesh;
}

MeshData Cone(const RoundCuts& cuts) {
    MeshData mesh;
    const Circle circle(cuts.segments);
    // The side leans by radius over height; its normal tilts up by the same ratio.
    constexpr float height = 1.0f;
    auto sideNormal = [&](const glm::vec3& radial) { return radial * height + glm::vec3(0.0f, Half, 0.0f); };
    const auto rim = static_cast<std::uint16_t>(mesh.vertices.size());
    for (int s = 0; s < circle.segments; ++s) Add(mesh, circle.Rim(s, -Half), sideNormal(circle.Radial(s)));
    for (int s = 0; s < circle.segments; ++s) {
        // One apex vertex per segment, facing the middle of it, so the tip shades smoothly.
        const glm::vec3 middle = glm::normalize(circle.Radial(s) + circle.Radial(s + 1));
        const std::uint16_t apex = Add(mesh, {0.0f, Half, 0.0f}, sideNormal(middle));
        Triangle(mesh, apex, circle.Wrap(rim, s + 1), circle.Wrap(rim, s));
    }
    Cap(mesh, circle, -Half, false);
    return mesh;
}

// A ring of RoundSegments vertices round the Y axis per entry, from the top pole to the
// bottom one: a point on a unit sphere at `polar` radians from +Y, scaled by `radius` and
// raised by `lift`. Consecutive rings are joined; so are the poles to the first and last.
struct Ring {
    float polar;
    float lift;
};

MeshData RoundSolid(const Ring* rings, int count, float radius, int segments) {
    MeshData mesh;
    const Circle circle(segments);
    const float top = rings[0].lift + radius, bottom = rings[count - 1].lift - radius;
    const std::uint16_t north = Add(mesh, {0.0f, top, 0.0f}, {0.0f, 1.0f, 0.0f});
    for (int r = 0; r < count; ++r) {
        const float ringRadius = std::sin(rings[r].polar);
        const float height = std::cos(rings[r].polar);
        for (int s = 0; s < circle.segments; ++s) {
            const glm::vec3 direction = circle.Radial(s) * ringRadius + glm::vec3(0.0f, height, 0.0f);
            Add(mesh, radius * glm::normalize(direction) + glm::vec3(0.0f, rings[r].lift, 0.0f), direction);
        }
    }
    const std::uint16_t south = Add(mesh, {0.0f, bottom, 0.0f}, {0.0f, -1.0f, 0.0f});
    auto ring = [&](int r) { return static_cast<std::uint16_t>(1 + r * circle.segments); };
    for (int s = 0; s < circle.segments; ++s) Triangle(mesh, north, circle.Wrap(ring(0), s + 1), circle.Wrap(ring(0), s));
    for (int r = 0; r + 1 < count; ++r) {
        for (int s = 0; s < circle.segments; ++s) {
            const std::uint16_t a = circle.Wrap(ring(r), s), b = circle.Wrap(ring(r), s + 1);
            const std::uint16_t c = circle.Wrap(ring(r + 1), s + 1), d = circle.Wrap(ring(r + 1), s);
            Triangle(mesh, a, b, d);
            Triangle(mesh, b, c, d);
        }
    }
    const std::uint16_t last = ring(count - 1);
    for (int s = 0; s < circle.segments; ++s) Triangle(mesh, circle.Wrap(last, s), circle.Wrap(last, s + 1), south);
    return mesh;
}

MeshData Sphere(const RoundCuts& cuts) {
    // Rings 1 .. rings-1 between the poles.
    const int count = std::min(cuts.rings, SphereRings) - 1;
    Ring cut[SphereRings];
    for (int r = 0; r < count; ++r) cut[r] = {Pi * static_cast<float>(r + 1) / static_cast<float>(count + 1), 0.0f};
    return RoundSolid(cut, count, Half, cuts.segments);
}

MeshData Capsule(const RoundCuts& cuts) {
    // Two half spheres, each with its own copy of the equator so the straight part between
    // them shades as a cylinder.
    constexpr float radius = 0.25f, lift = Half - radius;
    const int count = std::min(cuts.rings, SphereRings) / 2 * 2;
    const int half = count / 2;
    const float rings = static_cast<float>(count);
    Ring cut[SphereRings];
    for (int r = 1; r <= half; ++r) cut[r - 1] = {Pi * static_cast<float>(r) / rings, lift};
    for (int r = half; r < count; ++r) cut[r] = {Pi * static_cast<float>(r) / rings, -lift};
    return RoundSolid(cut, count, radius, cuts.segments);
}

MeshData Torus(const RoundCuts& cuts) {
    MeshData mesh;
    const Circle circle(cuts.segments);
    const int tube = TubeSegmentsOf(cuts);
    constexpr float ring = Half - TorusTube;
    for (int s = 0; s < circle.segments; ++s) {
        const glm::vec3 out = circle.Radial(s);
        for (int t = 0; t < tube; ++t) {
            const float angle = 2.0f * Pi * static_cast<float>(t) / static_cast<float>(tube);
            const glm::vec3 normal = out * std::cos(angle) + glm::vec3(0.0f, std::sin(angle), 0.0f);
            Add(mesh, out * ring + normal * TorusTube, normal);
        }
    }
    auto at = [&](int s, int t) { return static_cast<std::uint16_t>((s % circle.segments) * tube + t % tube); };
    for (int s = 0; s < circle.segments; ++s) {
        for (int t = 0; t < tube; ++t) {
            // Round the tube first, then along the ring: their cross product points out of the tube.
            Triangle(mesh, at(s, t), at(s, t + 1), at(s + 1, t + 1));
            Triangle(mesh, at(s, t), at(s + 1, t + 1), at(s + 1, t));
        }
    }
    return mesh;
}

}  // namespace

int TubeSegmentsOf(const RoundCuts& cuts) {
    // A multiple of four, so the tube's top and bottom are on its rings and its height stays.
    const int scaled = TorusTubeSegments * cuts.segments / RoundSegments;
    return std::max(8, scaled / 4 * 4);
}

RoundCuts CutsOf(MeshDetail detail) {
    switch (detail) {
        case MeshDetail::Fine: return {RoundSegments, SphereRings};
        case MeshDetail::Medium: return {20, 10};
        case MeshDetail::Coarse: return {12, 6};
    }
    return {};
}

MeshData BuildMesh(MeshShape shape, MeshDetail detail) {
    const RoundCuts cuts = CutsOf(detail);
    switch (shape) {
        case MeshShape::None: return {};
        case MeshShape::Box: return Box();
        case MeshShape::Sphere: return Sphere(cuts);
        case MeshShape::Cylinder: return Cylinder(cuts);
        case MeshShape::Cone: return Cone(cuts);
        case MeshShape::Plane: {
            MeshData mesh;
            Square(mesh, glm::vec3(0.0f), {0, 0, 1}, {1, 0, 0});
            return mesh;
        }
        case MeshShape::Quad: {
            MeshData mesh;
            Square(mesh, glm::vec3(0.0f), {0, 1, 0}, {1, 0, 0});
            return mesh;
        }
        case MeshShape::Torus: return Torus(cuts);
        case MeshShape::Capsule: return Capsule(cuts);
    }
    return {};
}

}  // namespace Nuvra::Platform::Desktop
