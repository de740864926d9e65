/*
 * Reads the JSON files of an assets folder into one GameAssets value, picks the default folder,
 * and passes the save pass phrase and salt to the encryption helper. Loading goes file by file and
 * returns the error of the first one that fails, so a caller gets either a filled value or one
 * error. ConfigureSaveStore takes its two values from the loaded settings, so the load comes
 * first.
 */
#include "scenes/GameAssets.h"

#include "foundation/EncryptionHelper.h"
#include "platform/storage/StoreFiles.h"
#include "screens/ScreenBindings.h"

namespace Nuvra::Games::Rolvex {

namespace fs = std::filesystem;

namespace {

// The first picture an element of `element` draws whose file is there but is no file (a
// folder, a FIFO): the renderer would fail reading it in the middle of a frame.
const std::string* UnreadablePicture(const UiElementDef& element, const fs::path& pictures) {
    // The sprite name is a stem: "sound-on" is looked up as sound-on.svg in `pictures`.
    if (element.Image && !element.Image->Sprite.empty() &&
        Nuvra::Platform::IsThereButNotARegularFile(pictures / (element.Image->Sprite + ".svg"))) {
        return &element.Image->Sprite;
    }
    // Parents are checked before their children, depth first. The pointer returned leads into the
    // element tree and is good only while that tree lives.
    for (const UiElementDef& child : element.Children) {
        if (const std::string* name = UnreadablePicture(child, pictures)) return name;
    }
    return nullptr;
}

}  // namespace

LoadResult<GameAssets> LoadGameAssets(const fs::path& folder) {
    GameAssets assets;
    assets.Folder = folder;
    auto settings = LoadGameSettings(folder / "settings.json");
    if (!settings) return LoadResult<GameAssets>::Failure(settings.Error());
    assets.Settings = std::move(settings.Value());
    auto game = LoadGameDefinitions(folder / "game.json");
    if (!game) return LoadResult<GameAssets>::Failure(game.Error());
    assets.Game = std::move(game.Value());
    // Needs assets.Game already filled, since the scene is loaded against the definitions.
    auto scene = LoadSceneDefs(folder / "scene.json", assets.Game);
    if (!scene) return LoadResult<GameAssets>::Failure(scene.Error());
    assets.Scene = std::move(scene.Value());
    auto screens = LoadScreenDefs(folder / "screens.json", ScreenContracts());
    if (!screens) return LoadResult<GameAssets>::Failure(screens.Error());
    assets.Screens = std::move(screens.Value());
    for (const auto& [name, screen] : assets.Screens.Screens) {
        if (const std::string* picture = UnreadablePicture(screen.Root, folder / "ui")) {
            return LoadResult<GameAssets>::Failure((folder / "ui" / (*picture + ".svg")).string() +
                                                   ": not a regular file (screens.json: " + name +
                                                   " draws the picture \"" + *picture + "\")");
        }
    }
    auto services = Nuvra::Platform::Services::LoadServicesWorld(folder / "services.json");
    if (!services) return LoadResult<GameAssets>::Failure(services.Error());
    assets.Services = std::move(services.Value());
    auto catalogue = Nuvra::Platform::Services::LoadGameServiceCatalogue(folder / "gameservice.json");
    if (!catalogue) return LoadResult<GameAssets>::Failure(catalogue.Error());
    // Goes inside Services, so it must follow the assignment above, which replaces the whole
    // struct.
    assets.Services.GameService.Catalogue = std::move(catalogue.Value());
    return LoadResult<GameAssets>::Success(std::move(assets));
}

fs::path DefaultAssetsFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Where the install put them, seen from the program, under whatever prefix it went.
        const fs::path installed = (exe.parent_path() / ROLVEX_INSTALLED_ASSETS).lexically_normal();
        // game.json marks a real assets folder. An error while looking counts as absent, and the
        // source tree's folder is used.
        if (fs::exists(installed / "game.json", ec)) return installed;
    }
    return ROLVEX_SOURCE_ASSETS;
}

void ConfigureSaveStore(const GameAssets& assets) {
    Nuvra::Utils::EncryptionHelper::Configure(assets.Settings.SavePassPhrase, assets.Settings.SaveSalt);
}

}  // namespace Nuvra::Games::Rolvex
