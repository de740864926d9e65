#pragma once
// The root of a user interface: it covers the whole screen, maps the reference
// resolution the layout was designed at onto the screen's pixels, lays its
// elements out and turns them into a draw list. A canvas below another canvas
// is an ordinary element of the outer one.
//
// Screen pixels have their origin at the bottom left with y up (a renderer
// with y down flips them); canvas units are reference pixels.

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Nuvra::Platform {

class Graphic;

/// How the reference resolution meets the screen.
enum class CanvasScaleMode : std::uint8_t {
    /// The smaller of the width and height ratios: the whole reference area stays
    /// on screen and the canvas grows along the other axis. The default, so a
    /// layout designed for one phone never loses an edge on another.
    Fit,
    /// The larger ratio: the reference area covers the screen, cropping one axis.
    Fill,
    /// A blend of the two ratios, geometric as in mobile engines: 0 matches the
    /// width, 1 the height, 0.5 sits between.
    MatchWidthOrHeight,
};

enum class UiDrawKind : std::uint8_t { Image, Text };

/// One thing to draw. Items come back to front; each is drawn over the ones before.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    /// Screen pixels, origin bottom left, y up.
    UiRect rect;
    /// Final colour: the graphic's colour times its tint, each part clamped to
    /// 0..1, with alpha times every enabled CanvasGroup alpha above it.
    Color color{1.0f};
    /// Image: the sprite's name; empty draws a filled rectangle.
    /// Views into the component: valid until it changes or is destroyed, so
    /// draw them in the frame they were built.
    std::string_view sprite;
    /// Text: the UTF-8 string, laid out inside `rect` by the alignments.
    std::string_view text;
    /// Text: glyph height in screen pixels (font size times the canvas and local scales).
    float fontSize = 0.0f;
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    /// Screen pixels per canvas unit at the item (canvas and local scales): the
    /// sizes below that are in canvas units become pixels with it.
    float unitScale = 1.0f;
    /// Text: the face, wrapping and line spacing as the Text sets them.
    FontFace face = FontFace::Ui;
    bool wrap = false;
    bool ellipsis = false;
    float lineSpacing = 1.0f;
    /// Text: outline and shadow, their alphas times the group alphas like `color`.
    TextOutline outline;
    TextShadow shadow;
    /// Image: as the Image sets them; `bottomColor` is the final colour at the
    /// bottom edge (`color` is the top's), `borderColor` and `imageShadow` carry
    /// the group alphas too.
    bool preserveAspect = false;
    float cornerRadius = 0.0f;
    Color bottomColor{1.0f};
    Color borderColor{0.0f};
    float borderWidth = 0.0f;
    ImageShadow imageShadow;
    /// Where the item came from (for tests and debugging).
    const Graphic* graphic = nullptr;
};

class Canvas : public Behaviour {
public:
    Canvas();

    /// The screen size the layout was designed at, in canvas units; 1080x1920 by default.
    glm::vec2 ReferenceResolution() const { return reference_; }
    /// Parts below one become one.
    void SetReferenceResolution(const glm::vec2& resolution);
    CanvasScaleMode ScaleMode() const { return mode_; }
    void SetScaleMode(CanvasScaleMode mode) { mode_ = mode; }
    /// For MatchWidthOrHeight: 0 = width, 1 = height (clamped).
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    /// Canvases draw in ascending order (higher on top); ties by enable order.
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    /// Screen pixels per canvas unit, for the current Screen size.
    float ScaleFactor() const;
    /// The screen's size in canvas units.
    glm::vec2 Size() const;

    /// Lays the elements out and rebuilds the draw list, in hierarchy order.
    /// Inactive objects and their children, disabled graphics, empty texts and
    /// fully transparent items are left out. Reuses its storage.
    const std::vector<UiDrawItem>& BuildDrawList();
    /// The list as last built.
    const std::vector<UiDrawItem>& DrawList() const { return drawList_; }

    /// The last drawn graphic under `screenPoint` (pixels, y up) that is a ray
    /// cast target and has no enabled CanvasGroup with BlocksRaycasts off at or
    /// above it in this canvas; null when none. Transparency does not matter.
    Graphic* Raycast(const glm::vec2& screenPoint) const;

    /// Enabled top-level canvases, back to front: by sort order, then by the
    /// order they were enabled. Reused storage; changes when canvases do.
    static const std::vector<Canvas*>& ActiveCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 reference_{1080.0f, 1920.0f};
    CanvasScaleMode mode_ = CanvasScaleMode::Fit;
    float match_ = 0.5f;
    int sortOrder_ = 0;
    std::vector<UiDrawItem> drawList_;
};

}  // namespace Nuvra::Platform
