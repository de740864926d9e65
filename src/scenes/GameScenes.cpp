#include "scenes/GameScenes.h"

#include "definitions/Game.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::GameObject;
using Nuvra::Platform::Scene;
using Nuvra::Platform::SceneManager;

void RegisterGameScenes(const GameDefinitions& definitions) {
    SceneManager::RegisterScene(MainSceneName, [definitions](Scene&) {
        GameObject::Create("Game")->AddComponent<Game>(definitions);
    });
}

}  // namespace Nuvra::Games::Rolvex
