/*
 * Builds the object trees of service screens from a canvas root downwards, each larger piece made
 * from a smaller one. An area is a child rectangle placed by anchors, a panel or a text is an area
 * with one more component, and a button is a panel with a text inside it.
 */
#include "platform/services/ServiceUi.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Nuvra::Platform::Services::ServiceUi {

GameObject* MakeCanvas(const std::string& name, int sortOrder) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<Canvas>()->SetSortOrder(sortOrder);
    GameObject::DontDestroyOnLoad(root);
    return root;
}

GameObject* MakeArea(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax) {
    GameObject* object = GameObject::Create(name, &parent.GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    // With no size added, the rectangle is exactly the span between its anchors: (0, 0) to (1, 1)
    // fills the parent, (0.25, 0) to (0.75, 1) takes the middle half of its width.
    rect->SetSizeDelta({0.0f, 0.0f});
    return object;
}

Image* MakePanel(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 const Color& color) {
    auto* image = MakeArea(name, parent, anchorMin, anchorMax)->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Text* MakeText(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
               const std::string& content, int fontSize) {
    auto* text = MakeArea(name, parent, anchorMin, anchorMax)->AddComponent<Text>();
    text->SetContent(content);
    text->SetFontSize(fontSize);
    // Text lets pointer hits through, so a press on a button's label reaches the face behind it.
    text->SetRaycastTarget(false);
    return text;
}

Button* MakeButton(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                   const std::string& label, const Color& color) {
    Image* face = MakePanel(name, parent, anchorMin, anchorMax, color);
    auto* button = face->GetGameObject().AddComponent<Button>();
    // The label is a child of the face and spans all of it, so it stays centred whatever size the
    // button's anchors give.
    Text* text = MakeText("Label", face->GetGameObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, label, 48);
    text->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    return button;
}

}  // namespace Nuvra::Platform::Services::ServiceUi
