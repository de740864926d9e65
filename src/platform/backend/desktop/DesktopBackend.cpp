#include "platform/backend/desktop/DesktopBackend.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <SDL.h>
#include "platform/backend/desktop/GlApi.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/backend/desktop/Screenshot.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

namespace Nuvra::Platform::Desktop {
namespace {

// The rate the loop is held to when the display does not pace it and the game asks for none.
constexpr int DefaultFrameRate = 60;
// Swaps timed to tell whether vsync really waits: some drivers (offscreen ones) accept it and never block.
// The first frames are skipped: they are slow for other reasons (shaders built on first use).
constexpr std::uint64_t VsyncCheckFrom = 10;
constexpr std::uint64_t VsyncCheckFrames = 30;

bool ToKey(SDL_Keycode sym, KeyCode& key) {
    switch (sym) {
        case SDLK_LEFT: key = KeyCode::LeftArrow; return true;
        case SDLK_RIGHT: key = KeyCode::RightArrow; return true;
        case SDLK_a: key = KeyCode::A; return true;
        case SDLK_d: key = KeyCode::D; return true;
        case SDLK_ESCAPE: key = KeyCode::Escape; return true;
        case SDLK_SPACE: key = KeyCode::Space; return true;
        case SDLK_RETURN: key = KeyCode::Return; return true;
        case SDLK_F11: key = KeyCode::F11; return true;
        default: return false;
    }
}

}  // namespace

DesktopBackend::DesktopBackend(DesktopConfig config)
    : config_(std::move(config)),
      scaler_(config_.renderScale > 0.0f || config_.fixedStep <= 0.0 ? config_.renderScale : 1.0f),
      counterStart_(SDL_GetPerformanceCounter()),
      counterPeriod_(1.0 / static_cast<double>(SDL_GetPerformanceFrequency())) {}

DesktopBackend::~DesktopBackend() { Shutdown(); }

bool DesktopBackend::OpenWindow() {
    if (window_ != nullptr) return true;
    if (openFailed_) return false;
    openFailed_ = !OpenHiddenWindow();
    return !openFailed_;
}

bool DesktopBackend::OpenHiddenWindow() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
        return false;
    }
    videoStarted_ = true;
#if defined(__EMSCRIPTEN__)
    // WebGL2: the browser's EGL offers GL ES contexts only.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    // Shown by Init: a session that stops on bad input before then never flashes a window.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                               config_.height, flags);
    if (window_ == nullptr) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        Shutdown();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        Log::Error(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        Shutdown();
        return false;
    }
#if defined(__EMSCRIPTEN__)
    SyncScreenSize();
    // The page's animation frames pace the loop, as vsync would.
    vsync_ = true;
    vsyncChecked_ = true;
#else
    if (epoxy_gl_version() < 33) {
        Log::Error("the OpenGL context is older than 3.3");
        Shutdown();
        return false;
    }
    SyncScreenSize();
    vsync_ = !config_.uncapped && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    if (config_.uncapped) SDL_GL_SetSwapInterval(0);
#endif
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) refreshRate_ = mode.refresh_rate;
    scaler_.SetBudget(1.0 / refreshRate_);
    return true;
}

bool DesktopBackend::PrepareDrawing() {
    if (drawingReady_) return true;
    if (!OpenWindow()) return false;
    if (!renderer_.Init(config_, !config_.screenshotFile.empty())) {
        Shutdown();
        openFailed_ = true;
        return false;
    }
    drawingReady_ = true;
    return true;
}

bool DesktopBackend::Init(Engine& engine) {
    if (mixerInstalled_) return true;
    // The engine's audio state starts afresh with the engine, so the mixer can only go in after it.
    if (Engine::Current() != &engine) {
        Log::Error("the desktop backend starts after its engine");
        return false;
    }
    if (!PrepareDrawing()) return false;
    SDL_ShowWindow(window_);

    // Installed silent; UpdateAudio opens it once the first frame is on screen.
    Audio::SetMixer(&mixer_);
    mixerInstalled_ = true;
    initTime_ = Now();
    return true;
}

