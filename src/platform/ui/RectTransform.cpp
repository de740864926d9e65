/*
 * Works out where a UI object lands on screen by climbing from it to a root and laying rectangles
 * out on the way back down. ScreenRect picks the root canvas, NodeOf recurses up to it and applies
 * ChildNode once per level, and ToScreen turns the final node into pixels. Nothing is cached: a
 * setter only stores its value, and the next ScreenRect call computes the whole chain again.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiLayout.h"

namespace Nuvra::Platform {

void RectTransform::SetAnchorMin(const glm::vec2& anchor) { anchorMin_ = anchor; }
void RectTransform::SetAnchorMax(const glm::vec2& anchor) { anchorMax_ = anchor; }
void RectTransform::SetPivot(const glm::vec2& pivot) { pivot_ = pivot; }
void RectTransform::SetAnchoredPosition(const glm::vec2& position) { anchoredPosition_ = position; }
void RectTransform::SetSizeDelta(const glm::vec2& size) { sizeDelta_ = size; }

namespace {

// The recursion runs before ChildNode, so a parent is laid out before its child. The root canvas
// takes its rectangle from CanvasNode alone; its own RectTransform and local scale play no part.
// With a null root the walk ends at the object without a parent, which is laid out inside the
// screen.
UiLayout::Node NodeOf(const GameObject& object, const GameObject* root) {
    if (&object == root) {
        if (const Canvas* canvas = object.GetComponent<Canvas>()) return UiLayout::CanvasNode(*canvas);
    }
    const Transform* parent = object.GetTransform().Parent();
    const UiLayout::Node above = parent ? NodeOf(parent->GetGameObject(), root) : UiLayout::ScreenNode();
    return UiLayout::ChildNode(above, object);
}

}  // namespace

UiRect RectTransform::ScreenRect() const {
    // The topmost canvas is the root; canvases nested in it lay out as plain elements.
    const GameObject* root = nullptr;
    for (const Transform* t = &GetTransform(); t != nullptr; t = t->Parent()) {
        if (t->GetGameObject().GetComponent<Canvas>() != nullptr) root = &t->GetGameObject();
    }
    return UiLayout::ToScreen(NodeOf(GetGameObject(), root));
}

namespace UiLayout {

Node ScreenNode() {
    Node node;
    node.rect = {0.0f, 0.0f, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    return node;
}

Node CanvasNode(const Canvas& canvas) {
    const float scale = canvas.ScaleFactor();
    const glm::vec2 size = canvas.Size();
    Node node;
    node.rect = {0.0f, 0.0f, size.x, size.y};
    node.scale = glm::vec2(scale);
    return node;
}

Node ChildNode(const Node& parent, const GameObject& object) {
    Node node;
    node.offset = parent.offset;
    node.scale = parent.scale;
    glm::vec2 pivot{0.5f};
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        const glm::vec2 parentMin = parent.rect.Min();
        const glm::vec2 parentSize = parent.rect.Size();
        const glm::vec2 lo = parentMin + rt->AnchorMin() * parentSize;
        const glm::vec2 hi = parentMin + rt->AnchorMax() * parentSize;
        pivot = rt->Pivot();
        // With a parent 200 wide from 0, anchors 0 and 1, size delta -20, pivot 0.5 and position
        // 0, the size is 180, the pivot point 100 and the left edge 10.
        const glm::vec2 size = (hi - lo) + rt->SizeDelta();
        const glm::vec2 pivotPoint = lo + (hi - lo) * pivot + rt->AnchoredPosition();
        const glm::vec2 min = pivotPoint - size * pivot;
        node.rect = {min.x, min.y, size.x, size.y};
    } else {
        node.rect = parent.rect;
    }
    const glm::vec3 local = object.GetTransform().LocalScale();
    const glm::vec2 k{local.x, local.y};
    if (k != glm::vec2(1.0f)) {
        // Scaling about the pivot: the rect keeps its local numbers, the mapping changes.
        const glm::vec2 center = node.rect.Min() + node.rect.Size() * pivot;
        // The offset is chosen so that the pivot point stays on the same pixel under the new
        // scale. With parent offset 0 and scale 1, a pivot at 50 and k of 2 give offset -50: local
        // 50 still maps to 50, and local 0 moves to -50.
        node.offset = parent.offset + parent.scale * (center - k * center);
        node.scale = parent.scale * k;
    }
    return node;
}

UiRect ToScreen(const Node& node) {
    const glm::vec2 a = node.offset + node.scale * node.rect.Min();
    const glm::vec2 b = node.offset + node.scale * node.rect.Max();
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace UiLayout
}  // namespace Nuvra::Platform
