#pragma once
// The two-choice dialog of a desktop build: the game's own modal over
// everything (a dim backdrop, a panel with the message, the decide and cancel
// buttons and a close button), answered by a click, Enter (accept) or Escape
// (refuse). The answer comes on the main thread in the frame after it is given.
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
// "Backdrop", and "Panel" holding "Message" (its lines "Line 0"..), "Decide",
// "Cancel" and "Close", each button with a "Label" text.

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
