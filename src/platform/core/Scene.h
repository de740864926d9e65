#pragma once
// Scenes are named sets of root objects built by code registered by name.
// Loads and unloads are asynchronous: they complete in a later frame.

#include <functional>
#include <string>
#include <vector>

#include "platform/tasks/AsyncOperation.h"

namespace Nuvra::Platform {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    /// Current root objects (not destroyed), in creation order.
    std::vector<GameObject*> RootObjects() const;

private:
    friend class Engine;
    friend class SceneManager;
    std::string name_;
    bool loaded_ = false;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    /// Makes a scene loadable by name; the builder creates its objects.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    /// Builds the scene during a later frame; Single first unloads every scene
    /// but the one that survives loads. Unknown names log an error and yield null.
    static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Builds at once (start-up and tests).
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    /// Loaded scenes, the one that survives loads excluded.
    static std::vector<Scene*> LoadedScenes();
};

}  // namespace Nuvra::Platform
