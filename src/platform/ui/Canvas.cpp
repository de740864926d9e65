/*
 * Turns a hierarchy of UI objects into a back-to-front draw list and finds the graphic under a
 * screen point. BuildDrawList and Raycast share one recursive walk that hands each graphic its
 * layout node, accumulated group alpha and blocked flag, so hit order follows drawing order.
 * Canvases enter and leave a static list through OnEnable and OnDisable, and ActiveCanvases
 * filters and sorts that list into a second one. Scale and size are worked out from Screen on each
 * call, not cached.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace Nuvra::Platform {
namespace {

// Raw pointers in the order the canvases were enabled; ActiveCanvases relies on that order to
// break ties between equal sort orders.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases = [] {
        std::vector<Canvas*> v;
        v.reserve(8);
        return v;
    }();
    return canvases;
}

// Kept apart from the enabled list so that sorting does not disturb the enable order.
std::vector<Canvas*>& Sorted() {
    static std::vector<Canvas*> canvases = [] {
        std::vector<Canvas*> v;
        v.reserve(8);
        return v;
    }();
    return canvases;
}

// Starts at the parent, so a canvas on the object itself does not count as one above it.
bool HasCanvasAbove(const GameObject& object) {
    for (const Transform* t = object.GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<Canvas>() != nullptr) return true;
    }
    return false;
}

// Visits every enabled graphic of an active subtree in drawing order, with its
// layout node, the product of the group alphas and whether a group blocks ray casts.
template <typename Visit>
void Walk(const GameObject& object, const UiLayout::Node& node, float alpha, bool blocked, Visit& visit) {
    // All groups on the object are folded in before its graphics are visited, so a group affects
    // graphics beside it whatever the component order. Both values are by-value parameters, so
    // they pass down to children but do not leak to siblings.
    const std::size_t count = object.ComponentCount();
    for (std::size_t i = 0; i < count; ++i) {
        const auto* group = dynamic_cast<const CanvasGroup*>(&object.ComponentAt(i));
        if (group == nullptr || !group->Enabled()) continue;
        // The group keeps its alpha as set, so it is clamped here: 1.5 counts as 1, and two nested
        // groups at 0.5 give 0.25.
        alpha *= std::clamp(group->Alpha(), 0.0f, 1.0f);
        blocked = blocked || !group->BlocksRaycasts();
    }
    // An object's own graphics come before its children's, which puts the children on top.
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
        if (graphic != nullptr && graphic->IsActiveAndEnabled()) visit(*graphic, node, alpha, blocked);
    }
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        const GameObject& child = transform.GetChild(i)->GetGameObject();
        // Skipping the child here leaves out its whole subtree.
        if (!child.ActiveInHierarchy()) continue;
        Walk(child, UiLayout::ChildNode(node, child), alpha, blocked, visit);
    }
}

// Each part clamped to 0..1, then the alpha times the groups' alphas.
Color Faded(const Color& color, float alpha) {
    // Clamped before fading: an alpha of 1.5 under a group alpha of 0.5 gives 0.5, not 0.75.
    Color faded = glm::clamp(color, Color(0.0f), Color(1.0f));
    faded.w *= alpha;
    return faded;
}

}  // namespace

Canvas::Canvas() { drawList_.reserve(32); }

// At least one per axis, because ScaleFactor divides by it.
void Canvas::SetReferenceResolution(const glm::vec2& resolution) { reference_ = glm::max(resolution, glm::vec2(1.0f)); }

void Canvas::SetMatchWidthOrHeight(float match) { match_ = std::clamp(match, 0.0f, 1.0f); }

float Canvas::ScaleFactor() const {
    const glm::vec2 ratio =
        glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / reference_;
    switch (mode_) {
        case CanvasScaleMode::Fill:
            return std::max(ratio.x, ratio.y);
        case CanvasScaleMode::MatchWidthOrHeight:
            // Blends the logarithms, so the result is a geometric mean: ratios 1 and 4 with a
            // match of 0.5 give log2 values 0 and 2, blended to 1, hence a scale of 2.
            return std::exp2(std::log2(ratio.x) + (std::log2(ratio.y) - std::log2(ratio.x)) * match_);
        case CanvasScaleMode::Fit:
            break;
    }
    // Fit breaks out of the switch to here. A 2160x4800 screen with the default reference has
    // ratios 2 and 2.5, so the scale is 2 and Size() is 1080x2400.
    return std::min(ratio.x, ratio.y);
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / ScaleFactor();
}

const std::vector<UiDrawItem>& Canvas::BuildDrawList() {
    // Cleared before the active check, so a disabled canvas returns an empty list and not its
    // previous one.
    drawList_.clear();
    if (!IsActiveAndEnabled()) return drawList_;
    auto emit = [this](const Graphic& graphic, const UiLayout::Node& node, float alpha, bool /*blocked*/) {
        UiDrawItem item;
        item.color = Faded(graphic.DisplayedColor(), alpha);
        if (item.color.w <= 0.0f) return;
        // A negative scale mirrors an element; the absolute value keeps font size and the other
        // lengths derived from it positive.
        item.unitScale = std::abs(node.scale.y);
        if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
            item.kind = UiDrawKind::Image;
            item.sprite = image->Sprite();
            item.preserveAspect = image->PreserveAspect();
            item.cornerRadius = image->CornerRadius();
            // The tint is multiplied in before the clamp, so only the product is limited to 0..1.
            item.bottomColor = Faded(graphic.DisplayedColor() * image->BottomTint(), alpha);
            item.borderColor = Faded(image->BorderColor(), alpha);
            item.borderWidth = image->BorderWidth();
            item.imageShadow = image->Shadow();
            item.imageShadow.color = Faded(item.imageShadow.color, alpha);
        } else if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
            if (text->Content().empty()) return;
            item.kind = UiDrawKind::Text;
            item.text = text->Content();
            item.fontSize = static_cast<float>(text->FontSize()) * item.unitScale;
            item.horizontal = text->Horizontal();
            item.vertical = text->Vertical();
            item.face = text->Face();
            item.wrap = text->Wrap();
            item.ellipsis = text->Ellipsis();
            item.lineSpacing = text->LineSpacing();
            item.outline = text->Outline();
            item.outline.color = Faded(item.outline.color, alpha);
            item.shadow = text->Shadow();
            item.shadow.color = Faded(item.shadow.color, alpha);
        } else {
            return;  // a kind the list cannot describe
        }
        item.rect = UiLayout::ToScreen(node);
        item.graphic = &graphic;
        drawList_.push_back(item);
    };
    Walk(GetGameObject(), UiLayout::CanvasNode(*this), 1.0f, false, emit);
    return drawList_;
}

