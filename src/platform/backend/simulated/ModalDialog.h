#pragma once
// The two-choice dialog of a desktop build, drawn as a phone's system dialog:
// over a dimmed game, a card of fixed width in the middle of the screen with
// the application's name as its title, the message, and two flat buttons at
// its bottom right, the refusing one left of the accepting one. Answered by a
// click on one of them, Enter (accept) or Escape (refuse); taps beside the
// card do nothing. The answer comes on the main thread in the frame after it
// is given. The close label belongs to a one-button dialog, so it is kept but
// not shown.
//
// One at a time. A ShowSelectDialog while one is showing replaces it: the one
// showing is answered false, as if closed. The back key goes to the dialog, as
// on a phone: in a frame where Escape went down while a dialog or a service
// screen was showing (or it closed one), a ShowSelectDialog made in that frame,
// which is the game reacting to the same press, is answered false and shows
// nothing. So the game that asks again at every back-key press cannot trap the
// player, and the back key that closes a leaderboard does not ask to quit.
//
// Objects (for tests and the renderer): "NativeDialog" (canvas) with
// "Backdrop", and "Panel" holding "Title", "Message", "Cancel" and "Decide",
// each button with a "Label" text.

#include <functional>
#include <string>

#include "platform/backend/simulated/DeferredCalls.h"
#include "platform/core/Object.h"
#include "platform/services/NativeDialog.h"
#include "platform/services/OutsideWorld.h"

namespace Nuvra::Platform {
class GameObject;
}

namespace Nuvra::Platform::Services {

class ModalDialog final : public NativeDialog, public Stoppable {
public:
    explicit ModalDialog(DeferredCalls::Clock clock = {});
    ~ModalDialog() override;

    void SetLabels(std::string decide, std::string cancel, std::string close) override;
    void ShowSelectDialog(std::string message, std::function<void(bool accepted)> done) override;
    bool IsShowing() const override;
    /// Closes the dialog without an answer and drops answers not yet delivered.
    void Stop() override;

    /// The canvas object while showing, else null.
    GameObject* Root() const;
    /// Answers the dialog showing (what its buttons and keys call).
    void Answer(bool accepted);
    /// The card's width in canvas units, whatever the screen's.
    static constexpr float Width = 900.0f;

private:
    void Hide();

    std::string decide_ = "Yes";
    std::string cancel_ = "No";
    std::string close_ = "Close";
    WeakRef<GameObject> root_;
    std::function<void(bool)> done_;
    DeferredCalls later_;
};

}  // namespace Nuvra::Platform::Services
