/*
 * Drives one game run: it owns the objects and scenes, keeps the behaviours in creation order and
 * steps them frame by frame. A frame reads time and input, runs Start, Update, due tasks and
 * LateUpdate, drains the dispatcher, sweeps, then renders; queued scene loads and unloads come
 * last. Destruction has two stages: an object is first marked destroyed, and Sweep later drops it
 * from the lists and frees it, so pointers held by a walk in progress stay readable. SceneManager
 * and Scene reach the engine through the current-engine pointer, so one engine may exist at a
 * time.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_map>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/core/Assert.h"
#include "platform/core/Dispatcher.h"
#include "platform/core/GameObject.h"
#include "platform/events/StaticEvent.h"
#include "platform/input/Input.h"

namespace Nuvra::Platform {
namespace {
Engine* g_current = nullptr;

std::unordered_map<std::string, SceneManager::Builder>& SceneBuilders() {
    static std::unordered_map<std::string, SceneManager::Builder> builders;
    return builders;
}

std::vector<std::shared_ptr<void>>& EnginelessStates() {
    static std::vector<std::shared_ptr<void>> states;
    return states;
}

}  // namespace

std::vector<std::shared_ptr<void>>& RunStates() { return g_current ? g_current->runStates_ : EnginelessStates(); }

namespace {
constexpr const char* DontDestroyOnLoadName = "DontDestroyOnLoad";

// The kept items stay in order, which the creation order of the frame lists relies on.
template <typename T, typename Pred>
void EraseIf(std::vector<T>& items, Pred pred) {
    items.erase(std::remove_if(items.begin(), items.end(), pred), items.end());
}
}  // namespace

namespace Detail {
std::size_t NextRunStateId() {
    static std::size_t next = 0;
    return next++;
}

void* FindRunState(std::size_t id) {
    const std::vector<std::shared_ptr<void>>& states = RunStates();
    return id < states.size() ? states[id].get() : nullptr;
}

void* KeepRunState(std::size_t id, std::shared_ptr<void> state) {
    std::vector<std::shared_ptr<void>>& states = RunStates();
    // Slots skipped by the resize hold null, which FindRunState returns as absent: storing id 5
    // first makes six slots, five of them null.
    if (states.size() <= id) states.resize(id + 1);
    states[id] = std::move(state);
    return states[id].get();
}

std::uint64_t CurrentFrame() { return g_current ? g_current->GetTime().frameCount : 0; }
double CurrentTime() { return g_current ? g_current->GetTime().elapsed : 0.0; }
double CurrentRealTime() { return g_current ? g_current->GetBackend().RealTime() : 0.0; }
}  // namespace Detail

Engine::Engine(Backend& backend) : backend_(backend) {
    ROLVEX_ASSERT(g_current == nullptr, "one engine at a time");
    EnginelessStates().clear();
    // The new engine becomes current before the resets, so run state they ask for is its own. The
    // resets clear what an earlier run left in process-wide state.
    g_current = this;
    ResetStaticEvents();
    Input::Reset();
    MainThreadDispatcher::Clear();
    Application::ResetState();
}

Engine::~Engine() {
    Shutdown();
    objects_.clear();
    // After the objects, whose last calls may still reach it; moved out first
    // in case a state's destructor reaches run state too.
    std::vector<std::shared_ptr<void>> states = std::move(runStates_);
    states.clear();
    g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

// Returned pointers stay valid as objects_ grows, since the vector holds owning pointers and not
// the objects. Only a root is given a scene here; Scene::RootObjects likewise looks at the scene
// of parentless objects only.
GameObject* Engine::NewObject(std::string name, Transform* parent, bool constructing) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    raw->constructing_ = constructing;
    objects_.push_back(std::move(object));
    if (parent != nullptr) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
    } else {
        raw->scene_ = RootSceneForNewObjects();
    }
    raw->RefreshActive();
    return raw;
}

void Engine::RegisterBehaviour(Behaviour* behaviour) {
    behaviour->creation_ = behaviourCount_++;
    allBehaviours_.push_back(behaviour);
    // The per-frame lists take a behaviour at its first-frame call; room is
    // made now, so that the insert then never allocates.
    if (updaters_.capacity() < allBehaviours_.capacity()) {
        // A behaviour enters each list once at most, as RunStarts sets started_ first, so the
        // capacity of allBehaviours_ is enough for both.
        updaters_.reserve(allBehaviours_.capacity());
        lateUpdaters_.reserve(allBehaviours_.capacity());
    }
}

void Engine::AddToFrameLists(Behaviour* behaviour) {
    // Only started behaviours are called per frame, so the lists hold no
    // others: the many pooled ones that never became active cost nothing.
    // They stay in creation order.
    const auto before = [](const Behaviour* a, const Behaviour* b) { return a->creation_ < b->creation_; };
    // With creation numbers 3, 7 and 9 in the list, 5 goes between 3 and 7. RunStarts does this
    // before the lists are walked, so no insertion shifts items under a loop index.
    updaters_.insert(std::upper_bound(updaters_.begin(), updaters_.end(), behaviour, before), behaviour);
    lateUpdaters_.insert(std::upper_bound(lateUpdaters_.begin(), lateUpdaters_.end(), behaviour, before), behaviour);
}

void Engine::QueueStart(Behaviour* behaviour) { pendingStart_.push_back(behaviour); }

void Engine::QueueDestroy(GameObject* object) { pendingDestroy_.push_back(object); }

void Engine::Bury(GameObject* /*object*/) { graveyardDirty_ = true; }

