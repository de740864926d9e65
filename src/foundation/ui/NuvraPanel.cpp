/*
 * Runs a screen's opening and closing: event first, then hooks and object state, then the
 * animator's tween group. Close leaves its last steps to OnClosingComplete, which the animator
 * calls when the closing group ends, or Close itself when there is no animator.
 */
#include "foundation/ui/NuvraPanel.h"

#include "foundation/ui/tween/TweenerAnimator.h"
#include "platform/core/GameObject.h"

namespace Nuvra::UI {

void NuvraPanel::Awake() {
    _tweenerAnimator = GetComponent<TweenerAnimator>();
    // Bound once: the animator may outlive a panel that dies while it closes.
    _closingComplete = WhileAlive<&NuvraPanel::OnClosingComplete>(this);
    _currentState = State::Closed;
    Hide();
}

void NuvraPanel::Show() {
    GetGameObject().SetActive(true);
    ActivatePanel();
}

void NuvraPanel::Hide() {
    DeactivatePanel();
    _shownAttachments.DetachAll();
    GetGameObject().SetActive(false);
}

void NuvraPanel::Open() {
    OnOpen.Raise();
    if (!IsAlive()) return;  // a handler destroyed it
    // Made active before the animation starts, since a Tweener played on an inactive object
    // finishes at once without moving.
    Show();
    _currentState = State::Opening;
    if (TweenerAnimator* animator = _tweenerAnimator.Get()) {
        animator->Stop();
        animator->Play(TweenerTags::PANEL_OPEN);
    }
    _currentState = State::Open;
    ActivateControls();
}

void NuvraPanel::Close() {
    OnClose.Raise();
    if (!IsAlive()) return;
    // Controls first, so no button reacts while the panel closes.
    DeactivateControls();
    _openAttachments.DetachAll();
    _currentState = State::Closing;
    TweenerAnimator* animator = _tweenerAnimator.Get();
    if (animator == nullptr) {
        OnClosingComplete();
        return;
    }
    animator->End();
    animator->Play(TweenerTags::PANEL_CLOSE, _closingComplete);
}

void NuvraPanel::OnClosingComplete() {
    _currentState = State::Closed;
    // Otherwise values moved by the closing tweens would still stand at their end when the panel
    // is next shown.
    if (TweenerAnimator* animator = _tweenerAnimator.Get()) animator->Reset(TweenerTags::PANEL_CLOSE);
    Hide();
}

}  // namespace Nuvra::UI
