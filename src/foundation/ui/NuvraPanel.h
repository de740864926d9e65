#pragma once
// The base of every screen: an object shown and hidden as a whole, with a
// four-state life and opening and closing animations played by the animator
// on its own object (the PANEL_OPEN and PANEL_CLOSE groups).
//
// Contract:
// - At creation the panel hides itself: DeactivatePanel() runs once before any
//   ActivatePanel(), so a screen's deactivation must be safe to run first.
// - Open(): OnOpen, Show() (object active, ActivatePanel()), the running tweens
//   stopped, the opening group started, state Open at once, ActivateControls().
//   The panel counts as Open while its opening animation plays.
// - Close(): OnClose, DeactivateControls(), state Closing, the running tweens
//   jumped to their end, the closing group started. When it has finished, the
//   panel is Closed, the closing group back at its start values, and hidden
//   (DeactivatePanel(), object inactive). Without closing tweens, or on an
//   inactive object, that happens inside Close().
// - Neither checks the state: opening an open panel replays its opening and
//   raises OnOpen again; an Open() during the closing cancels its completion.
// - Handlers attached with AttachWhileShown / AttachWhileOpen end after
//   DeactivatePanel() / DeactivateControls(), and attaching one again replaces
//   it, so each is attached once however often the hooks run.
// - A panel destroyed while its animations play is safe: the pending
//   completion does nothing once the panel is gone.

#include <cstdint>

#include "foundation/ui/Attachments.h"
#include "foundation/ui/tween/Tweener.h"
#include "foundation/ui/tween/TweenerAnimator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/events/Event.h"

namespace Nuvra::UI {

class NuvraPanel : public Nuvra::Platform::Behaviour {
public:
    enum class State : std::int32_t { Closed = 0, Opening = 1, Open = 2, Closing = 3 };

    /// Raised at the start of Open().
    Nuvra::Platform::Event<> OnOpen;
    /// Raised at the start of Close().
    Nuvra::Platform::Event<> OnClose;

    State CurrentState() const { return _currentState; }

    virtual void Open();
    virtual void Close();

    /// Sets the object active, then ActivatePanel().
    void Show();
    /// DeactivatePanel(), then sets the object inactive.
    void Hide();

protected:
    NuvraPanel() = default;

    /// Subscribes what the panel needs while it is shown and refreshes its contents.
    virtual void ActivatePanel() = 0;
    /// Attaches the handlers of its buttons.
    virtual void ActivateControls() = 0;
    /// Detaches them.
    virtual void DeactivateControls() = 0;
    /// Undoes ActivatePanel(); also runs once at creation, before any ActivatePanel().
    virtual void DeactivatePanel() = 0;

    /// Finds the animator and hides the panel. A screen that overrides it calls it first.
    void Awake() override;

    /// Attaches `Method` of this panel to `event` until the panel is next hidden.
    template <auto Method, typename EventType>
    void AttachWhileShown(EventType& event) {
        _shownAttachments.Attach<Method>(event, static_cast<MethodOwner<decltype(Method)>*>(this));
    }
    /// Attaches `Method` of this panel to `event` until the panel next closes.
    template <auto Method, typename EventType>
    void AttachWhileOpen(EventType& event) {
        _openAttachments.Attach<Method>(event, static_cast<MethodOwner<decltype(Method)>*>(this));
    }

    /// The animator of the panel's own object, or null (a panel without animations).
    TweenerAnimator* PanelAnimator() const { return _tweenerAnimator.Get(); }

    /// A finished action that calls `Method` on `panel` while it lives and does nothing after.
    template <auto Method, typename T>
    static TweenerFinishedAction WhileAlive(T* panel) {
        const Nuvra::Platform::WeakRef<T> alive(panel);
        return TweenerFinishedAction::FromCallable([alive] {
            if (T* live = alive.Get()) (live->*Method)();
        });
    }

private:
    template <typename M>
    struct MethodOwnerOf;
    template <typename C, typename R, typename... A>
    struct MethodOwnerOf<R (C::*)(A...)> {
        using Type = C;
    };
    template <typename M>
    using MethodOwner = typename MethodOwnerOf<M>::Type;

    /// The end of the closing group.
    void OnClosingComplete();

    State _currentState = State::Closed;
    Nuvra::Platform::WeakRef<TweenerAnimator> _tweenerAnimator;
    TweenerFinishedAction _closingComplete;  // made once, at creation
    Attachments _shownAttachments;
    Attachments _openAttachments;
};

}  // namespace Nuvra::UI
