#pragma once
// The engine: owns every object and scene, runs the frame loop and the
// lifecycle. One engine exists at a time; the static facades (Time,
// SceneManager, GameObject::Create, Physics) reach the current one, and what
// the floors above keep for one run lives in its run state (RunState.h).
//
// One frame: time advances; input is polled and pointer events delivered;
// Start of behaviours that have not had it; Update (creation order); frame
// tasks resume; LateUpdate; the main-thread dispatcher drains; scene loads and
// unloads complete; destroyed objects are swept; render; audio.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunState.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/events/Event.h"
#include "platform/tasks/TaskScheduler.h"

namespace Nuvra::Platform {

class GameObject;
class Behaviour;

class Engine {
public:
    /// Starts a new application run: static events and registries start afresh.
    explicit Engine(Backend& backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine, or null.
    static Engine* Current();

    /// Runs one frame.
    void Step();
    /// The frame loop: marks the application as playing and runs frames until
    /// `maxFrames` (0 = no limit) or Application::Quit. Returns the frames run;
    /// the engine stays up, so callers can read their results before Shutdown.
    std::uint64_t Run(std::uint64_t maxFrames);
    /// Run one frame at a time, for loops driven from outside (the browser's animation
    /// frames): the same frames Run would run. False, running nothing, once the loop
    /// would have ended; FramesRun() counts them.
    bool RunFrame(std::uint64_t maxFrames);
    std::uint64_t FramesRun() const { return framesRun_; }
    /// Sends quit to every behaviour and destroys every object; idempotent.
    void Shutdown();

    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    TimeState& GetTime() { return time_; }
    const TimeState& GetTime() const { return time_; }
    TaskScheduler& Tasks() { return tasks_; }
    Backend& GetBackend() { return backend_; }

    /// Raised first in Shutdown, before any behaviour hears quit: what calls back from
    /// a thread of its own or later (the outside services) stops here, so it never
    /// reports to a destroyed object.
    Event<>& BeforeShutdown() { return beforeShutdown_; }

    /// Objects alive now, in creation order.
    template <typename Visit>
    void ForEachObject(Visit visit) const {
        for (const auto& object : objects_) {
            if (object && !object->IsDestroyed()) visit(*object);
        }
    }

private:
    /// One frame; without `sceneOperations` the loads and unloads it asked for wait (the last frame of a run).
    void Step(bool sceneOperations);
    friend class GameObject;
    friend class Behaviour;
    friend class SceneManager;
    friend class Scene;
    friend class Template;
    friend std::vector<std::shared_ptr<void>>& RunStates();

    GameObject* NewObject(std::string name, Transform* parent, bool constructing);
    void RegisterBehaviour(Behaviour* behaviour);
    void QueueStart(Behaviour* behaviour);
    void QueueDestroy(GameObject* object);
    void Bury(GameObject* object);

    Scene* RootSceneForNewObjects();
    Scene* DontDestroyScene();
    Scene* BuildScene(const std::string& name, LoadSceneMode mode);
    void UnloadScene(Scene* scene);
    void RunSceneOperations();

    void RunStarts();
    void AddToFrameLists(Behaviour* behaviour);
    void RunUpdates();
    void RunLateUpdates();
    void Sweep();

    Backend& backend_;
    TimeState time_;
    TaskScheduler tasks_;
    Event<> beforeShutdown_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Behaviour*> allBehaviours_;
    std::uint64_t behaviourCount_ = 0;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startBatch_;
    std::vector<GameObject*> pendingDestroy_;
    bool graveyardDirty_ = false;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    struct SceneOperation {
        std::string name;
        bool load = true;
        LoadSceneMode mode = LoadSceneMode::Single;
        AsyncOperationPtr operation;
    };
    std::vector<SceneOperation> sceneOperations_;
    bool shutDown_ = false;
    std::vector<std::shared_ptr<void>> runStates_;  // see RunState.h
    std::uint64_t framesRun_ = 0;                     // by RunFrame
};

}  // namespace Nuvra::Platform
