#pragma once
// Everything the game reads from its assets folder, loaded and checked in one
// go before anything touches the save.

#include <filesystem>

#include "definitions/GameDefinitions.h"
#include "definitions/GameSettings.h"
#include "definitions/SceneDefs.h"
#include "definitions/ScreenDefs.h"
#include "platform/json/LoadResult.h"
#include "platform/services/OutsideWorld.h"

namespace Nuvra::Games::Rolvex {

struct GameAssets {
    std::filesystem::path Folder;
    GameSettings Settings;
    GameDefinitions Game;
    SceneDefs Scene;
    ScreenDefs Screens;
    /// The outside world the simulated services stand for.
    Nuvra::Platform::Services::ServicesWorld Services;
};

/// Loads settings.json, game.json, scene.json, screens.json, services.json and gameservice.json from
/// `folder`; the error is one line naming the file, the field and what is wrong.
LoadResult<GameAssets> LoadGameAssets(const std::filesystem::path& folder);

/// The installed assets (share/games/rolvex/assets beside the program's games/ by default),
/// else the source tree's.
std::filesystem::path DefaultAssetsFolder();

/// Sets up the save cipher from the settings.
void ConfigureSaveStore(const GameAssets& assets);

}  // namespace Nuvra::Games::Rolvex