bool DesktopBackend::Shutdown() {
    bool ok = true;
    if (presented_ > 0 && context_ != nullptr) {
        const double seconds = Now() - initTime_;
        char line[160];
        std::snprintf(line, sizeof line, "desktop: %llu frames in %.2f s (%.1f per second), vsync %s",
                      static_cast<unsigned long long>(presented_), seconds, static_cast<double>(presented_) / seconds,
                      vsync_ ? "on" : "off");
        // A measuring run (--uncapped) asked for this figure; otherwise it is an info line.
        Log::Write(LogType::Log, config_.uncapped ? LogLevel::Warning : LogLevel::Info, line);
    }
    if (context_ != nullptr && !config_.screenshotFile.empty()) {
        std::vector<std::uint8_t> pixels;
        int width = 0, height = 0;
        if (renderer_.ReadLastFrame(pixels, width, height)) {
            FlipRows(pixels, width * 4, height);
            ok = WritePng(config_.screenshotFile, pixels, width, height);
        } else {
            Log::Error("screenshot " + config_.screenshotFile.string() + ": no frame was drawn");
            ok = false;
        }
        // Written once, however often Shutdown is called.
        config_.screenshotFile.clear();
    }
    if (!config_.textsFile.empty()) {
        std::ofstream out(config_.textsFile);
        out << lastTexts_ << "\n";
        if (!out) {
            Log::Error("cannot write the drawn texts to " + config_.textsFile.string());
            ok = false;
        }
        config_.textsFile.clear();
    }
    if (mixerInstalled_) {
        if (&Audio::Mixer() == &mixer_) Audio::SetMixer(nullptr);
        mixerInstalled_ = false;
    }
    if (config_.exitAfterShutdown) {
        LeaveToExit();
        return ok;
    }
    mixer_.Close();
    drawingReady_ = false;
    if (context_ != nullptr) {
        renderer_.Shutdown();
        references_.Shutdown();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_Quit();
        videoStarted_ = false;
    }
    return ok;
}

// Closing the sound device waits for SDL to drain it, and destroying the context waits
// for the driver's threads: about 80 ms together on the software rasteriser, for
// nothing the exit does not free anyway. Everything the game writes is written by now.
void DesktopBackend::LeaveToExit() {
    mixer_.CloseForExit();
    context_ = nullptr;
    window_ = nullptr;
    videoStarted_ = false;
    drawingReady_ = false;
}

double DesktopBackend::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - counterStart_) * counterPeriod_;
}

double DesktopBackend::RealTime() { return config_.fixedStep > 0.0 ? framesTime_.load() : Now(); }

double DesktopBackend::NextFrameDelta(const Engine& /*engine*/) {
    frameStart_ = Now();
    if (config_.fixedStep > 0.0) {
        framesTime_.store(framesTime_.load() + config_.fixedStep);
        return config_.fixedStep;
    }
    const double now = RealTime();
    // The first frame has no previous one; it counts as one frame at the default rate.
    const double delta = lastFrameStart_ < 0.0 ? 1.0 / DefaultFrameRate : now - lastFrameStart_;
    lastFrameStart_ = now;
    return delta;
}

