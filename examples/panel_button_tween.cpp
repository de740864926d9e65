// A window with a panel, a button and a tween: OPEN opens a panel that fades and grows in
// (its opening group of tweens), CLOSE on it fades it out and hides it again. The start
// of a screen of your own: build the objects in a template recipe, so every tween is set
// before it wakes; listen to a button's OnClick from a behaviour; let the animator play
// the panel's PANEL_OPEN and PANEL_CLOSE groups.
//
//   rolvex_example_panel_button_tween                    a window; click OPEN, then CLOSE
//   rolvex_example_panel_button_tween --headless         taps both itself and checks the tweens
//   rolvex_example_panel_button_tween --screenshot FILE  the same in a window, then its last frame as PNG

#include <glm/vec3.hpp>
#include <iostream>
#include <string>
#include <string_view>

#include "foundation/ui/NuvraButton.h"
#include "foundation/ui/NuvraPanel.h"
#include "foundation/ui/tween/TweenerAnimator.h"
#include "foundation/ui/tween/TweenerCanvasGroupAlfa.h"
#include "foundation/ui/tween/TweenerScale.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

using namespace Nuvra::Platform;
using namespace Nuvra::UI;

namespace {

constexpr float OpenSeconds = 0.4f;
constexpr float CloseSeconds = 0.25f;

// The panel's own rules; its looks and animations come from the recipe that builds it.
class HelloPanel final : public NuvraPanel {
public:
    NuvraButton* closeButton = nullptr;

protected:
    void ActivatePanel() override {}
    // Attached while open only: a tap during the closing does nothing.
    void ActivateControls() override { AttachWhileOpen<&HelloPanel::OnCloseClicked>(closeButton->OnClick); }
    void DeactivateControls() override {}
    void DeactivatePanel() override {}

private:
    void OnCloseClicked() { Close(); }
};

// The screen under the panel: its OPEN button opens it.
class Menu final : public Behaviour {
public:
    Menu(NuvraButton& open, HelloPanel& panel) : open_(&open), panel_(&panel) {}

protected:
    void Start() override { Listen<&Menu::OnOpenClicked>(open_->OnClick); }

private:
    void OnOpenClicked() { panel_->Open(); }
    NuvraButton* open_;
    HelloPanel* panel_;
};

GameObject* Element(Transform& parent, const char* name, glm::vec2 position, glm::vec2 size) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
}

void Label(GameObject& on, const char* text, int size) {
    auto* label = on.AddComponent<Text>();
    label->SetContent(text);
    label->SetFontSize(size);
    label->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    label->SetRaycastTarget(false);
}

NuvraButton* MakeButton(Transform& parent, const char* caption, glm::vec2 position) {
    GameObject* object = Element(parent, caption, position, {520.0f, 150.0f});
    auto* image = object->AddComponent<Image>();
    image->SetColor({0.35f, 0.78f, 1.0f, 1.0f});
    image->SetCornerRadius(75.0f);
    object->AddComponent<Button>();  // the tint by state; NuvraButton finds it
    auto* button = object->AddComponent<NuvraButton>();
    Label(*Element(object->GetTransform(), "Label", {0.0f, 0.0f}, {520.0f, 150.0f}), caption, 64);
    return button;
}

template <typename Tween, typename Value>
void AddTween(GameObject& on, TweenerTags tag, float seconds, Value from, Value to) {
    auto* tween = on.AddComponent<Tween>();
    tween->SetTag(tag);
    tween->SetDuration(seconds);
    tween->SetFrom(from);
    tween->SetTo(to);
}

struct Widgets {
    NuvraButton* open = nullptr;
    HelloPanel* panel = nullptr;
};

