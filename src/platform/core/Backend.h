#pragma once
// What the frame loop asks of a backend: the clock, input, drawing and sound.
// Each backend is a small Init / frame / Shutdown set; the headless one does
// nothing but keep time.

namespace Nuvra::Platform {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    /// Opens what the backend needs (window, devices), once its engine exists.
    /// False, with the reason logged, when the game cannot run on it.
    virtual bool Init(Engine& /*engine*/) { return true; }
    /// Closes everything after the engine has shut down; idempotent. False when
    /// something the run asked of the backend (a screenshot) failed.
    virtual bool Shutdown() { return true; }
    /// Unscaled duration of the frame about to run, in seconds.
    virtual double NextFrameDelta(const Engine& engine) = 0;
    /// Real time since the backend started, in seconds.
    virtual double RealTime() = 0;
    /// Collects window and device events; may queue input or request quit.
    virtual void PollEvents(Engine& /*engine*/) {}
    /// Delivers pointer events to the user interface.
    virtual void DeliverPointer(Engine& /*engine*/) {}
    virtual void Render(Engine& /*engine*/) {}
    virtual void UpdateAudio(Engine& /*engine*/) {}
    /// Paces the loop after a frame (sleeps to the target rate, waits for vsync).
    virtual void EndFrame(Engine& /*engine*/) {}
};

}  // namespace Nuvra::Platform