void DesktopBackend::PollEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (event.key.repeat != 0) break;
                KeyCode key{};
                if (!ToKey(event.key.keysym.sym, key)) break;
                const bool down = event.type == SDL_KEYDOWN;
                Input::QueueKey(key, down);
                if (key == KeyCode::F11 && down) ToggleFullscreen();
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as fingers; their mouse copies would count twice.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                pointers_.Push({event.type == SDL_MOUSEBUTTONDOWN ? PointerKind::Press : PointerKind::Release,
                                static_cast<float>(event.button.x), static_cast<float>(event.button.y), 0});
                break;
            case SDL_MOUSEMOTION:
                // A finger has no hover; its mouse copy must not make one.
                if (event.motion.which == SDL_TOUCH_MOUSEID) break;
                hovering_ = true;
                hoverX_ = static_cast<float>(event.motion.x);
                hoverY_ = static_cast<float>(event.motion.y);
                // Held down, the mouse drags as a finger does (swipes).
                if ((event.motion.state & SDL_BUTTON_LMASK) != 0) {
                    pointers_.Push({PointerKind::Move, hoverX_, hoverY_, 0});
                }
                break;
            case SDL_FINGERMOTION: {
                const int id = fingers_.Held(event.tfinger.fingerId);
                if (id == 0) break;
                int width = 0, height = 0;
                SDL_GetWindowSize(window_, &width, &height);
                pointers_.Push({PointerKind::Move, event.tfinger.x * static_cast<float>(width),
                                event.tfinger.y * static_cast<float>(height), id});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP: {
                const bool down = event.type == SDL_FINGERDOWN;
                const int id = down ? fingers_.Press(event.tfinger.fingerId) : fingers_.Release(event.tfinger.fingerId);
                if (id == 0) break;  // more fingers than are followed, or a lift never pressed here
                // Fingers come in 0..1 of the window; the queue holds window pixels, as for the mouse.
                int width = 0, height = 0;
                SDL_GetWindowSize(window_, &width, &height);
                pointers_.Push({down ? PointerKind::Press : PointerKind::Release,
                                event.tfinger.x * static_cast<float>(width),
                                event.tfinger.y * static_cast<float>(height), id});
                break;
            }
            case SDL_WINDOWEVENT: OnWindowEvent(engine, event.window.event); break;
            case SDL_APP_DIDENTERBACKGROUND: engine.SendApplicationPause(true); break;
            case SDL_APP_DIDENTERFOREGROUND: engine.SendApplicationPause(false); break;
            default: break;
        }
    }
}

void DesktopBackend::OnWindowEvent(Engine& engine, std::uint8_t event) {
    switch (event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: SyncScreenSize(); break;
        case SDL_WINDOWEVENT_LEAVE:
            hovering_ = false;
            hoverLeft_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SendApplicationFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: engine.SendApplicationFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimised_) engine.SendApplicationPause(true);
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimised_) engine.SendApplicationPause(false);
            minimised_ = false;
            break;
        default: break;
    }
}

// A page out of sight pauses the game as a phone's background does.
void DesktopBackend::PageVisibility(Engine& engine, bool visible) {
    engine.SendApplicationPause(!visible);
    if (visible) lastFrameStart_ = -1.0;
}

void DesktopBackend::ToggleFullscreen() {
    if (window_ == nullptr) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
    }
}

// The layout and hit tests work in the pixels pointer events come in: window pixels, not drawable ones.
void DesktopBackend::SyncScreenSize() {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    Screen::SetSize(width, height);
}

void DesktopBackend::DeliverPointer(Engine& /*engine*/) {
    pointers_.BeginFrame();
    for (const PointerEvent& event : pointers_.Events()) EventSystem::Deliver(event, event.pointerId);
    // Set again every frame: the flip to screen pixels follows the window's height, which may have changed.
    if (hovering_) {
        EventSystem::SetHoverPosition(hoverX_, hoverY_);
    } else if (hoverLeft_) {
        EventSystem::ClearHoverPosition();
    }
    hoverLeft_ = false;
    EventSystem::DeliverQueued();
}

// A frame in which the game asked to quit is never shown: skipping its drawing, swap
// and pacing lets the loop end at once.
void DesktopBackend::Render(Engine& engine) {
    renderStart_ = Now();
    if (context_ == nullptr || minimised_ || Application::QuitRequested()) return;
    int width = 0, height = 0, windowWidth = 0, windowHeight = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    renderer_.SetSceneScale(scaler_.Scale());
    renderer_.Draw(engine, width, height, windowWidth, windowHeight);
    if (!config_.textsFile.empty()) KeepDrawnTexts(windowWidth, windowHeight);
}

namespace {

nlohmann::ordered_json Bounds(const UiRect& rect) {
    return {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}

// Every button that shows on an active canvas: the area a finger must hit.
void CollectButtons(const GameObject& object, nlohmann::ordered_json& buttons) {
    if (!object.ActiveInHierarchy()) return;
    const auto* button = object.GetComponent<Button>();
    const auto* rect = object.GetComponent<RectTransform>();
    if (button != nullptr && button->IsActiveAndEnabled() && rect != nullptr) {
        nlohmann::ordered_json entry{{"name", object.Name()}};
        entry.update(Bounds(rect->ScreenRect()));
        entry["interactable"] = button->IsInteractable();
        buttons.push_back(std::move(entry));
    }
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        CollectButtons(transform.GetChild(i)->GetGameObject(), buttons);
    }
}

}  // namespace