Scene* Engine::DontDestroyScene() {
    for (auto& scene : scenes_) {
        if (scene->name_ == DontDestroyOnLoadName) return scene.get();
    }
    scenes_.push_back(std::make_unique<Scene>(DontDestroyOnLoadName));
    scenes_.back()->loaded_ = true;
    return scenes_.back().get();
}

Scene* Engine::RootSceneForNewObjects() {
    // The scene being built comes first, so an additive load puts its roots in the new scene and
    // not in the active one.
    if (buildingScene_ != nullptr) return buildingScene_;
    if (activeScene_ != nullptr) return activeScene_;
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    activeScene_ = scenes_.back().get();
    activeScene_->loaded_ = true;
    return activeScene_;
}

Scene* Engine::BuildScene(const std::string& name, LoadSceneMode mode) {
    // Looked up before anything is unloaded: an unknown name leaves the present scenes as they
    // are.
    auto builder = SceneBuilders().find(name);
    if (builder == SceneBuilders().end()) {
        Log::Error("unknown scene \"" + name + "\"");
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // LoadedScenes returns a copy and leaves out DontDestroyOnLoad, whose objects thus survive
        // a Single load.
        for (Scene* scene : SceneManager::LoadedScenes()) UnloadScene(scene);
    }
    scenes_.push_back(std::make_unique<Scene>(name));
    Scene* scene = scenes_.back().get();
    scene->loaded_ = true;
    if (mode == LoadSceneMode::Single || activeScene_ == nullptr) activeScene_ = scene;
    // A builder may itself load a scene, so the outer scene is put back afterwards instead of
    // null.
    Scene* previous = buildingScene_;
    buildingScene_ = scene;
    builder->second(*scene);
    buildingScene_ = previous;
    return scene;
}

void Engine::UnloadScene(Scene* scene) {
    if (scene == nullptr || !scene->loaded_) return;
    for (GameObject* root : scene->RootObjects()) GameObject::DestroyImmediate(root);
    // The Scene stays in scenes_ with its flag cleared, so pointers to it remain valid. The
    // cleared flag also keeps the search below from choosing this scene again; the earliest built
    // one still loaded takes over.
    scene->loaded_ = false;
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        for (Scene* other : SceneManager::LoadedScenes()) {
            activeScene_ = other;
            break;
        }
    }
}

