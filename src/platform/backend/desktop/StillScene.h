#pragma once
// Whether a frame's scene can be shown from the picture kept of an earlier frame, and which
// pixels must be drawn again over it: a scene whose meshes all stay in their places (the
// stopped run behind the game-over screen, its gems still spinning) is shaded once, and
// only what turned since is shaded again. Bookkeeping only; the renderer draws.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/backend/desktop/RenderQueue.h"
#include "platform/render/Mesh.h"

namespace Nuvra::Platform::Desktop {

/// Drawable pixels from (left, bottom) up to, not including, (right, top).
struct PixelRect {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool Empty() const { return right <= left || top <= bottom; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(right - left) * (top - bottom); }
    /// The smallest rectangle holding both.
    void Include(const PixelRect& other);
    bool Meets(const PixelRect& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
};

/// The pixels of a `width` x `height` drawable that a ball of `radius` about `centre` can
/// cover through `viewProjection`, a pixel wider each way; false when part of it is behind the eye.
bool BallOnScreen(const glm::mat4& viewProjection, const glm::vec3& centre, float radius, int width, int height,
                  PixelRect& rect);

enum class StillVerdict {
    Draw,         // shade it all
    DrawAndKeep,  // shade it all, then keep the picture
    Show,         // show the kept picture, and shade Mends() again over it
};

class StillScene {
public:
    /// Frames alike in a row after which the picture is kept.
    static constexpr int FramesBeforeKeeping = 2;
    /// Past this share of the drawable to shade again, the whole scene is shaded.
    static constexpr double MostMended = 0.4;
    /// Squares shaded apart; past them, the nearest are joined.
    static constexpr std::size_t MostMends = 8;

    /// How far each shape's vertices reach from its origin, by MeshShape.
    void SetShapeRadii(const std::array<float, MeshShapeCount>& radii) { radii_ = radii; }

    /// Judges the frame just collected. `placement` fingerprints all of it but how each mesh is
    /// turned, scaled within its size and coloured: what may change without leaving its place.
    StillVerdict Judge(std::uint64_t placement, const RenderQueue& queue, const glm::mat4& viewProjection, int width,
                       int height);
    /// After DrawAndKeep: whether the picture could be kept.
    void Kept(bool kept, const RenderQueue& queue);
    /// Forgets the picture (a frame that drew no scene, a lost target).
    void Forget();
    bool Holding() const { return held_; }
    /// With Show: the squares to shade again, apart and none empty; none when nothing changed
    /// since the picture.
    std::span<const PixelRect> Mends() const { return {mends_.data(), mendCount_}; }

private:
    bool Changed(const RenderQueue& queue, const glm::mat4& viewProjection, int width, int height);
    /// Adds a square to mend, joined with those it meets.
    void AddMend(PixelRect rect);

    std::array<float, MeshShapeCount> radii_{};
    std::uint64_t last_ = 0;
    int alike_ = 0;
    bool held_ = false;
    std::vector<MeshInstance> kept_;  // the meshes as the picture shows them
    std::array<PixelRect, MostMends> mends_{};
    std::size_t mendCount_ = 0;
};

}  // namespace Nuvra::Platform::Desktop