// Walks the hierarchy afresh and does not read drawList_, so it needs no earlier BuildDrawList,
// and graphics left out of that list, such as empty texts, can still be hit.
Graphic* Canvas::Raycast(const glm::vec2& screenPoint) const {
    if (!IsActiveAndEnabled()) return nullptr;
    Graphic* hit = nullptr;
    // Later graphics draw on top, so the last match wins.
    auto test = [&](Graphic& graphic, const UiLayout::Node& node, float /*alpha*/, bool blocked) {
        if (!blocked && graphic.RaycastTarget() && UiLayout::ToScreen(node).Contains(screenPoint)) hit = &graphic;
    };
    Walk(GetGameObject(), UiLayout::CanvasNode(*this), 1.0f, false, test);
    return hit;
}

const std::vector<Canvas*>& Canvas::ActiveCanvases() {
    std::vector<Canvas*>& sorted = Sorted();
    sorted.clear();
    for (Canvas* canvas : EnabledCanvases()) {
        // Nested canvases are left out because the walk of the outer one already visits their
        // objects.
        if (canvas->IsActiveAndEnabled() && !HasCanvasAbove(canvas->GetGameObject())) sorted.push_back(canvas);
    }
    // Insertion sort: stable, allocation-free, and there are only a few canvases.
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        // The strict comparison keeps equal orders in place: 2, 1, 1 becomes 1, 2, 1 and then 1,
        // 1, 2, with the two ones still in enable order.
        for (std::size_t j = i; j > 0 && sorted[j - 1]->SortOrder() > sorted[j]->SortOrder(); --j) {
            std::swap(sorted[j - 1], sorted[j]);
        }
    }
    return sorted;
}

void Canvas::OnEnable() { EnabledCanvases().push_back(this); }

void Canvas::OnDisable() {
    std::vector<Canvas*>& canvases = EnabledCanvases();
    // std::remove keeps the remaining canvases in their enable order.
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
    // The items hold views and pointers into components, so they are dropped here; the vector
    // keeps its capacity.
    drawList_.clear();
}

}  // namespace Nuvra::Platform
