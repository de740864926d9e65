#include "tools/UiTestScene.h"

#include <string>

#include "foundation/ui/tween/TweenerAnimator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tools/ServiceScreensPreview.h"
#include "scenes/UiBuilder.h"

namespace Nuvra::Games::Rolvex {

using namespace Nuvra::Platform;

namespace {

GameObject* Element(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

Text* Caption(GameObject& on, const std::string& content, int size, HorizontalAlign h, VerticalAlign v) {
    auto* text = on.AddComponent<Text>();
    text->SetContent(content);
    text->SetFontSize(size);
    text->SetAlignment(h, v);
    text->SetRaycastTarget(false);
    return text;
}

// Counts its clicks into its own label.
class ClickCounter : public Behaviour {
public:
    ClickCounter(Button& button, Text& label) : button_(&button), label_(&label) {}

protected:
    void Start() override { Listen<&ClickCounter::OnClick>(button_->OnClick); }

private:
    void OnClick() { label_->SetContent("Clicked " + std::to_string(++clicks_)); }
    Button* button_;
    Text* label_;
    int clicks_ = 0;
};

// A rounded panel with a border and a soft shadow under it.
Image* Panel(GameObject& on, const Color& color) {
    auto* image = on.AddComponent<Image>();
    image->SetColor(color);
    image->SetCornerRadius(36.0f);
    image->SetBorder({1.0f, 1.0f, 1.0f, 0.14f}, 3.0f);
    image->SetShadow({{0.0f, 0.0f, 0.0f, 0.45f}, 28.0f, {0.0f, -12.0f}});
    image->SetRaycastTarget(false);
    return image;
}

Button* MakeButton(Transform& parent, const char* name, glm::vec2 position, const char* caption) {
    GameObject* object = Element(parent, name, {0.5f, 0.5f}, position, {600.0f, 150.0f});
    auto* image = object->AddComponent<Image>();
    // Lit from above: a lighter top shading into a deeper bottom, a thin light rim.
    image->SetColor({0.35f, 0.78f, 1.0f, 1.0f});
    image->SetBottomTint({0.35f, 0.45f, 0.75f, 1.0f});
    image->SetCornerRadius(75.0f);
    image->SetBorder({1.0f, 1.0f, 1.0f, 0.35f}, 4.0f);
    image->SetShadow({{0.02f, 0.05f, 0.2f, 0.5f}, 18.0f, {0.0f, -10.0f}});
    auto* button = object->AddComponent<Button>();
    ColorBlock colors;
    colors.normal = {1.0f, 1.0f, 1.0f, 1.0f};
    colors.highlighted = {0.9f, 0.95f, 1.0f, 1.0f};
    colors.pressed = {0.75f, 0.75f, 0.8f, 1.0f};
    colors.disabled = {0.55f, 0.55f, 0.6f, 0.7f};
    button->SetColors(colors);
    GameObject* label = Element(object->GetTransform(), "Label", {0.5f, 0.5f}, {0.0f, 4.0f}, {600.0f, 150.0f});
    Text* text = Caption(*label, caption, 60, HorizontalAlign::Center, VerticalAlign::Middle);
    text->SetFace(FontFace::Display);
    text->SetOutline({{0.05f, 0.2f, 0.45f, 1.0f}, 5.0f});
    return button;
}

Image* Sprite(Transform& parent, const char* name, const char* sprite, glm::vec2 position, glm::vec2 size) {
    auto* image = Element(parent, name, {0.5f, 0.5f}, position, size)->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

void BuildUiTestScene() {
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<Camera>()->SetClearColor({0.1f, 0.12f, 0.2f, 1.0f});
    GameObject* root = GameObject::Create("UiTest");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    Transform& t = root->GetTransform();

    GameObject* title = Element(t, "Title", {0.5f, 1.0f}, {0.0f, -110.0f}, {1000.0f, 140.0f});
    Text* titleText = Caption(*title, "UI toolkit", 104, HorizontalAlign::Center, VerticalAlign::Middle);
    titleText->SetFace(FontFace::Display);
    titleText->SetColor({1.0f, 0.85f, 0.3f, 1.0f});
    titleText->SetOutline({{0.35f, 0.12f, 0.02f, 1.0f}, 7.0f});
    titleText->SetShadow({{0.0f, 0.0f, 0.0f, 0.5f}, {0.0f, -8.0f}});

    // A score card: outlined display numbers, a row of icons, a gem and a wrapped paragraph.
    GameObject* card = Element(t, "Card", {0.5f, 1.0f}, {0.0f, -475.0f}, {960.0f, 540.0f});
    Panel(*card, {0.2f, 0.24f, 0.4f, 1.0f})->SetBottomTint({0.7f, 0.7f, 0.8f, 1.0f});
    Transform& c = card->GetTransform();
    GameObject* score = Element(c, "Score", {0.5f, 1.0f}, {60.0f, -90.0f}, {700.0f, 130.0f});
    Text* scoreText = Caption(*score, "12,480", 120, HorizontalAlign::Center, VerticalAlign::Middle);
    scoreText->SetFace(FontFace::Display);
    scoreText->SetOutline({{0.04f, 0.08f, 0.2f, 1.0f}, 6.0f});
    scoreText->SetShadow({{0.0f, 0.0f, 0.0f, 0.45f}, {0.0f, -7.0f}});
    Sprite(c, "Gem", "gem", {-330.0f, 190.0f}, {150.0f, 150.0f});
    GameObject* icons = Element(c, "Icons", {0.5f, 1.0f}, {0.0f, -215.0f}, {880.0f, 90.0f});
    // Trophy, gear, play, diamond, star and cart, from the icon font.
    Text* iconText = Caption(*icons, "\uF091   \uF013   \uF04B   \uF219   \uF005   \uF07A", 64, HorizontalAlign::Center,
                             VerticalAlign::Middle);
    iconText->SetFace(FontFace::Icons);
    iconText->SetColor({0.55f, 0.9f, 1.0f, 1.0f});
    iconText->SetShadow({{0.0f, 0.0f, 0.0f, 0.5f}, {0.0f, -4.0f}});
    GameObject* paragraph = Element(c, "Paragraph", {0.5f, 0.0f}, {0.0f, 140.0f}, {860.0f, 220.0f});
    Text* paragraphText = Caption(*paragraph,
                                  "Roll along the lanes, collect gems and dodge the blocks. Every run unlocks "
                                  "something new.\nTap to start!",
                                  40, HorizontalAlign::Center, VerticalAlign::Middle);
    paragraphText->SetWrap(true);
    paragraphText->SetLineSpacing(1.15f);
    paragraphText->SetColor({0.88f, 0.92f, 1.0f, 1.0f});

    Button* counted = MakeButton(t, "Counted", {0.0f, 80.0f}, "Click me");
    GameObject* count = Element(t, "Count", {0.5f, 0.5f}, {0.0f, -60.0f}, {800.0f, 90.0f});
    Text* countText = Caption(*count, "Clicked 0", 52, HorizontalAlign::Center, VerticalAlign::Middle);
    countText->SetShadow({{0.0f, 0.0f, 0.0f, 0.6f}, {0.0f, -3.0f}});
    count->AddComponent<ClickCounter>(*counted, *countText);
    MakeButton(t, "Disabled", {0.0f, -210.0f}, "Disabled")->SetInteractable(false);

    // Texts in the corners of one box show the alignments; sound icons either side of it.
    GameObject* box = Element(t, "Alignments", {0.5f, 0.5f}, {0.0f, -470.0f}, {700.0f, 300.0f});
    Panel(*box, {1.0f, 1.0f, 1.0f, 0.1f});
    const struct {
        const char* label;
        HorizontalAlign h;
        VerticalAlign v;
    } corners[] = {{"top left", HorizontalAlign::Left, VerticalAlign::Top},
                   {"centre", HorizontalAlign::Center, VerticalAlign::Middle},
                   {"bottom right", HorizontalAlign::Right, VerticalAlign::Bottom}};
    for (const auto& corner : corners) {
        GameObject* text = Element(box->GetTransform(), corner.label, {0.5f, 0.5f}, {0.0f, 0.0f}, {650.0f, 260.0f});
        Caption(*text, corner.label, 44, corner.h, corner.v);
    }
    Sprite(t, "SoundOn", "sound-on", {-450.0f, -470.0f}, {110.0f, 110.0f});
    Sprite(t, "SoundOff", "sound-off", {450.0f, -470.0f}, {110.0f, 110.0f});

    // Nested groups: the inner square shows at half of half transparency.
    GameObject* outer = Element(t, "OuterGroup", {0.5f, 0.0f}, {0.0f, 160.0f}, {700.0f, 200.0f});
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Panel(*outer, {0.95f, 0.55f, 0.2f, 1.0f});
    GameObject* inner = Element(outer->GetTransform(), "InnerGroup", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 130.0f});
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Panel(*inner, {1.0f, 1.0f, 1.0f, 1.0f})->SetCornerRadius(20.0f);
}

// The screen as the game shows it once opened; a neutral grey so no colour of the layout hides.
void BuildScreenView(const ScreenDef& screen, const ScreenDefs& screens) {
    GameObject::Create("Camera")->AddComponent<Camera>()->SetClearColor({0.42f, 0.45f, 0.5f, 1.0f});
    GameObject* canvas = UiBuilder::CreateScreensCanvas(screens);
    GameObject* root = UiBuilder::BuildScreen(screen, canvas->GetTransform());
    root->SetActive(true);
    if (auto* animator = root->GetComponent<Nuvra::UI::TweenerAnimator>()) {
        animator->Play(Nuvra::UI::TweenerTags::PANEL_OPEN);
    }
}

}  // namespace

void RegisterUiTestScene(const ScreenDefs* screens, std::string screen,
                         const Nuvra::Platform::Services::GameServiceCatalogue* catalogue) {
    SceneManager::RegisterScene(UiTestSceneName, [screens, screen = std::move(screen), catalogue](Scene&) {
        static const Nuvra::Platform::Services::GameServiceCatalogue none;
        if (BuildServiceScreenPreview(screen, catalogue != nullptr ? *catalogue : none)) return;
        const ScreenDef* def = screens != nullptr ? screens->Find(screen) : nullptr;
        if (def != nullptr) {
            BuildScreenView(*def, *screens);
        } else {
            BuildUiTestScene();
        }
    });
}

}  // namespace Nuvra::Games::Rolvex
