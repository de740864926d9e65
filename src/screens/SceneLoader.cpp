#include "screens/SceneLoader.h"

#include "platform/app/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "services/ThirdPartyManager.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::SceneManager;

void SceneLoader::Awake() { Nuvra::Platform::Time::SetTargetFrameRate(60); }

void SceneLoader::Start() { StartCoroutine(LoadMainSceneCoroutine()); }

Nuvra::Platform::Coroutine SceneLoader::LoadMainSceneCoroutine() {
    const Nuvra::Platform::AsyncOperationPtr load =
        SceneManager::LoadSceneAsync(MainScene, Nuvra::Platform::LoadSceneMode::Additive);
    if (!load) co_return;  // unknown scene: logged by the scene manager; the splash stays
    while (!load->IsDone()) co_await Nuvra::Platform::NextFrame{};
    SceneManager::SetActiveScene(SceneManager::GetSceneByName(MainScene));
    const ThirdPartyManager* manager = ThirdPartyManager::Instance();
    if (manager != nullptr && manager->ThirdPartiesLoaded()) {
        StartCoroutine(DelayUnloadSplash());
    } else {
        // The event is raised once; the loader goes with the splash, which ends the subscription.
        Listen<&SceneLoader::OnThirdPartiesLoadedHandler>(ThirdPartyManager::OnThirdPartiesLoaded);
    }
}

void SceneLoader::OnThirdPartiesLoadedHandler() { StartCoroutine(DelayUnloadSplash()); }

Nuvra::Platform::Coroutine SceneLoader::DelayUnloadSplash() {
    co_await Nuvra::Platform::NextFrame{};
    SceneManager::UnloadSceneAsync(SplashScene);
}

}  // namespace Nuvra::Games::Rolvex
