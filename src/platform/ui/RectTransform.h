#pragma once
// The rectangle of a UI object: anchors and pivot as fractions of the parent's
// rectangle, the pivot's offset from the anchors, and the size beyond the
// anchors' span. Offsets and sizes are in canvas units (reference pixels).
//
// Screen rectangles have their origin at the bottom left of the screen with y
// pointing up, as in mobile engines; a renderer with y down flips them.

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace Nuvra::Platform {

/// An axis-aligned rectangle: `x`, `y` is its bottom-left corner.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges count as inside.
    bool Contains(const glm::vec2& point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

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

    /// The rectangle on screen, in pixels from the bottom left, computed now from
    /// this object up to its top-level canvas (or the screen at scale 1 when there
    /// is none). The transform's local scale scales about the pivot, children too;
    /// rotation is ignored. Parents without a RectTransform span their parent.
    UiRect ScreenRect() const;

private:
    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace Nuvra::Platform
