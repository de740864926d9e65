#include "gameplay/RunPause.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/services/NativeDialog.h"
#include "platform/services/OutsideWorld.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Time;

namespace {
bool DialogShowing() {
    const Nuvra::Platform::Services::NativeDialog* dialog = Nuvra::Platform::Services::OutsideWorld::Dialog();
    return dialog != nullptr && dialog->IsShowing();
}
}  // namespace

void RunPause::Start() { ListenToRunEvents(LifetimeSubscriptions()); }

void RunPause::OnDestroy() {
    // The next scene starts on normal time.
    if (IsHeld()) Time::SetTimeScale(1.0f);
}

int RunPause::CountdownNumber() const { return _countdown > 0.0f ? static_cast<int>(std::ceil(_countdown)) : 0; }

void RunPause::Pause() {
    if (!_inRun || _paused) return;
    // Under a dialog the run is already stopped: the same stop, counted once.
    if (!_dialogOpen) ++_pauses;
    _paused = true;
    _countdown = 0.0f;
    ApplyTimeScale();
    OnPaused.Raise();
}

void RunPause::Resume() {
    if (!_paused) return;
    _paused = false;
    if (!_dialogOpen) StartCountdown();
    ApplyTimeScale();
}

void RunPause::LateUpdate() {
    const bool dialog = DialogShowing();
    if (_inRun && dialog != _dialogOpen) {
        if (dialog && !_paused) {
            ++_pauses;
            _countdown = 0.0f;
        }
        _dialogOpen = dialog;
        if (!dialog && !_paused) StartCountdown();
        ApplyTimeScale();
    }
    _dialogOpen = dialog;
    if (_countdown <= 0.0f || _paused || _dialogOpen) return;
    _countdown -= Time::UnscaledDeltaTime();
    if (_countdown > 0.0f) return;
    _countdown = 0.0f;
    ApplyTimeScale();
    OnResumed.Raise();
}

void RunPause::OnApplicationFocus(bool focused) {
    _focused = focused;
    if (!focused) Pause();
}

void RunPause::OnApplicationPause(bool paused) {
    _inBackground = paused;
    if (paused) Pause();
}

void RunPause::OnStartGame() {
    EnterRun();
}

void RunPause::OnContinueGame() {
    EnterRun();
    // Back from the video: the player gets the count before the drum turns.
    if (!_paused) StartCountdown();
    ApplyTimeScale();
}

void RunPause::OnEndGame() { LeaveRun(); }
void RunPause::OnResetGame() { LeaveRun(); }

void RunPause::EnterRun() {
    _inRun = true;
    _paused = false;
    _countdown = 0.0f;
    // A run begun while the player is away waits for them.
    if (!HasFocus()) Pause();
    ApplyTimeScale();
}

void RunPause::LeaveRun() {
    _inRun = false;
    _paused = false;
    _countdown = 0.0f;
    Time::SetTimeScale(1.0f);
}

void RunPause::StartCountdown() {
    _countdown = _countdownSeconds;
    if (_countdown > 0.0f) return;
    _countdown = 0.0f;
    OnResumed.Raise();
}

void RunPause::ApplyTimeScale() {
    if (_inRun) Time::SetTimeScale(IsHeld() ? 0.0f : 1.0f);
}

}  // namespace Nuvra::Games::Rolvex
