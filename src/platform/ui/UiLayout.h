#pragma once
// Layout arithmetic shared by the canvas walk and RectTransform::ScreenRect,
// so drawing, hit testing and queries agree to the bit.

#include <glm/vec2.hpp>

#include "platform/ui/RectTransform.h"

namespace Nuvra::Platform {

class GameObject;
class Canvas;

namespace UiLayout {

/// A rectangle in some object's local units and how those units map to
/// screen pixels: screen = offset + scale * local.
struct Node {
    UiRect rect;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
};

/// The whole screen at one pixel per unit: the parent of elements outside any canvas.
Node ScreenNode();
/// The canvas's rectangle in canvas units over the whole screen.
Node CanvasNode(const Canvas& canvas);
/// `object` laid out inside `parent` by its RectTransform (or spanning it when it
/// has none), then scaled about its pivot by its local scale.
Node ChildNode(const Node& parent, const GameObject& object);
/// The node's rectangle in screen pixels (corners sorted if a scale is negative).
UiRect ToScreen(const Node& node);

}  // namespace UiLayout
}  // namespace Nuvra::Platform
