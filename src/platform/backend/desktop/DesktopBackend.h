#pragma once
// The desktop backend: an SDL2 window with an OpenGL 3.3 core context (through
// libepoxy), keyboard, mouse and touch input, SDL2_mixer sound and a real
// clock. Runs without an X server under SDL_VIDEODRIVER=offscreen, and
// silent when no sound device opens.
//
//   DesktopBackend backend(config);
//   Engine engine(backend);
//   if (!backend.Init(engine)) ...;   // window, context, mixer installed (silent)
//   engine.Run(frames);
//   engine.Shutdown();
//   backend.Shutdown();               // screenshot, then closes everything

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/backend/desktop/DesktopConfig.h"
#include "platform/backend/desktop/FingerIds.h"
#include "platform/backend/desktop/GlRenderer.h"
#include "platform/backend/desktop/ReferenceFrames.h"
#include "platform/backend/desktop/RenderScaler.h"
#include "platform/backend/desktop/SdlMixer.h"
#include "platform/core/Backend.h"
#include "platform/input/Pointer.h"

struct SDL_Window;

namespace Nuvra::Platform::Desktop {

class DesktopBackend final : public Backend {
public:
    explicit DesktopBackend(DesktopConfig config);
    ~DesktopBackend() override;
    DesktopBackend(const DesktopBackend&) = delete;
    DesktopBackend& operator=(const DesktopBackend&) = delete;

    /// The two steps of Init that need no engine, so that a session can load its data
    /// meanwhile; Init takes the steps not yet taken. OpenWindow opens the window, hidden,
    /// and the GL context (the driver loads). PrepareDrawing builds the renderer's programs
    /// and meshes. False (logged) without a window, a GL 3.3 context or the interface's
    /// programs, and again on every later call.
    bool OpenWindow();
    bool PrepareDrawing();
    /// Opens the window and prepares the drawing where the steps above have not, shows the
    /// window, and installs the mixer in `engine`'s audio;
    /// the mixer's library and sound device follow the first presented frame. False
    /// (logged) without a window or a GL 3.3 context; a missing sound library or
    /// device only makes the game silent.
    bool Init(Engine& engine) override;
    /// Writes the screenshot when one was asked for, then closes sound, context and
    /// window (or leaves them to the exit, see DesktopConfig::exitAfterShutdown);
    /// idempotent. False when the screenshot could not be written.
    bool Shutdown() override;

    double NextFrameDelta(const Engine& engine) override;
    double RealTime() override;
    void PollEvents(Engine& engine) override;
    void DeliverPointer(Engine& engine) override;
    void Render(Engine& engine) override;
    void UpdateAudio(Engine& engine) override;
    void EndFrame(Engine& engine) override;

    /// Presses and releases of this frame, as delivered to the user interface.
    const PointerQueue& Pointers() const { return pointers_; }
    SdlMixer& Mixer() { return mixer_; }
    const GlRenderer& Renderer() const { return renderer_; }
    void SetKeepsStillScenes(bool keeps) { renderer_.SetKeepsStillScenes(keeps); }
    const DesktopConfig& Config() const { return config_; }
    /// Swaps wait for the display; otherwise EndFrame sleeps to the target rate.
    bool Vsync() const { return vsync_; }
    /// The page went out of sight (false) or came back (true), told once each way: the game
    /// pauses until then, and the first frame back counts as one at the default rate.
    void PageVisibility(Engine& engine, bool visible);
    /// Seconds the last frame spent drawing and presenting (all of it finished
    /// on the GPU when the config is uncapped).
    double LastRenderSeconds() const { return lastRenderSeconds_; }
    /// A benchmark's reference frame (see ReferenceFrames), presented and finished
    /// on the GPU; returns its seconds, or a negative number when it cannot be drawn.
    double DrawReferenceFrame(ReferenceFrame kind);
    /// Share of the window's side the 3D scene is drawn at now.
    float RenderScale() const { return scaler_.Scale(); }
    /// Frames presented since Init, and the real seconds they took.
    std::uint64_t FramesPresented() const { return presented_; }
    double SecondsSinceInit() const { return Now() - initTime_; }

private:
    void KeepDrawnTexts(int windowWidth, int windowHeight);
    std::string lastTexts_;
    double Now() const;
    void ToggleFullscreen();
    void SyncScreenSize();
    void OnWindowEvent(Engine& engine, std::uint8_t event);
    void Pace(const Engine& engine);
    void CheckVsync();
    void LeaveToExit();
    bool OpenHiddenWindow();
    void ChooseRenderScale();

    DesktopConfig config_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GlRenderer renderer_;
    ReferenceFrames references_;
    RenderScaler scaler_;
    double frameStart_ = 0.0;
    SdlMixer mixer_;
    PointerQueue pointers_;
    FingerIds fingers_;
    // The mouse over the window, in window pixels; handed to the interface each pointer phase.
    bool hovering_ = false;
    bool hoverLeft_ = false;
    float hoverX_ = 0.0f, hoverY_ = 0.0f;
    std::uint64_t counterStart_ = 0;
    double counterPeriod_ = 0.0;  // seconds per performance-counter tick
    double lastFrameStart_ = -1.0;
    std::atomic<double> framesTime_{0.0};  // real time with a fixed step: the frames' sum; read by other threads
#if !defined(__EMSCRIPTEN__)
    double deadline_ = 0.0;  // the browser paces the page's frames
#endif
    double initTime_ = 0.0;
    std::uint64_t presented_ = 0;
    bool vsync_ = false;
    double renderStart_ = 0.0;
    double lastRenderSeconds_ = 0.0;
    bool vsyncChecked_ = false;
    double vsyncCheckStart_ = 0.0;
    int refreshRate_ = 60;
    bool minimised_ = false;
    bool videoStarted_ = false;
    bool openFailed_ = false;
    bool drawingReady_ = false;
    bool mixerInstalled_ = false;
    bool mixerOpened_ = false;  // Open tried, after the first presented frame
};

}  // namespace Nuvra::Platform::Desktop
