#include "platform/backend/simulated/ServiceUi.h"

#include <vector>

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
    text->SetRaycastTarget(false);
    return text;
}

namespace {
// Characters, not bytes: UTF-8 continuation bytes do not count.
std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}
}  // namespace

std::vector<std::string> WrapWords(const std::string& content, std::size_t maxChars) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start <= content.size()) {
        std::size_t end = content.find(' ', start);
        if (end == std::string::npos) end = content.size();
        const std::string word = content.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && Characters(line) + 1 + Characters(word) > maxChars) {
            lines.push_back(line);
            line.clear();
        }
        line += line.empty() ? word : " " + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

GameObject* MakeWrappedText(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            const std::string& content, int fontSize, std::size_t maxChars, const Color& color) {
    GameObject* area = MakeArea(name, parent, anchorMin, anchorMax);
    const std::vector<std::string> lines = WrapWords(content, maxChars);
    const float lineHeight = static_cast<float>(fontSize) * 1.3f;
    const float top = lineHeight * static_cast<float>(lines.size()) * 0.5f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Text* text = MakeText("Line " + std::to_string(i), *area, {0.0f, 0.5f}, {1.0f, 0.5f}, lines[i], fontSize);
        auto* rect = text->GetGameObject().GetComponent<RectTransform>();
        rect->SetPivot({0.5f, 1.0f});
        rect->SetAnchoredPosition({0.0f, top - lineHeight * static_cast<float>(i)});
        rect->SetSizeDelta({0.0f, lineHeight});
        text->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
        text->SetColor(color);
    }
    return area;
}

Button* MakeButton(const std::string& name, GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                   const std::string& label, const Color& color) {
    Image* face = MakePanel(name, parent, anchorMin, anchorMax, color);
    auto* button = face->GetGameObject().AddComponent<Button>();
    Text* text = MakeText("Label", face->GetGameObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, label, 48);
    text->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    return button;
}

}  // namespace Nuvra::Platform::Services::ServiceUi