void Engine::RunSceneOperations() {
    if (sceneOperations_.empty()) return;
    std::vector<SceneOperation> operations;
    // Taken out first: an operation queued by a builder or by Complete waits for the next run.
    operations.swap(sceneOperations_);
    for (SceneOperation& op : operations) {
        if (op.load) {
            BuildScene(op.name, op.mode);
        } else {
            // The name is looked up now because an earlier operation may have unloaded the scene;
            // UnloadScene ignores null, and the operation still completes.
            UnloadScene(SceneManager::GetSceneByName(op.name));
        }
        op.operation->Complete();
    }
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    // Behaviours queued during a Start go into the other, empty vector and wait for the next
    // frame.
    startBatch_.swap(pendingStart_);
    for (Behaviour* behaviour : startBatch_) {
        // An entry may be queued twice, or be destroyed or disabled by an earlier Start in the
        // batch. One that is inactive now leaves the queue unstarted and must be queued again.
        if (behaviour->destroyed_ || behaviour->started_ || !behaviour->IsActiveAndEnabled()) continue;
        behaviour->started_ = true;
        AddToFrameLists(behaviour);
        behaviour->Start();
    }
    startBatch_.clear();
}

void Engine::RunUpdates() {
    bool drop = false;
    const std::size_t count = updaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = updaters_[i];
        // Tested at each call, since an earlier Update in this walk may have destroyed or disabled
        // this one.
        if (!b->updates_ || b->destroyed_ || !b->started_ || !b->IsActiveAndEnabled()) continue;
        b->Update();
        // A behaviour that keeps the default Update is called once, which clears updates_. It
        // leaves the list only after the walk, so the indexes do not shift.
        drop = drop || !b->updates_;
    }
    if (drop) EraseIf(updaters_, [](Behaviour* b) { return !b->updates_; });
}

void Engine::RunLateUpdates() {
    bool drop = false;
    const std::size_t count = lateUpdaters_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = lateUpdaters_[i];
        if (!b->lateUpdates_ || b->destroyed_ || !b->started_ || !b->IsActiveAndEnabled()) continue;
        b->LateUpdate();
        drop = drop || !b->lateUpdates_;
    }
    if (drop) EraseIf(lateUpdaters_, [](Behaviour* b) { return !b->lateUpdates_; });
}

void Engine::Sweep() {
    if (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        // Objects queued while this batch is destroyed go to the emptied vector and wait for the
        // next Sweep.
        batch.swap(pendingDestroy_);
        for (GameObject* object : batch) GameObject::DestroyImmediate(object);
    }
    if (!graveyardDirty_) return;
    graveyardDirty_ = false;
    auto dead = [](Behaviour* b) { return b->destroyed_; };
    // The behaviour lists are cleaned before objects_: the test reads destroyed_ through the
    // pointers, and the components go with their objects.
    EraseIf(allBehaviours_, dead);
    EraseIf(updaters_, dead);
    EraseIf(lateUpdaters_, dead);
    EraseIf(pendingStart_, dead);
    EraseIf(objects_, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyed(); });
}

void Engine::Step() { Step(true); }

void Engine::Step(bool sceneOperations) {
    time_.Advance(backend_.NextFrameDelta(*this), backend_.RealTime());
    backend_.PollEvents(*this);
    Input::BeginFrame();
    backend_.DeliverPointer(*this);
    RunStarts();
    RunUpdates();
    tasks_.ResumeDue(time_.frameCount, time_.elapsed, backend_.RealTime());
    RunLateUpdates();
    MainThreadDispatcher::Drain();
    Sweep();
    backend_.Render(*this);
    backend_.UpdateAudio(*this);
    backend_.EndFrame(*this);
    // Loads and unloads asked for in a frame are carried out once it is shown: a scene asked
    // for in the first frame (behind the splash) does not hold that frame back.
    if (!sceneOperations) return;
    RunSceneOperations();
    Sweep();
}

std::uint64_t Engine::Run(std::uint64_t maxFrames) {
    framesRun_ = 0;
    while (RunFrame(maxFrames)) {
    }
    return framesRun_;
}

