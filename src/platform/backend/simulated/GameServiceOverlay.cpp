#include "platform/backend/simulated/GameServiceOverlay.h"

#include "platform/backend/simulated/ServiceUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/events/Delegate.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/Text.h"

namespace Nuvra::Platform::Services {

namespace {

const Color kBackdrop{0.0f, 0.0f, 0.0f, 0.7f};
const Color kPanel{0.12f, 0.14f, 0.2f, 0.96f};
const Color kText{0.92f, 0.94f, 1.0f, 1.0f};
const Color kHighlight{1.0f, 0.82f, 0.3f, 1.0f};
const Color kButton{0.3f, 0.45f, 0.85f, 1.0f};

constexpr float kTitleTop = 0.96f;
constexpr float kTitleBottom = 0.89f;
constexpr float kLinesTop = 0.87f;
constexpr float kLineHeight = 0.04f;

// Hides the screen on the back key. The key of the frame that opened it
// belongs to whoever opened it.
class OverlayKeys final : public Behaviour {
public:
    std::uint64_t shownInFrame = 0;

protected:
    void Update() override {
        if (Time::FrameCount() != shownInFrame && Input::GetKeyDown(KeyCode::Escape)) {
            ServiceUi::TakeBackKey();
            Hide(GetGameObject());
        }
    }

public:
    static void Hide(GameObject& root) {
        root.SetActive(false);
        GameObject::Destroy(&root);
    }
};

}  // namespace

GameServiceOverlay::~GameServiceOverlay() { Close(); }

void GameServiceOverlay::Show(const std::string& title, const std::vector<Line>& lines) {
    Close();
    GameObject* root = ServiceUi::MakeCanvas("GameServiceOverlay", ServiceUi::OverlaySortOrder);
    root->AddComponent<OverlayKeys>()->shownInFrame = Time::FrameCount();
    ServiceUi::RegisterScreen(*root);
    root_ = root;

    // A tap that lands beside the panel closes the screen; the panel catches its own taps.
    Image* backdrop = ServiceUi::MakePanel("Backdrop", *root, {0.0f, 0.0f}, {1.0f, 1.0f}, kBackdrop);
    auto* outside = backdrop->GetGameObject().AddComponent<PointerTrigger>();
    outside->OnPointerClick.Subscribe(Delegate<void(const PointerEventData&)>::FromCallable(
        [root](const PointerEventData&) { OverlayKeys::Hide(*root); }));

    Image* panel = ServiceUi::MakePanel("Panel", *root, {0.06f, 0.06f}, {0.94f, 0.94f}, kPanel);
    GameObject& area = panel->GetGameObject();
    Text* heading = ServiceUi::MakeText("Title", area, {0.05f, kTitleBottom}, {0.95f, kTitleTop}, title, 64);
    heading->SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    heading->SetColor(kText);

    const std::size_t shown = lines.size() > MaxLines ? MaxLines - 1 : lines.size();
    auto addLine = [&](std::size_t index, const std::string& content, bool highlighted) {
        const float top = kLinesTop - kLineHeight * static_cast<float>(index);
        Text* text = ServiceUi::MakeText("Line " + std::to_string(index), area, {0.06f, top - kLineHeight},
                                         {0.94f, top}, content, 36);
        text->SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
        text->SetColor(highlighted ? kHighlight : kText);
    };
    for (std::size_t i = 0; i < shown; ++i) addLine(i, lines[i].Text, lines[i].Highlighted);
    if (shown < lines.size()) addLine(shown, "... and " + std::to_string(lines.size() - shown) + " more", false);

    Button* close = ServiceUi::MakeButton("Close", area, {0.3f, 0.03f}, {0.7f, 0.1f}, "Close", kButton);
    close->OnClick.Subscribe(Delegate<void()>::FromCallable([root] { OverlayKeys::Hide(*root); }));
}

void GameServiceOverlay::Close() {
    if (GameObject* root = Root()) OverlayKeys::Hide(*root);
    root_ = {};
}

bool GameServiceOverlay::IsShowing() const { return Root() != nullptr; }

GameObject* GameServiceOverlay::Root() const {
    GameObject* root = root_.Get();
    return root != nullptr && !root->IsDestroyed() && root->ActiveSelf() ? root : nullptr;
}

}  // namespace Nuvra::Platform::Services
