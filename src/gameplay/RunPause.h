#pragma once
// Holds a run still while the player is away from it, and lets it go again
// only after a short count.
//
// A run is paused by the player (the pause button), by the application losing
// its focus or going to the background (minimised, a hidden page), and held
// for as long as a system dialog is open over it. A pause stays until the
// player resumes; a dialog's hold ends when the dialog closes. Either way the
// run then counts down (3-2-1 by default) before it goes on, and a continued
// run counts down too. While held the game's time scale is 0, so nothing that
// runs on frame time moves: the drum, the hero, the score, the camera, the
// particles. Screens run on unscaled time and stay live.

#include <cstdint>

#include "gameplay/RunEventHandlers.h"
#include "platform/core/Component.h"
#include "platform/events/Event.h"

namespace Nuvra::Games::Rolvex {

class RunPause : public Nuvra::Platform::Behaviour, private RunEventHandlers {
public:
    /// `countdownSeconds` of unscaled time between a resume and the run going on.
    explicit RunPause(float countdownSeconds = 3.0f) : _countdownSeconds(countdownSeconds) {}

    /// Raised when a run is paused: the pause screen opens.
    Nuvra::Platform::Event<> OnPaused;

    /// Pauses the run in play; nothing outside a run or when already paused.
    void Pause();
    /// Ends a pause: the count starts (once no dialog is open).
    void Resume();

    /// A run is in play (started or continued, not yet ended or reset).
    bool InRun() const { return _inRun; }
    /// The run waits for the player to resume it.
    bool IsPaused() const { return _paused; }
    /// Nothing of the run moves: paused, under a dialog or counting down.
    bool IsHeld() const { return _inRun && (_paused || _dialogOpen || _countdown > 0.0f); }
    /// Seconds of the count still to go; 0 when none runs.
    float CountdownLeft() const { return _countdown; }
    /// The whole number the count shows: 3, 2, 1; 0 when none runs.
    int CountdownNumber() const;
    float CountdownSeconds() const { return _countdownSeconds; }
    /// The window has the focus and the application is in the foreground.
    bool HasFocus() const { return _focused && !_inBackground; }
    /// Times a run was stopped (paused or held by a dialog) since the launch.
    std::uint64_t Pauses() const { return _pauses; }

protected:
    void Start() override;
    /// After the frame's updates: a dialog opened by this frame's back key holds the run from the next frame on.
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void OnStartGame() override;
    void OnEndGame() override;
    void OnContinueGame() override;
    void OnResetGame() override;
    /// A run begins or goes on: held by its count, or paused when the player is away.
    void EnterRun();
    void LeaveRun();
    void StartCountdown();
    void ApplyTimeScale();

    float _countdownSeconds;
    float _countdown = 0.0f;
    bool _inRun = false;
    bool _paused = false;
    bool _dialogOpen = false;
    bool _focused = true;
    bool _inBackground = false;
    std::uint64_t _pauses = 0;
};

}  // namespace Nuvra::Games::Rolvex
