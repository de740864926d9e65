#pragma once
// Where the sky's rows of vertices go. The sky's colour is worked out at its vertices and blended
// between them, and the software rasteriser pays for every triangle edge it crosses, so the rows
// are placed only as close as the gradient needs: far apart where it is nearly straight, one
// exactly on the horizon, where it bends.

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Nuvra::Platform::Desktop {

/// The sky material's gradient: towards `top` above the horizon and `bottom` below it; a larger
/// `exponent` narrows the band of horizon colour.
struct SkyLook {
    glm::vec3 top, horizon, bottom;
    float exponent;
    bool operator==(const SkyLook&) const = default;
};

inline constexpr int SkyColumnLimit = 8;
inline constexpr int SkyRowLimit = 48;

/// The sky's colour in direction `corner` (a point of the clip square), as its shader computes it.
glm::vec3 SkyColour(const SkyLook& look, const glm::mat4& clipToWorld, glm::vec2 corner);

/// The grid: `columns` even columns, and `rows` rows whose edges, bottom (-1) to top (1) in clip
/// space, are `edges[0..rows]`. Each cell is drawn as two triangles split along the diagonal from
/// its top left to its bottom right.
struct SkyRows {
    std::array<float, SkyRowLimit + 1> edges{};
    int rows = 0;
    int columns = 0;
};

/// The fewest columns (two, four or eight), then rows, such that what the grid blends stays within
/// `tolerance` (a share of full colour, per channel) of the true gradient at points fifteen pixels
/// apart on a phone. A view the limits cannot follow (a sky tilted far on a wide window) gets the
/// densest even grid.
SkyRows ChooseSkyRows(const SkyLook& look, const glm::mat4& clipToWorld, float tolerance);

/// The densest even grid: what a view gets when no finer choice keeps to the tolerance.
SkyRows EvenSkyRows();

}  // namespace Nuvra::Platform::Desktop
