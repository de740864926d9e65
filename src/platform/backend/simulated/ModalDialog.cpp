#include "platform/backend/simulated/ModalDialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/app/Application.h"
#include "platform/backend/simulated/ServiceUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/events/Delegate.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Nuvra::Platform::Services {

namespace {

// Canvas units; 48 px of finger at 540 px wide is 96 of them.
constexpr float kPadding = 64.0f;
constexpr float kTitleHeight = 72.0f;
constexpr float kTitleGap = 28.0f;
constexpr int kMessageSize = 44;
constexpr float kMessageLine = kMessageSize * 1.3f;
constexpr float kMessageGap = 40.0f;
constexpr float kButtonHeight = 120.0f;
constexpr float kButtonGap = 16.0f;
constexpr float kButtonsInset = 24.0f;
// What the message's face and the buttons' face take of their size per character, on
// average and a little over, to size the card before the text is drawn.
constexpr float kMessageCharWidth = 0.62f;
constexpr float kLabelCharWidth = 0.8f;

// The lines the message will take at the card's width, to size the card before it is drawn.
int MessageLines(const std::string& message) {
    const float width = ModalDialog::Width - 2.0f * kPadding;
    const auto perLine = static_cast<std::size_t>(width / (kMessageSize * kMessageCharWidth));
    return std::max<int>(1, static_cast<int>(ServiceUi::WrapWords(message, perLine).size()));
}

float LabelWidth(const std::string& label) {
    return std::max(168.0f, static_cast<float>(label.size()) * 40.0f * kLabelCharWidth + 64.0f);
}

// The dialog's keys, on its canvas object; `owner` is cleared when the dialog
// object goes first.
class DialogKeys final : public Behaviour {
public:
    ModalDialog* owner = nullptr;
    std::uint64_t shownInFrame = 0;

protected:
    void Update() override {
        // The key that opened it belongs to the game.
        if (owner == nullptr || Time::FrameCount() == shownInFrame) return;
        if (Input::GetKeyDown(KeyCode::Return)) {
            owner->Answer(true);
        } else if (Input::GetKeyDown(KeyCode::Escape)) {
            owner->Answer(false);
        }
    }
};

}  // namespace

ModalDialog::ModalDialog(DeferredCalls::Clock clock) : later_(std::move(clock)) {}

ModalDialog::~ModalDialog() { Stop(); }

void ModalDialog::SetLabels(std::string decide, std::string cancel, std::string close) {
    decide_ = std::move(decide);
    cancel_ = std::move(cancel);
    close_ = std::move(close);
}

void ModalDialog::ShowSelectDialog(std::string message, std::function<void(bool accepted)> done) {
    const std::uint64_t frame = Time::FrameCount();
    // The press that reached the game reached the dialog, or a service screen, first.
    if (ServiceUi::BackKeyTaken()) {
        if (IsShowing()) Answer(false);
        later_.After(0.0, [done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    if (IsShowing()) Answer(false);

    GameObject* root = ServiceUi::MakeCanvas("NativeDialog", ServiceUi::DialogSortOrder);
    auto* keys = root->AddComponent<DialogKeys>();
    keys->owner = this;
    keys->shownInFrame = frame;
    ServiceUi::RegisterScreen(*root);
    root_ = root;
    done_ = std::move(done);

    // The backdrop takes taps meant for the game underneath: the question must be answered.
    ServiceUi::MakePanel("Backdrop", *root, ServiceUi::Inset(0.0f, 0.0f, 0.0f, 0.0f), ServiceUi::Palette::Scrim);
    const float messageHeight = kMessageLine * static_cast<float>(MessageLines(message));
    const float height =
        kPadding + kTitleHeight + kTitleGap + messageHeight + kMessageGap + kButtonHeight + kButtonsInset;
    Image* panel = ServiceUi::MakePanel("Panel", *root, ServiceUi::Centred({Width, height}),
                                        ServiceUi::Palette::Surface, 40.0f);
    panel->SetShadow({{0.0f, 0.0f, 0.0f, 0.35f}, 48.0f, {0.0f, -16.0f}});
    GameObject& card = panel->GetGameObject();

    ServiceUi::TextStyle title;
    title.size = 52;
    title.face = FontFace::Ui;
    ServiceUi::MakeText("Title", card, ServiceUi::Band(kPadding, kTitleHeight, kPadding, kPadding),
                        std::string(Application::ProductName()), title);
    ServiceUi::TextStyle body;
    body.size = kMessageSize;
    body.color = ServiceUi::Palette::OnSurfaceSoft;
    body.vertical = VerticalAlign::Top;
    body.wrap = true;
    body.ellipsis = false;
    const float messageTop = kPadding + kTitleHeight + kTitleGap;
    ServiceUi::MakeText("Message", card, ServiceUi::Band(messageTop, messageHeight, kPadding, kPadding), message, body);

    // The usual order: the dismissive answer left of the confirming one, both at the right end.
    struct Choice {
        const char* name;
        const std::string& label;
        bool accepted;
    };
    const Choice choices[] = {{"Decide", decide_, true}, {"Cancel", cancel_, false}};
    float right = kButtonsInset;
    for (const Choice& choice : choices) {
        const float width = LabelWidth(choice.label);
        const ServiceUi::Edges edges{{1.0f, 0.0f}, {1.0f, 0.0f}, {-right - width, kButtonsInset},
                                     {-right, kButtonsInset + kButtonHeight}};
        right += width + kButtonGap;
        Button* button = ServiceUi::MakeTextButton(choice.name, card, edges, choice.label);
        const bool accepted = choice.accepted;
        button->OnClick.Subscribe(Delegate<void()>::FromCallable([keys, accepted] {
            if (keys->owner != nullptr) keys->owner->Answer(accepted);
        }));
    }
}

bool ModalDialog::IsShowing() const { return Root() != nullptr; }

GameObject* ModalDialog::Root() const {
    GameObject* root = root_.Get();
    return root != nullptr && !root->IsDestroyed() && root->ActiveSelf() ? root : nullptr;
}

void ModalDialog::Answer(bool accepted) {
    if (!IsShowing()) return;
    if (!accepted && Input::GetKeyDown(KeyCode::Escape)) ServiceUi::TakeBackKey();
    Hide();
    later_.After(0.0, [done = std::move(done_), accepted] {
        if (done) done(accepted);
    });
    done_ = nullptr;
}

void ModalDialog::Hide() {
    if (GameObject* root = Root()) {
        if (auto* keys = root->GetComponent<DialogKeys>()) keys->owner = nullptr;
        root->SetActive(false);
        GameObject::Destroy(root);
    }
    root_ = {};
}

void ModalDialog::Stop() {
    Hide();
    done_ = nullptr;
    later_.Cancel();
}

}  // namespace Nuvra::Platform::Services
