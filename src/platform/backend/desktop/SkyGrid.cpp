#include "platform/backend/desktop/SkyGrid.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Nuvra::Platform::Desktop {

namespace {

// Points tested up the view, about every fifteen pixels of a phone-sized window, and across each
// cell; the blend strays little further between them.
constexpr int RowSamples = 64;
constexpr int CellSamples = 4;
constexpr int MostPoints = SkyColumnLimit * CellSamples + 1;

float HeightOf(const glm::mat4& clipToWorld, glm::vec2 corner) {
    const glm::vec4 ray = clipToWorld * glm::vec4(corner, 1.0f, 1.0f);
    const glm::vec3 direction = glm::vec3(ray) / ray.w;
    const float length = glm::length(direction);
    return length > 0.0f ? std::clamp(direction.y / length, -1.0f, 1.0f) : 0.0f;
}

// Where the horizon crosses the middle of the view, if it does: there the gradient bends.
bool HorizonOnMiddle(const glm::mat4& m, float& y) {
    // The ray's height is straight in the clip square's y (its w is positive on the far plane).
    const float slope = m[1][1], atZero = m[2][1] + m[3][1];
    if (slope == 0.0f) return false;
    y = -atZero / slope;
    return y > -1.0f && y < 1.0f;
}

float Deviation(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z});
}

// The true colours on a lattice of test points for a grid of `columns`, and whether a row between
// two of its lines blends close enough to them.
class Lattice {
public:
    Lattice(const SkyLook& look, const glm::mat4& clipToWorld, int columns)
        : columns_(columns), points_(columns * CellSamples + 1) {
        for (int i = 0; i <= RowSamples; ++i) ys_[Index(count_++)] = -1.0f + 2.0f * static_cast<float>(i) / RowSamples;
        float horizon = 0.0f;
        if (HorizonOnMiddle(clipToWorld, horizon)) {
            ys_[Index(count_++)] = horizon;
            std::sort(ys_.begin(), ys_.begin() + count_);
            // A horizon on a test line would make a row of no height.
            count_ = static_cast<int>(std::unique(ys_.begin(), ys_.begin() + count_) - ys_.begin());
        }
        for (int i = 0; i < count_; ++i) {
            for (int k = 0; k < points_; ++k) {
                const float x = -1.0f + 2.0f * static_cast<float>(k) / static_cast<float>(points_ - 1);
                colours_[Index(i)][Index(k)] = SkyColour(look, clipToWorld, {x, ys_[Index(i)]});
            }
        }
    }

    int Lines() const { return count_; }
    float Y(int line) const { return ys_[Index(line)]; }

    bool Fits(int from, int to, float tolerance) const {
        const float height = ys_[Index(to)] - ys_[Index(from)];
        for (int i = from; i <= to; ++i) {
            const float v = (ys_[Index(i)] - ys_[Index(from)]) / height;
            for (int k = 0; k < points_; ++k) {
                const int left = std::min(k / CellSamples, columns_ - 1) * CellSamples;
                const float u = static_cast<float>(k - left) / static_cast<float>(CellSamples);
                if (Deviation(Blend(left, left + CellSamples, from, to, u, v), colours_[Index(i)][Index(k)]) >
                    tolerance) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

    // The cell's two triangles, as the rasteriser blends them.
    glm::vec3 Blend(int left, int right, int bottom, int top, float u, float v) const {
        const glm::vec3& bottomLeft = colours_[Index(bottom)][Index(left)];
        const glm::vec3& bottomRight = colours_[Index(bottom)][Index(right)];
        const glm::vec3& topLeft = colours_[Index(top)][Index(left)];
        const glm::vec3& topRight = colours_[Index(top)][Index(right)];
        if (u + v <= 1.0f) return bottomLeft + u * (bottomRight - bottomLeft) + v * (topLeft - bottomLeft);
        return topRight + (1.0f - u) * (topLeft - topRight) + (1.0f - v) * (bottomRight - topRight);
    }

    int columns_, points_;
    std::array<float, RowSamples + 2> ys_{};
    int count_ = 0;
    std::array<std::array<glm::vec3, MostPoints>, RowSamples + 2> colours_{};
};

}  // namespace

glm::vec3 SkyColour(const SkyLook& look, const glm::mat4& clipToWorld, glm::vec2 corner) {
    const float height = HeightOf(clipToWorld, corner);
    const float away = 1.0f - std::pow(1.0f - std::abs(height), look.exponent);
    return glm::mix(look.horizon, height >= 0.0f ? look.top : look.bottom, away);
}

SkyRows ChooseSkyRows(const SkyLook& look, const glm::mat4& clipToWorld, float tolerance) {
    for (int columns = 2; columns <= SkyColumnLimit; columns *= 2) {
        // Most views need two columns: only their points are worked out first.
        const Lattice lattice(look, clipToWorld, columns);
        const int last = lattice.Lines() - 1;
        SkyRows grid;
        grid.columns = columns;
        grid.edges[0] = -1.0f;
        int from = 0;
        while (from < last && grid.rows < SkyRowLimit) {
            // The longest row that fits, found by doubling its length, then halving the step back.
            int to = from + 1, step = 1;
            while (to + step <= last && lattice.Fits(from, to + step, tolerance)) {
                to += step;
                step *= 2;
            }
            for (step /= 2; step > 0; step /= 2) {
                if (to + step <= last && lattice.Fits(from, to + step, tolerance)) to += step;
            }
            // A row between two neighbouring lines that does not fit needs more columns.
            if (to == from + 1 && !lattice.Fits(from, to, tolerance)) break;
            grid.edges[static_cast<std::size_t>(++grid.rows)] = lattice.Y(to);
            from = to;
        }
        if (from == last) return grid;
    }
    return EvenSkyRows();
}

SkyRows EvenSkyRows() {
    SkyRows even;
    even.columns = SkyColumnLimit;
    even.rows = SkyRowLimit;
    for (int r = 0; r <= SkyRowLimit; ++r) {
        even.edges[static_cast<std::size_t>(r)] = -1.0f + 2.0f * static_cast<float>(r) / SkyRowLimit;
    }
    return even;
}

}  // namespace Nuvra::Platform::Desktop