Widgets BuildScreen() {
    GameObject::Create("Camera")->AddComponent<Camera>()->SetClearColor({0.1f, 0.12f, 0.2f, 1.0f});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();  // laid out at 1080x1920 and fitted to the window
    Widgets screen;
    screen.open = MakeButton(canvas->GetTransform(), "OPEN", {0.0f, -600.0f});

    const Template panel("Panel", [&screen](GameObject& root) {
        auto* rect = root.AddComponent<RectTransform>();
        rect->SetSizeDelta({820.0f, 620.0f});
        auto* image = root.AddComponent<Image>();  // catches taps, so OPEN under it takes none
        image->SetColor({0.2f, 0.24f, 0.4f, 1.0f});
        image->SetCornerRadius(48.0f);
        root.AddComponent<CanvasGroup>();
        root.AddComponent<TweenerAnimator>();  // before the tweens and the panel, as in every screen
        AddTween<TweenerCanvasGroupAlfa>(root, TweenerTags::PANEL_OPEN, OpenSeconds, 0.0f, 1.0f);
        AddTween<TweenerScale>(root, TweenerTags::PANEL_OPEN, OpenSeconds, glm::vec3(0.8f), glm::vec3(1.0f));
        AddTween<TweenerCanvasGroupAlfa>(root, TweenerTags::PANEL_CLOSE, CloseSeconds, 1.0f, 0.0f);
        Label(*Element(root.GetTransform(), "Title", {0.0f, 140.0f}, {760.0f, 120.0f}), "Hello, panel", 80);
        screen.panel = root.AddComponent<HelloPanel>();
        screen.panel->closeButton = MakeButton(root.GetTransform(), "CLOSE", {0.0f, -150.0f});
    });
    panel.Instantiate(&canvas->GetTransform());
    canvas->AddComponent<Menu>(*screen.open, *screen.panel);
    return screen;
}

// A finger's press and release on the button's centre, delivered at the next frame's pointer phase.
void Tap(const NuvraButton& button) {
    const glm::vec2 centre = button.GetComponent<RectTransform>()->ScreenRect().Center();
    const float y = static_cast<float>(Screen::Height()) - centre.y;  // window pixels, y down
    EventSystem::QueuePointer({PointerKind::Press, centre.x, y, 1}, 1);
    EventSystem::QueuePointer({PointerKind::Release, centre.x, y, 1}, 1);
}

void Frames(Engine& engine, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Step();
}

// Opens and closes the panel through its buttons; false, saying why, when a tween did not get there.
bool TapThrough(Engine& engine, const Widgets& screen) {
    const auto* group = screen.panel->GetComponent<CanvasGroup>();
    const Transform& transform = screen.panel->GetTransform();
    bool ok = true;
    auto expect = [&ok](bool condition, std::string_view what) {
        if (!condition) std::cerr << "panel_button_tween: " << what << '\n';
        ok = ok && condition;
    };
    engine.Step();  // the first frame: Start runs and the menu listens to OPEN
    Tap(*screen.open);
    Frames(engine, OpenSeconds / 2.0f);
    expect(group->Alpha() > 0.0f && group->Alpha() < 1.0f, "half way through the opening, the panel is half faded in");
    Frames(engine, OpenSeconds);
    expect(screen.panel->CurrentState() == NuvraPanel::State::Open, "the panel is open");
    expect(group->Alpha() == 1.0f, "the fade ended on its end value, 1");
    expect(transform.LocalScale() == glm::vec3(1.0f), "the growth ended on its end value, a scale of 1");

    Tap(*screen.panel->closeButton);
    Frames(engine, CloseSeconds + 0.1f);
    expect(screen.panel->CurrentState() == NuvraPanel::State::Closed, "CLOSE closed the panel");
    expect(!screen.panel->GetGameObject().ActiveSelf(), "the closed panel is hidden");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "--headless" && argc == 2) {
        HeadlessBackend backend;
        Engine engine(backend);
        const Widgets screen = BuildScreen();
        const bool ok = TapThrough(engine, screen);
        engine.Shutdown();
        std::cout << (ok ? "the panel opened and closed, every tween at its end value\n" : "");
        return ok ? 0 : 1;
    }
    Desktop::DesktopConfig config;
    config.title = "Panel, button and tween";
    config.assetsFolder = ROLVEX_SOURCE_ASSETS;  // the interface's faces; a game of its own passes its own folder
    const bool scripted = mode == "--screenshot" && argc == 3;
    if (scripted) {
        config.screenshotFile = argv[2];
        config.fixedStep = 1.0 / 60.0;
    } else if (argc > 1) {
        std::cerr << "usage: " << argv[0] << " [--headless | --screenshot FILE]\n";
        return 2;
    }
    Desktop::DesktopBackend backend(config);
    Engine engine(backend);
    if (!backend.Init(engine)) return 1;
    const Widgets screen = BuildScreen();
    bool ok = true;
    if (scripted) {
        ok = TapThrough(engine, screen);
        Tap(*screen.open);  // and open it again for the picture
        Frames(engine, OpenSeconds + 0.1f);
    } else {
        engine.Run(0);  // until the window closes
    }
    engine.Shutdown();
    return backend.Shutdown() && ok ? 0 : 1;
}
