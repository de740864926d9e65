#include "platform/backend/desktop/StillScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>

namespace Nuvra::Platform::Desktop {

void PixelRect::Include(const PixelRect& other) {
    if (other.Empty()) return;
    if (Empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    bottom = std::min(bottom, other.bottom);
    right = std::max(right, other.right);
    top = std::max(top, other.top);
}

bool BallOnScreen(const glm::mat4& viewProjection, const glm::vec3& centre, float radius, int width, int height,
                  PixelRect& rect) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 offset((corner & 1) ? radius : -radius, (corner & 2) ? radius : -radius,
                               (corner & 4) ? radius : -radius);
        const glm::vec4 clip = viewProjection * glm::vec4(centre + offset, 1.0f);
        // A corner at or behind the eye has no place on the screen to bound.
        if (!(clip.w > 1e-4f)) return false;
        const float x = clip.x / clip.w, y = clip.y / clip.w;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const auto pixel = [](float ndc, int size, float grow) {
        const float at = std::floor((ndc + 1.0f) * 0.5f * static_cast<float>(size) + grow);
        return static_cast<int>(std::clamp(at, 0.0f, static_cast<float>(size)));
    };
    rect = {pixel(minX, width, -1.0f), pixel(minY, height, -1.0f), pixel(maxX, width, 2.0f),
            pixel(maxY, height, 2.0f)};
    return true;
}

StillVerdict StillScene::Judge(std::uint64_t placement, const RenderQueue& queue, const glm::mat4& viewProjection,
                               int width, int height) {
    const bool alike = placement == last_;
    last_ = placement;
    alike_ = alike ? alike_ + 1 : 0;
    if (!alike) held_ = false;
    // From the third alike frame on, so a scene that changes every other frame never pays for copies.
    if (alike_ < FramesBeforeKeeping) return StillVerdict::Draw;
    if (!held_) return StillVerdict::DrawAndKeep;
    if (!Changed(queue, viewProjection, width, height)) return StillVerdict::Draw;
    long long area = 0;
    for (const PixelRect& mend : Mends()) area += mend.Area();
    return area > static_cast<long long>(MostMended * width * height) ? StillVerdict::Draw : StillVerdict::Show;
}

// Gathers into the mends the pixels of every mesh that differs from the picture; false when
// one cannot be bounded on the screen.
bool StillScene::Changed(const RenderQueue& queue, const glm::mat4& viewProjection, int width, int height) {
    mendCount_ = 0;
    const std::vector<MeshInstance>& now = queue.Instances();
    if (now.size() != kept_.size()) return false;  // the placement says otherwise; never trust a mismatch
    for (const auto* batches : {&queue.OpaqueBatches(), &queue.BlendedBatches()}) {
        for (const MeshBatch& batch : *batches) {
            const float shapeRadius = radii_[static_cast<std::size_t>(batch.shape)];
            for (std::size_t i = batch.first; i < batch.first + batch.count && i < now.size(); ++i) {
                if (std::memcmp(&now[i], &kept_[i], sizeof(MeshInstance)) == 0) continue;
                // Where it is now and where the picture has it: the same place, turned.
                PixelRect both;
                for (const MeshInstance* instance : std::array<const MeshInstance*, 2>{&now[i], &kept_[i]}) {
                    const glm::mat4& model = instance->model;
                    const float reach = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                                  glm::length(glm::vec3(model[2]))});
                    PixelRect rect;
                    if (!BallOnScreen(viewProjection, glm::vec3(model[3]), shapeRadius * reach, width, height, rect)) {
                        return false;
                    }
                    both.Include(rect);
                }
                AddMend(both);
            }
        }
    }
    return true;
}

void StillScene::AddMend(PixelRect rect) {
    if (rect.Empty()) return;
    // Joined squares may meet others: join until the new one stands apart.
    for (std::size_t i = 0; i < mendCount_;) {
        if (!mends_[i].Meets(rect)) {
            ++i;
            continue;
        }
        rect.Include(mends_[i]);
        mends_[i] = mends_[--mendCount_];
        i = 0;
    }
    if (mendCount_ == MostMends) {
        // Full: into the one whose joining grows it least.
        std::size_t best = 0;
        long long least = -1;
        for (std::size_t i = 0; i < mendCount_; ++i) {
            PixelRect joined = mends_[i];
            joined.Include(rect);
            const long long growth = joined.Area() - mends_[i].Area();
            if (least < 0 || growth < least) {
                least = growth;
                best = i;
            }
        }
        rect.Include(mends_[best]);
        mends_[best] = mends_[--mendCount_];
        AddMend(rect);
        return;
    }
    mends_[mendCount_++] = rect;
}

void StillScene::Kept(bool kept, const RenderQueue& queue) {
    held_ = kept;
    if (kept) kept_.assign(queue.Instances().begin(), queue.Instances().end());
}

void StillScene::Forget() {
    alike_ = 0;
    held_ = false;
}

}  // namespace Nuvra::Platform::Desktop
