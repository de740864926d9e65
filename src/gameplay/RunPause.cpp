#include "gameplay/RunPause.h"

#include <algorithm>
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
    const bool changed = dialog != _dialogOpen;
    _dialogOpen = dialog;
    if (_inRun && changed && !_paused) {
        // A dialog stops a running or counting run; its closing counts it in again.
        if (dialog) {
            ++_pauses;
            _countdown = 0.0f;
        } else {
            StartCountdown();
        }
        ApplyTimeScale();
    }
    if (_countdown <= 0.0f || _paused || _dialogOpen) return;
    _countdown -= Time::UnscaledDeltaTime();
    if (_countdown > 0.0f) return;
    _countdown = 0.0f;
    ApplyTimeScale();
}

void RunPause::OnApplicationFocus(bool focused) {
    _focused = focused;
    if (!focused) Pause();
}

void RunPause::OnApplicationPause(bool paused) {
    _inBackground = paused;
    if (paused) Pause();
}

void RunPause::OnStartGame() { EnterRun(); }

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

void RunPause::StartCountdown() { _countdown = std::max(0.0f, _countdownSeconds); }

void RunPause::ApplyTimeScale() {
    if (_inRun) Time::SetTimeScale(IsHeld() ? 0.0f : 1.0f);
}

}  // namespace Nuvra::Games::Rolvex
