#pragma once
// The game's scenes, built from the designer data. This is where the objects
// a level editor would place are created and configured.

#include "definitions/GameDefinitions.h"

namespace Nuvra::Games::Rolvex {

inline constexpr const char* MainSceneName = "MainScene";

/// Makes the game's scenes loadable by name.
void RegisterGameScenes(const GameDefinitions& definitions);

}  // namespace Nuvra::Games::Rolvex
