#pragma once
// The game's scenes, built from the designer data. This is where the objects
// a level editor would place are created and configured.

#include <functional>
#include <utility>

#include "definitions/GameDefinitions.h"
#include "definitions/SceneDefs.h"
#include "definitions/ScreenDefs.h"
#include "screens/PilotTargets.h"

namespace Nuvra::Games::Rolvex {

inline constexpr const char* MainSceneName = "MainScene";
inline constexpr const char* SplashSceneName = "SplashScene";

class GameCanvas;
class PathGenerator;
class PlayerController;
class RunPause;
class RunRevive;

/// What tools and bots hold on to in a built main scene.
struct MainSceneParts {
    PathGenerator* Drum = nullptr;
    PlayerController* Hero = nullptr;
    RunRevive* Revive = nullptr;
    /// The run's pause, when the scene has screens to resume it from.
    RunPause* Pause = nullptr;
    /// The screens, when the scene has them.
    GameCanvas* Canvas = nullptr;
    /// What a pilot taps to play through the screens.
    PilotTargets Pilot;
};

/// Choices made on the command line rather than by the designers.
struct SceneOptions {
    SceneOptions(int hero = -1, std::function<void(const MainSceneParts&)> onBuilt = {})
        : Hero(hero), OnBuilt(std::move(onBuilt)) {}

    /// Plays this hero instead of the saved choice (bots, demos) without storing it; -1 keeps the choice.
    int Hero = -1;
    /// The screens' layout; without it the scene has no screens (tests and benchmarks of the run alone).
    const ScreenDefs* Screens = nullptr;
    /// Runs start in this ambient (screenshots and checks); 0 is the first.
    int FirstAmbient = 0;
    /// Runs at the end of every build of the main scene, inside it: what tools add (a recorder, a bot).
    std::function<void(const MainSceneParts&)> OnBuilt;
};

/// Makes the game's scenes loadable by name: the main scene and, with screens, the splash that loads it.
void RegisterGameScenes(const GameDefinitions& definitions, const SceneDefs& scene, SceneOptions options = {});

}  // namespace Nuvra::Games::Rolvex