bool Engine::RunFrame(std::uint64_t maxFrames) {
    Application::SetPlaying(true);
    if (Application::QuitRequested() || (maxFrames != 0 && framesRun_ >= maxFrames)) return false;
    // After the last frame nothing is shown again: a scene asked for in it is not built.
    const bool last = maxFrames != 0 && framesRun_ + 1 == maxFrames;
    // With maxFrames 3, the third call finds framesRun_ at 2 and counts as the last, so its scene
    // operations are left out; the fourth call returns false.
    Step(!last);
    ++framesRun_;
    return true;
}

void Engine::SendApplicationPause(bool paused) {
    // Walked by index against the live size: a handler may create behaviours, which can move the
    // vector's storage, and those are then reached too.
    for (std::size_t i = 0; i < allBehaviours_.size(); ++i) {
        Behaviour* b = allBehaviours_[i];
        if (b->awoken_ && b->IsActiveAndEnabled()) b->OnApplicationPause(paused);
    }
}

void Engine::SendApplicationFocus(bool focused) {
    for (std::size_t i = 0; i < allBehaviours_.size(); ++i) {
        Behaviour* b = allBehaviours_[i];
        if (b->awoken_ && b->IsActiveAndEnabled()) b->OnApplicationFocus(focused);
    }
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before any callback, so a nested call or the later one from the destructor does nothing.
    shutDown_ = true;
    // Before any object goes: no service thread may report to a destroyed one.
    beforeShutdown_.Raise();
    // The quit calls come before the root objects are destroyed below, so a handler can still use
    // other objects.
    for (std::size_t i = 0; i < allBehaviours_.size(); ++i) {
        Behaviour* b = allBehaviours_[i];
        if (b->awoken_ && b->IsActiveAndEnabled()) b->OnApplicationQuit();
    }
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        if (!object->IsDestroyed() && object->GetTransform().Parent() == nullptr) GameObject::DestroyImmediate(object);
    }
    for (auto& scene : scenes_) scene->loaded_ = false;
    activeScene_ = nullptr;
    Sweep();
    Application::SetPlaying(false);
}

// --- scenes --------------------------------------------------------------

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    if (Engine* engine = Engine::Current()) {
        engine->ForEachObject([&](GameObject& object) {
            if (object.GetTransform().Parent() == nullptr && object.scene_ == this) roots.push_back(&object);
        });
    }
    return roots;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) { SceneBuilders()[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return SceneBuilders().count(name) != 0; }

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    if (!IsRegistered(name)) {
        Log::Error("unknown scene \"" + name + "\"");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // Only queued here: RunSceneOperations builds the scene after a frame has been shown and then
    // completes the operation.
    engine->sceneOperations_.push_back({name, true, mode, operation});
    return operation;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine* engine = Engine::Current();
    // Builds at once, inside the caller's call: with Single, the caller's own object may be
    // destroyed before this returns, though its memory stays until Sweep.
    return engine ? engine->BuildScene(name, mode) : nullptr;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    Engine* engine = Engine::Current();
    if (engine == nullptr || GetSceneByName(name) == nullptr) return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    engine->sceneOperations_.push_back({name, false, LoadSceneMode::Additive, operation});
    return operation;
}

Scene* SceneManager::GetActiveScene() {
    Engine* engine = Engine::Current();
    return engine ? engine->activeScene_ : nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    Engine* engine = Engine::Current();
    // DontDestroyOnLoad is refused: as the active scene it would take new root objects, and a
    // Single load does not unload it.
    if (engine == nullptr || scene == nullptr || !scene->loaded_ || scene->name_ == DontDestroyOnLoadName) return false;
    engine->activeScene_ = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    Engine* engine = Engine::Current();
    if (engine == nullptr) return nullptr;
    for (auto& scene : engine->scenes_) {
        if (scene->loaded_ && scene->name_ == name) return scene.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> loaded;
    if (Engine* engine = Engine::Current()) {
        for (auto& scene : engine->scenes_) {
            if (scene->loaded_ && scene->name_ != DontDestroyOnLoadName) loaded.push_back(scene.get());
        }
    }
    return loaded;
}

}  // namespace Nuvra::Platform
