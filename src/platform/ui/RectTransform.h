#pragma once
// The rectangle of a UI object: anchors and pivot as fractions of the parent's
// rectangle, the pivot's offset from the anchors, and the size beyond the
// anchors' span. Data only for now; layout reads it.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace Nuvra::Platform {

class RectTransform : public Component {
public:
    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(const glm::vec2& anchor);
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(const glm::vec2& anchor);
    /// Point of the rectangle that the anchored position places, as a fraction of its size.
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(const glm::vec2& pivot);
    /// The pivot's offset from the anchor reference point, in canvas units.
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const glm::vec2& position);
    /// Size added to the span between the anchors; the full size when both anchors meet.
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const glm::vec2& size);

private:
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace Nuvra::Platform
