/*
 * Turns rectangles given as anchors and offsets into placed canvas objects, with images, texts and
 * buttons on them. Inset, Band and Centred only compute an Edges value; MakeArea applies it to a
 * new child, and MakePanel and MakeText each add one component to such a child. A button is a
 * panel with a Button on the same object and a text child on top. Nothing is remembered between
 * calls. WrapWords and Capitals work on plain strings and need no canvas.
 */
#include "platform/backend/simulated/ServiceUi.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Nuvra::Platform::Services::ServiceUi {

// The fourth number is opacity: Scrim lets the game show through at half strength, the others
// cover fully.
const Color Palette::Scrim{0.0f, 0.0f, 0.0f, 0.5f};
const Color Palette::Surface{1.0f, 1.0f, 1.0f, 1.0f};
const Color Palette::OnSurface{0.125f, 0.129f, 0.141f, 1.0f};
const Color Palette::OnSurfaceSoft{0.373f, 0.388f, 0.408f, 1.0f};
const Color Palette::Accent{0.004f, 0.529f, 0.373f, 1.0f};
const Color Palette::AccentSoft{0.902f, 0.957f, 0.918f, 1.0f};
const Color Palette::Divider{0.878f, 0.878f, 0.878f, 1.0f};
const Color Palette::Track{0.91f, 0.918f, 0.929f, 1.0f};

// Offsets grow to the right and up, so the right and top distances are negated to point inward.
Edges Inset(float left, float bottom, float right, float top) {
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {left, bottom}, {-right, -top}};
}

// Both anchors lie on the parent's top edge, so the height does not follow the parent's. Band(64,
// 72) spans y from -136 to -64.
Edges Band(float top, float height, float left, float right) {
    return {{0.0f, 1.0f}, {1.0f, 1.0f}, {left, -top - height}, {-right, -top}};
}

// Both anchors are the parent's centre, so a size of 900 by 400 gives offsets (-450, -200) to
// (450, 200).
Edges Centred(glm::vec2 size, glm::vec2 offset) {
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, offset - size * 0.5f, offset + size * 0.5f};
}

GameObject* MakeCanvas(const std::string& name, int sortOrder) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<Canvas>()->SetSortOrder(sortOrder);
    // No scene load will remove the canvas, so whoever asked for it must destroy it.
    GameObject::DontDestroyOnLoad(root);
    return root;
}

GameObject* MakeArea(const std::string& name, GameObject& parent, const Edges& edges) {
    GameObject* object = GameObject::Create(name, &parent.GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(edges.anchorMin);
    rect->SetAnchorMax(edges.anchorMax);
    rect->SetPivot({0.5f, 0.5f});
    // The size delta is added to the span between the anchors: Inset(12, 0, 12, 0) gives -24, a
    // child 24 narrower than its parent. With the pivot in the middle, the position is the
    // midpoint of the two offsets.
    rect->SetSizeDelta(edges.offsetMax - edges.offsetMin);
    rect->SetAnchoredPosition((edges.offsetMin + edges.offsetMax) * 0.5f);
    return object;
}

Image* MakePanel(const std::string& name, GameObject& parent, const Edges& edges, const Color& color,
                 float cornerRadius) {
    auto* image = MakeArea(name, parent, edges)->AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(cornerRadius);
    return image;
}

Text* MakeText(const std::string& name, GameObject& parent, const Edges& edges, const std::string& content,
               const TextStyle& style) {
    auto* text = MakeArea(name, parent, edges)->AddComponent<Text>();
    text->SetContent(content);
    text->SetFontSize(style.size);
    text->SetFace(style.face);
    text->SetColor(style.color);
    text->SetAlignment(style.horizontal, style.vertical);
    text->SetWrap(style.wrap);
    // Wrapping wins over the ellipsis, which is on by default in TextStyle.
    text->SetEllipsis(style.ellipsis && !style.wrap);
    text->SetRaycastTarget(false);
    return text;
}

namespace {
// Invisible until pressed, then a faint wash of the accent, as a flat button answers a finger.
Button* FlatButton(const std::string& name, GameObject& parent, const Edges& edges, float cornerRadius) {
    Color wash = Palette::Accent;
    wash.w = 0.14f;
    Image* area = MakePanel(name, parent, edges, wash, cornerRadius);
    auto* button = area->GetGameObject().AddComponent<Button>();
    ColorBlock colors;
    // White in every state, so that only the opacity differs and the accent comes from the image.
    colors.normal = {1.0f, 1.0f, 1.0f, 0.0f};
    colors.highlighted = {1.0f, 1.0f, 1.0f, 0.5f};
    colors.pressed = {1.0f, 1.0f, 1.0f, 1.0f};
    colors.disabled = {1.0f, 1.0f, 1.0f, 0.0f};
    button->SetColors(colors);
    return button;
}
}  // namespace

Button* MakeTextButton(const std::string& name, GameObject& parent, const Edges& edges, const std::string& label) {
    Button* button = FlatButton(name, parent, edges, 16.0f);
    TextStyle style;
    style.size = 40;
    style.face = FontFace::Ui;
    style.color = Palette::Accent;
    style.horizontal = HorizontalAlign::Center;
    MakeText("Label", button->GetGameObject(), Inset(12.0f, 0.0f, 12.0f, 0.0f), Capitals(label), style);
    return button;
}

Button* MakeIconButton(const std::string& name, GameObject& parent, const Edges& edges, const std::string& icon) {
    // This is the width only if both anchors share the same x. Half of it as radius makes a square
    // area round.
    const float side = edges.offsetMax.x - edges.offsetMin.x;
    Button* button = FlatButton(name, parent, edges, side * 0.5f);
    TextStyle style;
    style.size = 52;
    style.face = FontFace::Icons;
    style.color = Palette::OnSurface;
    style.horizontal = HorizontalAlign::Center;
    style.ellipsis = false;
    MakeText("Icon", button->GetGameObject(), Inset(0.0f, 0.0f, 0.0f, 0.0f), icon, style);
    return button;
}

namespace {
// Characters, not bytes: UTF-8 continuation bytes do not count.
std::size_t Characters(const std::string& text) {
    std::size_t count = 0;
    // Continuation bytes have 10 as their top bits: "é" is two bytes, C3 and A9, and only the
    // first is counted.
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}
}  // namespace

std::vector<std::string> WrapWords(const std::string& content, std::size_t maxChars) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    // start moves past each word's space, so it ends at size() + 1. Empty content or a trailing
    // space gives one empty word, which is skipped; empty content thus returns no lines.
    while (start <= content.size()) {
        std::size_t end = content.find(' ', start);
        if (end == std::string::npos) end = content.size();
        const std::string word = content.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        // With maxChars 5, "aa bb cccccc" gives "aa bb" and "cccccc". The test for an empty line
        // keeps a too long word from pushing a blank line before it.
        if (!line.empty() && Characters(line) + 1 + Characters(word) > maxChars) {
            lines.push_back(line);
            line.clear();
        }
        line += line.empty() ? word : " " + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string Capitals(const std::string& text) {
    std::string capitals = text;
    for (char& c : capitals) {
        // Going byte by byte does not harm UTF-8, as no byte of a longer character falls between a
        // and z.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return capitals;
}

}  // namespace Nuvra::Platform::Services::ServiceUi
