#include "definitions/Game.h"

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/core/Find.h"
#include "platform/core/RunState.h"

namespace Nuvra::Games::Rolvex {
namespace {
// Readers get empty records rather than a crash when the object is missing.
const GameDefinitions& Missing() {
    static const GameDefinitions empty;
    return empty;
}

// The object found by the last search of this run.
struct LastFound {
    Nuvra::Platform::WeakRef<Game> game;
};
}  // namespace

Game* Game::Instance() {
    LastFound& last = Nuvra::Platform::RunState<LastFound>();
    if (Game* cached = last.game.Get()) return cached;
    Game* found = Nuvra::Platform::FindFirstObjectByType<Game>();
    if (found == nullptr) {
        Nuvra::Platform::Log::Error("No hay GameDef en la escena!");
        return nullptr;
    }
    last.game = found;
    if (Nuvra::Platform::Application::IsPlaying()) {
        Nuvra::Platform::GameObject::DontDestroyOnLoad(&found->GetGameObject());
    }
    return found;
}

const GameDefinitions& Game::Definitions() {
    Game* game = Instance();
    return game ? game->definitions_ : Missing();
}

const PathDef& Game::Path() { return Definitions().path; }
const std::vector<AmbientDef>& Game::Ambients() { return Definitions().ambients; }
const std::vector<ObstacleDef>& Game::Obstacles() { return Definitions().obstacles; }
const std::vector<SidePropsDef>& Game::SideProps() { return Definitions().sideProps; }
const std::vector<CharacterShopDataDef>& Game::CharactersShopData() { return Definitions().charactersShopData; }
const AdsDef& Game::Ads() { return Definitions().ads; }
const GameServicesDef& Game::GameServices() { return Definitions().gameServices; }
const std::string& Game::PrivacyPolicyURL() { return Definitions().privacyPolicyURL; }

}  // namespace Nuvra::Games::Rolvex
