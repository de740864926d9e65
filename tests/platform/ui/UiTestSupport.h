/*
 * Drives the UI without a window, on a screen of 540x960. The static builders create objects in
 * the running engine, so they need the fixture's engine to be alive. Input goes through Queue into
 * the EventSystem and is handed out when a stepped frame reaches the backend's pointer phase, so a
 * queued event has no effect until then. Screen size and log echo are global settings, which the
 * fixture changes for each test and puts back afterwards.
 */
#pragma once
// A fresh engine per test whose backend runs the UI pointer phase, as a real
// backend does, plus small builders for canvases and elements.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/Log.h"
#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace RolvexTest {

class UiBackend final : public Nuvra::Platform::Backend {
public:
    // A fixed step of a sixtieth of a second keeps frame results independent of the speed of the
    // machine.
    double NextFrameDelta(const Nuvra::Platform::Engine& /*engine*/) override { return 1.0 / 60.0; }
    double RealTime() override { return 0.0; }
    void DeliverPointer(Nuvra::Platform::Engine& /*engine*/) override { Nuvra::Platform::EventSystem::DeliverQueued(); }
};

// Tests fill this by position, so the order of the fields is part of its use. The defaults give a
// 100 x 100 element centred in its parent.
struct RectLayout {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

class UiFixture : public ::testing::Test {
protected:
    UiFixture() : engine_(std::make_unique<Nuvra::Platform::Engine>(backend_)) {
        Nuvra::Platform::Log::SetEcho(false);
        Nuvra::Platform::Screen::SetSize(540, 960);
    }
    // The engine goes first, while the small screen and the silent log are still in force; only
    // then are the global settings restored for the next test.
    ~UiFixture() override {
        engine_.reset();
        Nuvra::Platform::Screen::SetSize(Nuvra::Platform::Screen::DefaultWidth, Nuvra::Platform::Screen::DefaultHeight);
        Nuvra::Platform::Log::SetEcho(true);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_->Step();
    }

    /// A canvas at the default 1080x1920 reference; at 540x960 one unit is half a pixel.
    static Nuvra::Platform::Canvas* MakeCanvas(const std::string& name = "canvas", int sortOrder = 0) {
        auto* canvas = Nuvra::Platform::GameObject::Create(name)->AddComponent<Nuvra::Platform::Canvas>();
        canvas->SetSortOrder(sortOrder);
        return canvas;
    }

    static Nuvra::Platform::GameObject* MakeElement(const std::string& name, Nuvra::Platform::GameObject& parent,
                                                    const RectLayout& layout = {}) {
        // The parent is given at creation, so a later element becomes a later sibling and lies on
        // top of earlier ones.
        auto* object = Nuvra::Platform::GameObject::Create(name, &parent.GetTransform());
        auto* rect = object->AddComponent<Nuvra::Platform::RectTransform>();
        rect->SetAnchorMin(layout.anchorMin);
        rect->SetAnchorMax(layout.anchorMax);
        rect->SetPivot(layout.pivot);
        rect->SetAnchoredPosition(layout.position);
        rect->SetSizeDelta(layout.size);
        return object;
    }
    // Lets a canvas or an image be passed as the parent directly; the new element goes under that
    // component's object.
    static Nuvra::Platform::GameObject* MakeElement(const std::string& name, Nuvra::Platform::Component& parent,
                                                    const RectLayout& layout = {}) {
        return MakeElement(name, parent.GetGameObject(), layout);
    }

    static Nuvra::Platform::Image* MakeImage(const std::string& name, Nuvra::Platform::GameObject& parent,
                                             const RectLayout& layout = {}) {
        return MakeElement(name, parent, layout)->AddComponent<Nuvra::Platform::Image>();
    }
    static Nuvra::Platform::Image* MakeImage(const std::string& name, Nuvra::Platform::Component& parent,
                                             const RectLayout& layout = {}) {
        return MakeImage(name, parent.GetGameObject(), layout);
    }

    /// Queues a press or release at screen pixels (y up), as a backend would in window pixels (y down).
    static void Queue(Nuvra::Platform::PointerKind kind, glm::vec2 screen, int pointerId = 0) {
        // At height 960 a screen y of 200 becomes 760 in the window.
        const float windowY = static_cast<float>(Nuvra::Platform::Screen::Height()) - screen.y;
        Nuvra::Platform::EventSystem::QueuePointer({kind, screen.x, windowY}, pointerId);
    }
    // Steps a frame after queuing, so the handlers have run when this returns. A press and its
    // release therefore fall in separate frames.
    void Press(glm::vec2 screen, int pointerId = 0) {
        Queue(Nuvra::Platform::PointerKind::Press, screen, pointerId);
        Frames(1);
    }
    void Release(glm::vec2 screen, int pointerId = 0) {
        Queue(Nuvra::Platform::PointerKind::Release, screen, pointerId);
        Frames(1);
    }
    void Tap(glm::vec2 screen) {
        Press(screen);
        Release(screen);
    }

    // Declared before engine_ because the engine is built on it and members are destroyed in
    // reverse order, which keeps the backend alive longer than the engine.
    UiBackend backend_;
    std::unique_ptr<Nuvra::Platform::Engine> engine_;
};

}  // namespace RolvexTest