// Layout checks read this at exit, when the objects are gone; only with the option set. A text
// gives its ink and the box it is laid out in; a button its rectangle.
void DesktopBackend::KeepDrawnTexts(int windowWidth, int windowHeight) {
    nlohmann::ordered_json texts = nlohmann::ordered_json::array();
    for (const DrawnText& drawn : renderer_.DrawnTexts()) {
        const auto* text = dynamic_cast<const Text*>(drawn.graphic);
        if (text == nullptr) continue;
        nlohmann::ordered_json entry{{"name", text->GetGameObject().Name()}, {"text", text->Content()}};
        entry.update(Bounds(drawn.bounds));
        if (const auto* rect = text->GetGameObject().GetComponent<RectTransform>()) {
            entry["box"] = Bounds(rect->ScreenRect());
        }
        texts.push_back(std::move(entry));
    }
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (const Canvas* canvas : Canvas::ActiveCanvases()) CollectButtons(canvas->GetGameObject(), buttons);
    lastTexts_ =
        nlohmann::ordered_json{{"window", {windowWidth, windowHeight}}, {"texts", texts}, {"buttons", buttons}}.dump();
}

// Loading SDL2_mixer and opening the device take a dozen milliseconds the first frame
// does not need (it plays nothing), so they wait for it to be presented. Sounds asked
// for until then are dropped.
void DesktopBackend::UpdateAudio(Engine& /*engine*/) {
    if (!mixerOpened_ && presented_ > 0 && mixerInstalled_) {
        mixerOpened_ = true;
        mixer_.Open(config_.assetsFolder);
    }
    mixer_.Update();
}

void DesktopBackend::EndFrame(Engine& engine) {
    if (context_ == nullptr || Application::QuitRequested()) return;
    if (!minimised_) {
        if (config_.uncapped) glFinish();
        SDL_GL_SwapWindow(window_);
        ++presented_;
        if (vsync_) CheckVsync();
    }
    lastRenderSeconds_ = Now() - renderStart_;
    if (!minimised_) ChooseRenderScale();
    if (!config_.uncapped) Pace(engine);
}

double DesktopBackend::DrawReferenceFrame(ReferenceFrame kind) {
    if (context_ == nullptr) return -1.0;
    const double start = Now();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (!references_.Draw(kind, width, height)) return -1.0;
    glFinish();
    SDL_GL_SwapWindow(window_);
    return Now() - start;
}

// The frame up to the end of its present, without the pacing sleep after it.
void DesktopBackend::ChooseRenderScale() {
    if (presented_ <= VsyncCheckFrom) return;  // the first frames build shaders and fill pools
    scaler_.AddFrame(Now() - frameStart_);
}

void DesktopBackend::CheckVsync() {
    if (vsyncChecked_) return;
    if (presented_ == VsyncCheckFrom) vsyncCheckStart_ = Now();
    if (presented_ < VsyncCheckFrom + VsyncCheckFrames) return;
    vsyncChecked_ = true;
    const double interval = (Now() - vsyncCheckStart_) / static_cast<double>(VsyncCheckFrames);
    // Swaps that wait can never come faster than the display refreshes.
    if (interval < 0.9 / refreshRate_) {
        vsync_ = false;
        Log::Info("swaps do not wait for the display; frames are paced by sleeping");
    }
}

void DesktopBackend::Pace(const Engine& engine) {
#if defined(__EMSCRIPTEN__)
    // The browser calls each frame on its own animation frame: sleeping would only freeze the page.
    (void)engine;
#else
    const int target = engine.GetTime().targetFrameRate;
    // With vsync and no target of the game's own, the swap has paced the frame already.
    if (vsync_ && target <= 0 && !minimised_) return;
    const double period = 1.0 / (target > 0 ? target : DefaultFrameRate);
    const double now = Now();
    deadline_ += period;
    // Far behind (a stall, a slow frame): start afresh rather than rush to catch up.
    if (deadline_ < now - period) deadline_ = now;
    if (deadline_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(deadline_ - now));
#endif
}

}  // namespace Nuvra::Platform::Desktop
