#pragma once
// The splash scene's loader: it loads the game's scene behind the splash,
// makes it the active scene, and removes the splash once the outside
// services have started (or given up), so the player never sees a half-built
// game or a menu whose services are not there yet.

#include <string>

#include "platform/core/Component.h"
#include "platform/tasks/Coroutine.h"

namespace Nuvra::Platform {
class Image;
}

namespace Nuvra::Games::Rolvex {

class SceneLoader : public Nuvra::Platform::Behaviour {
public:
    static inline const std::string SplashScene = "SplashScene";
    static inline const std::string MainScene = "MainScene";

    explicit SceneLoader(Nuvra::Platform::Image* splash = nullptr) : _splash(splash) {}

protected:
    void Awake() override;
    void Start() override;

private:
    Nuvra::Platform::Coroutine LoadMainSceneCoroutine();
    void OnThirdPartiesLoadedHandler();
    Nuvra::Platform::Coroutine DelayUnloadSplash();

    [[maybe_unused]] Nuvra::Platform::Image* _splash;  // the designers' picture; shown, never read
};

}  // namespace Nuvra::Games::Rolvex
