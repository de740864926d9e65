/*
 * Registers a scene that shows either a hand-built sample of the interface toolkit or one real
 * screen from the layout. Which one is decided each time the scene's build function runs, not at
 * registration. The sample is put together from small helpers that create an element, a caption or
 * a button, while the real screen goes through UiBuilder and then has its opening tweens played.
 * Both views create their own camera and canvas.
 */
#include "scenes/UiTestScene.h"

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
#include "scenes/UiBuilder.h"

namespace Nuvra::Games::Rolvex {

using namespace Nuvra::Platform;

namespace {

// Both anchors get the same point, so the element is pinned to one spot of its parent instead of
// stretching between two, and the size is the one given.
GameObject* Element(Transform& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

// Captions are kept out of raycasts so that a label lying over a button does not take the button's
// pointer.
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
    // Keeps plain pointers, so the button and the label must stay alive as long as the counter can
    // hear clicks.
    ClickCounter(Button& button, Text& label) : button_(&button), label_(&label) {}

protected:
    void Start() override { Listen<&ClickCounter::OnClick>(button_->OnClick); }

private:
    // Counts before it writes, so the first click turns the caption's initial "Clicked 0" into
    // "Clicked 1".
    void OnClick() { label_->SetContent("Clicked " + std::to_string(++clicks_)); }
    Button* button_;
    Text* label_;
    int clicks_ = 0;
};

// The label is a centred child of the button's own size, 640 by 160, so centring the text in it
// centres it on the button. The button is returned for callers that listen to it or disable it.
Button* MakeButton(Transform& parent, const char* name, glm::vec2 position, const char* caption) {
    GameObject* object = Element(parent, name, {0.5f, 0.5f}, position, {640.0f, 160.0f});
    object->AddComponent<Image>()->SetColor({0.2f, 0.45f, 0.85f, 1.0f});
    auto* button = object->AddComponent<Button>();
    ColorBlock colors;
    colors.normal = {1.0f, 1.0f, 1.0f, 1.0f};
    colors.highlighted = {0.85f, 0.9f, 1.0f, 1.0f};
    colors.pressed = {0.7f, 0.7f, 0.7f, 1.0f};
    colors.disabled = {0.5f, 0.5f, 0.5f, 0.6f};
    button->SetColors(colors);
    GameObject* label = Element(object->GetTransform(), "Label", {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 160.0f});
    Caption(*label, caption, 64, HorizontalAlign::Center, VerticalAlign::Middle);
    return button;
}

void BuildUiTestScene() {
    GameObject* camera = GameObject::Create("Camera");
    camera->AddComponent<Camera>()->SetClearColor({0.12f, 0.13f, 0.18f, 1.0f});
    GameObject* root = GameObject::Create("UiTest");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    Transform& t = root->GetTransform();

    // The title is offset by -120 from anchor height 1 and the outer group below by +260 from
    // anchor height 0, so each is moved inwards from its own edge.
    GameObject* title = Element(t, "Title", {0.5f, 1.0f}, {0.0f, -120.0f}, {1000.0f, 140.0f});
    Caption(*title, "UI toolkit", 96, HorizontalAlign::Center, VerticalAlign::Middle);

    Button* counted = MakeButton(t, "Counted", {0.0f, 420.0f}, "Click me");
    GameObject* count = Element(t, "Count", {0.5f, 0.5f}, {0.0f, 260.0f}, {800.0f, 100.0f});
    Text* countText = Caption(*count, "Clicked 0", 56, HorizontalAlign::Center, VerticalAlign::Middle);
    // Added after the button and the caption exist, as the counter needs both. It sits on the
    // label's object, not on the button's.
    count->AddComponent<ClickCounter>(*counted, *countText);
    MakeButton(t, "Disabled", {0.0f, 60.0f}, "Disabled")->SetInteractable(false);

    // Texts in the corners of one box show the alignments.
    GameObject* box = Element(t, "Alignments", {0.5f, 0.5f}, {0.0f, -300.0f}, {900.0f, 420.0f});
    box->AddComponent<Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.12f});
    const struct {
        const char* label;
        HorizontalAlign h;
        VerticalAlign v;
    } corners[] = {{"top left", HorizontalAlign::Left, VerticalAlign::Top},
                   {"centre", HorizontalAlign::Center, VerticalAlign::Middle},
                   {"bottom right", HorizontalAlign::Right, VerticalAlign::Bottom}};
    for (const auto& corner : corners) {
        // The three texts share one rectangle and differ only in alignment. At 880 by 400 inside a
        // box of 900 by 420, it leaves a margin of 10 on each side.
        GameObject* text = Element(box->GetTransform(), corner.label, {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 400.0f});
        Caption(*text, corner.label, 48, corner.h, corner.v);
    }

    // Nested groups: the inner square shows at half of half transparency.
    GameObject* outer = Element(t, "OuterGroup", {0.5f, 0.0f}, {0.0f, 260.0f}, {700.0f, 260.0f});
    outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    outer->AddComponent<Image>()->SetColor({0.95f, 0.55f, 0.2f, 1.0f});
    GameObject* inner = Element(outer->GetTransform(), "InnerGroup", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 160.0f});
    // With the outer group's 0.5 this makes 0.25 in all. The image's own colour is fully opaque,
    // so the transparency seen here comes from the groups alone.
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    inner->AddComponent<Image>()->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
}

// The screen as the game shows it once opened; a neutral grey so no colour of the layout hides.
void BuildScreenView(const ScreenDef& screen, const ScreenDefs& screens) {
    GameObject::Create("Camera")->AddComponent<Camera>()->SetClearColor({0.42f, 0.45f, 0.5f, 1.0f});
    GameObject* canvas = UiBuilder::CreateScreensCanvas(screens);
    GameObject* root = UiBuilder::BuildScreen(screen, canvas->GetTransform());
    // The layout may mark its root inactive, and the builder applies that flag, so the screen is
    // switched on here before its opening is played.
    root->SetActive(true);
    if (auto* animator = root->GetComponent<Nuvra::UI::TweenerAnimator>()) {
        animator->Play(Nuvra::UI::TweenerTags::PANEL_OPEN);
    }
}

}  // namespace

// The scene keeps the pointer to the definitions but its own copy of the screen's name, so only
// the definitions have to outlive this call.
void RegisterUiTestScene(const ScreenDefs* screens, std::string screen) {
    SceneManager::RegisterScene(UiTestSceneName, [screens, screen = std::move(screen)](Scene&) {
        // Null definitions, or a name that is not found among them, lead to the toolkit sample
        // instead of an error.
        const ScreenDef* def = screens != nullptr ? screens->Find(screen) : nullptr;
        if (def != nullptr) {
            BuildScreenView(*def, *screens);
        } else {
            BuildUiTestScene();
        }
    });
}

}  // namespace Nuvra::Games::Rolvex
