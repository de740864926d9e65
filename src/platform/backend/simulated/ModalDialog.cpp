#include "platform/backend/simulated/ModalDialog.h"

#include <utility>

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

const Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
const Color kPanel{0.96f, 0.96f, 0.98f, 1.0f};
const Color kMessage{0.1f, 0.1f, 0.12f, 1.0f};
const Color kDecide{0.2f, 0.55f, 0.3f, 1.0f};
const Color kCancel{0.7f, 0.25f, 0.25f, 1.0f};
const Color kClose{0.55f, 0.55f, 0.6f, 1.0f};
// What fits the panel's width at the message's size.
constexpr std::size_t kMessageLineChars = 26;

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
    ServiceUi::MakePanel("Backdrop", *root, {0.0f, 0.0f}, {1.0f, 1.0f}, kBackdrop);
    Image* panel = ServiceUi::MakePanel("Panel", *root, {0.05f, 0.35f}, {0.95f, 0.65f}, kPanel);
    GameObject& area = panel->GetGameObject();
    ServiceUi::MakeWrappedText("Message", area, {0.05f, 0.4f}, {0.95f, 0.82f}, message, 50, kMessageLineChars,
                               kMessage);

    struct Choice {
        const char* name;
        const std::string& label;
        glm::vec2 min;
        glm::vec2 max;
        const Color& color;
        bool accepted;
    };
    const Choice choices[] = {
        {"Decide", decide_, {0.06f, 0.08f}, {0.47f, 0.34f}, kDecide, true},
        {"Cancel", cancel_, {0.53f, 0.08f}, {0.94f, 0.34f}, kCancel, false},
        {"Close", close_, {0.7f, 0.84f}, {0.97f, 0.97f}, kClose, false},
    };
    for (const Choice& choice : choices) {
        Button* button = ServiceUi::MakeButton(choice.name, area, choice.min, choice.max, choice.label, choice.color);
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
