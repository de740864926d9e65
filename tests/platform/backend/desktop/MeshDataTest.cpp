// The built-in shapes: sizes, unit normals, outward winding, and closed solids.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <tuple>
#include <vector>

#include "platform/backend/desktop/MeshData.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

// Builds the built-in shapes with BuildMesh and checks them against geometry worked out
// separately. CasesAt turns a detail's cuts into a table of expected counts and bounds, and the
// table-driven tests walk it for each entry of AllDetails. FaceNormal gives the side a triangle's
// winding calls outside, which is compared with the vertex normals, with the direction from the
// centre and, for the torus, with its tube. KeyOf lets the closedness test join vertices by
// position instead of by index. The closed and convex flags decide which solid tests apply to a
// shape.
struct ShapeCase {
    MeshShape shape;
    const char* name;
    std::size_t vertices;
    std::size_t triangles;
    bool closed;
    glm::vec3 low;
    glm::vec3 high;
    bool convex = true;  // every face looks away from the centre
};

// Every shape at every detail: the round ones with that detail's cuts.
std::vector<ShapeCase> CasesAt(MeshDetail detail) {
    // The expected counts follow from the cuts. With S = 8 and R = 4 the sphere has 3 rings of 8
    // plus 2 poles, so 26 vertices and 48 triangles; the capsule has one ring more, so 34 and 64.
    // Cylinder and cone rims count more than once, because side and cap need different normals at
    // the same point.
    const RoundCuts cuts = CutsOf(detail);
    const auto S = static_cast<std::size_t>(cuts.segments);
    const auto R = static_cast<std::size_t>(cuts.rings);
    const auto T = static_cast<std::size_t>(TubeSegmentsOf(cuts));
    // The ring lies flat in the XZ plane, so the torus reaches only its tube's radius up and down.
    constexpr float Tube = TorusTube;
    return {
        {MeshShape::Box, "box", 24, 12, true, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {MeshShape::Sphere, "sphere", (R - 1) * S + 2, 2 * S * (R - 1), true, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {MeshShape::Cylinder, "cylinder", 4 * S + 2, 4 * S, true, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {MeshShape::Cone, "cone", 3 * S + 1, 2 * S, true, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {MeshShape::Plane, "plane", 4, 2, false, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
        {MeshShape::Quad, "quad", 4, 2, false, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
        {MeshShape::Torus, "torus", S * T, 2 * S * T, true, {-0.5f, -Tube, -0.5f}, {0.5f, Tube, 0.5f}, false},
        {MeshShape::Capsule, "capsule", R * S + 2, 2 * S * R, true, {-0.25f, -0.5f, -0.25f}, {0.25f, 0.5f, 0.25f}},
    };
}
constexpr MeshDetail AllDetails[] = {MeshDetail::Fine, MeshDetail::Medium, MeshDetail::Coarse};

// Positions of split vertices (a box corner, a cap rim) compare equal after rounding.
using Key = std::tuple<long, long, long>;
// Scales by 1e5 and rounds to whole numbers: 0.5 becomes 50000, and so does 0.5000001. Whole
// numbers also turn -0.0 and 0.0 into one key.
Key KeyOf(const glm::vec3& p) {
    return {std::lround(p.x * 1e5f), std::lround(p.y * 1e5f), std::lround(p.z * 1e5f)};
}

// The result is not normalised: its length is twice the triangle's area and its direction follows
// the order of the three indices. The triangle must be below indices.size() / 3, since nothing
// here checks it.
glm::vec3 FaceNormal(const MeshData& mesh, std::size_t triangle) {
    const glm::vec3 a = mesh.vertices[mesh.indices[3 * triangle]].position;
    const glm::vec3 b = mesh.vertices[mesh.indices[3 * triangle + 1]].position;
    const glm::vec3 c = mesh.vertices[mesh.indices[3 * triangle + 2]].position;
    return glm::cross(b - a, c - a);
}

TEST(MeshDataTest, NoneHasNoGeometry) {
    const MeshData mesh = BuildMesh(MeshShape::None);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty());
}

TEST(MeshDataTest, CountsAndBoundsOfEachShape) {
    for (MeshDetail detail : AllDetails) for (const ShapeCase& c : CasesAt(detail)) {
        SCOPED_TRACE(static_cast<int>(detail));
        const MeshData mesh = BuildMesh(c.shape, detail);
        EXPECT_EQ(mesh.vertices.size(), c.vertices) << c.name;
        EXPECT_EQ(mesh.indices.size(), 3 * c.triangles) << c.name;
        // Starts inside out, so the first vertex sets both bounds and a mesh without vertices
        // fails the checks below.
        glm::vec3 low(1e9f), high(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(low[axis], c.low[axis], 1e-5f) << c.name << " axis " << axis;
            EXPECT_NEAR(high[axis], c.high[axis], 1e-5f) << c.name << " axis " << axis;
        }
        // Stops at the first bad index, because the other tests use these indices to read vertices
        // without a check.
        for (std::uint16_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size()) << c.name;
    }
}

TEST(MeshDataTest, NormalsAreUnitAndTrianglesFaceThemWithArea) {
    for (MeshDetail detail : AllDetails) for (const ShapeCase& c : CasesAt(detail)) {
        SCOPED_TRACE(static_cast<int>(detail));
        const MeshData mesh = BuildMesh(c.shape, detail);
        for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f) << c.name;
        for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
            const glm::vec3 face = FaceNormal(mesh, t);
            // The length is twice the area, so a triangle with two equal corners gives 0. It has
            // to stop here, as a zero normal would fail the three corner checks too.
            ASSERT_GT(glm::length(face), 1e-6f) << c.name << " triangle " << t << " is degenerate";
            // Winding and vertex normals agree, so back-face culling keeps the outside.
            for (int corner = 0; corner < 3; ++corner) {
                const MeshVertex& v = mesh.vertices[mesh.indices[3 * t + static_cast<std::size_t>(corner)]];
                // Only the sign is compared: on round shapes a vertex normal is tilted away from
                // the flat face, so the two need not be parallel.
                EXPECT_GT(glm::dot(face, v.normal), 0.0f) << c.name << " triangle " << t << " corner " << corner;
            }
        }
    }
}

TEST(MeshDataTest, SolidsFaceOutwards) {
    for (MeshDetail detail : AllDetails) for (const ShapeCase& c : CasesAt(detail)) {
        // An open shape has no inside, and the torus's inner faces rightly look towards the
        // centre, so this check would reject them.
        if (!c.closed || !c.convex) continue;
        const MeshData mesh = BuildMesh(c.shape, detail);
        for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
            const glm::vec3 a = mesh.vertices[mesh.indices[3 * t]].position;
            const glm::vec3 b = mesh.vertices[mesh.indices[3 * t + 1]].position;
            const glm::vec3 d = mesh.vertices[mesh.indices[3 * t + 2]].position;
            // Every shape is convex around its centre.
            EXPECT_GT(glm::dot(FaceNormal(mesh, t), (a + b + d) / 3.0f), 0.0f) << c.name << " triangle " << t;
        }
    }
}

TEST(MeshDataTest, SolidsAreClosedWithConsistentWinding) {
    for (MeshDetail detail : AllDetails) for (const ShapeCase& c : CasesAt(detail)) {
        // The rim of a plane or quad is walked in one direction only, which would count as an open
        // edge.
        if (!c.closed) continue;
        const MeshData mesh = BuildMesh(c.shape, detail);
        // Each directed edge once, and its reverse once: no holes, no flipped triangle.
        std::map<std::pair<Key, Key>, int> directed;
        // Keys come from positions because split vertices have different indices at the same
        // place. A box's 12 triangles give 36 directed edges, which must pair up into 18 shared
        // ones.
        for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
            for (int e = 0; e < 3; ++e) {
                const auto from = mesh.indices[3 * t + static_cast<std::size_t>(e)];
                // The remainder closes the loop: the edges run 0 to 1, 1 to 2 and 2 to 0.
                const auto to = mesh.indices[3 * t + static_cast<std::size_t>((e + 1) % 3)];
                ++directed[{KeyOf(mesh.vertices[from].position), KeyOf(mesh.vertices[to].position)}];
            }
        }
        for (const auto& [edge, count] : directed) {
            EXPECT_EQ(count, 1) << c.name << ": an edge is used twice in one direction";
            const auto reverse = directed.find({edge.second, edge.first});
            EXPECT_TRUE(reverse != directed.end()) << c.name << ": an open edge";
        }
    }
}

// The inside of the ring faces the hole: each face looks away from the tube's centre line.
TEST(MeshDataTest, TorusFacesOutOfItsTube) {
    const MeshData mesh = BuildMesh(MeshShape::Torus);
    for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
        glm::vec3 centroid(0.0f);
        for (std::size_t k = 0; k < 3; ++k) centroid += mesh.vertices[mesh.indices[3 * t + k]].position;
        centroid /= 3.0f;
        // Nearest point on the tube's centre line: drop the height, then scale to the ring's
        // radius. That radius is 0.5 - TorusTube, since ring and tube together reach the outer
        // bound of 0.5.
        const glm::vec3 around = glm::normalize(glm::vec3(centroid.x, 0.0f, centroid.z)) * (0.5f - TorusTube);
        EXPECT_GT(glm::dot(FaceNormal(mesh, t), centroid - around), 0.0f) << "triangle " << t;
    }
    // The tube is round: every vertex lies its radius off the centre line.
    for (const MeshVertex& v : mesh.vertices) {
        const glm::vec3 around = glm::normalize(glm::vec3(v.position.x, 0.0f, v.position.z)) * (0.5f - TorusTube);
        EXPECT_NEAR(glm::length(v.position - around), TorusTube, 1e-5f);
    }
}

TEST(MeshDataTest, FlatShapesFaceTheirDocumentedSide) {
    // The loop binds to a member of the returned mesh, which keeps the whole temporary alive until
    // the loop ends. Reaching the vertices through a function call would not extend it.
    for (const MeshVertex& v : BuildMesh(MeshShape::Plane).vertices) EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    // Towards a camera that looks along +Z.
    for (const MeshVertex& v : BuildMesh(MeshShape::Quad).vertices) EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
}

}  // namespace
