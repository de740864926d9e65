// rolvex: plays the game, runs it headless for tests and bots, and reads or
// writes the save record. Exit status: 0 success, 1 runtime failure, 2 bad
// input (options, asset files, an imported record).

#include <CLI/CLI.hpp>

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#include "OptionChecks.h"
#include "definitions/GameDefinitions.h"
#include "definitions/GameSettings.h"
#include "definitions/SceneDefs.h"
#include "foundation/EncryptionHelper.h"
#include "foundation/JsonSerialization.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/headless/HeadlessBackend.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "gameplay/PlayerController.h"
#include "platform/backend/web/WebPage.h"
#include "platform/core/Find.h"
#endif
#include "platform/backend/simulated/LocalGameStore.h"
#include "platform/backend/simulated/SimulatedWorld.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/math/Random.h"
#include "platform/storage/Preferences.h"
#include "progress/SaveData.h"
#include "progress/SaveDataRules.h"
#include "tools/AutoPlayer.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "tools/RunRecorder.h"
#include "tools/ServiceScreensPreview.h"
#include "tools/UiTestScene.h"
#include "tools/MenuPilot.h"
#include "tools/SceneTools.h"

namespace fs = std::filesystem;
using namespace Nuvra::Platform;
using namespace Nuvra::Games::Rolvex;

namespace {

constexpr int ExitRuntime = 1;
constexpr int ExitBadInput = 2;

struct Options {
    bool headless = false;
    std::uint64_t frames = 0;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string assetsDir;
    std::string importFile;
    bool autoplay = false;
    BotSettings bot;
    bool autostart = false;
    bool openShop = false;
    bool uiTest = false;
    std::string uiTestScreen;
    bool summary = false;
    std::string dumpPlacement;
    int hero = -1;
    int ambient = 0;
    std::string window;
    std::string screenshot;
    std::string dumpTexts;
    double fixedStep = 0.0;
    bool uncapped = false;
    std::string platform = "android";
    std::string servicesFile;
    std::string clock;
    std::optional<ClockSetting> clockSetting;
    std::string logLevel;
};

// SIGTERM and SIGINT quit as the game's own quit does, so the normal path saves.
// A lock-free store is all the handler does; the frame loop sees it next frame.
static_assert(std::atomic<bool>::is_always_lock_free);
void OnStopSignal(int /*signal*/) { Application::Quit(); }

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // A second signal ends the process at once, should the quit itself hang.
    action.sa_flags = SA_RESETHAND;
    // The reset to the default action is per signal: after one SIGINT a second one kills the
    // process, while a first SIGTERM still goes through the orderly quit.
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

fs::path AssetsFolder(const Options& options) {
    return options.assetsDir.empty() ? DefaultAssetsFolder() : fs::path(options.assetsDir);
}

fs::path DataFolder(const Options& options) {
    return options.dataDir.empty() ? Application::DefaultDataPath() : fs::path(options.dataDir);
}

void UseDataFolder(const Options& options) { Application::SetPersistentDataPath(DataFolder(options)); }

// Settings and definitions are checked before anything touches the save.
std::optional<GameAssets> LoadAssets(const Options& options) {
    Log::Debug("assets from " + AssetsFolder(options).string());
    auto assets = LoadGameAssets(AssetsFolder(options));
    if (!assets) {
        std::cerr << assets.Error() << "\n";
        return std::nullopt;
    }
    if (!options.servicesFile.empty()) {
        auto world = Nuvra::Platform::Services::LoadServicesWorld(options.servicesFile);
        if (!world) {
            std::cerr << world.Error() << "\n";
            return std::nullopt;
        }
        // The game's registration with the service stays whatever the world.
        world.Value().GameService.Catalogue = std::move(assets.Value().Services.GameService.Catalogue);
        assets.Value().Services = std::move(world.Value());
    }
    ConfigureSaveStore(assets.Value());
    return std::move(assets.Value());
}

// The assets, and the options that name something in them.
std::optional<GameAssets> LoadCheckedAssets(const Options& options) {
    std::optional<GameAssets> assets = LoadAssets(options);
    const auto& platformScreens = ServiceScreenNames();
    if (assets && !options.uiTestScreen.empty() && assets->Screens.Find(options.uiTestScreen) == nullptr &&
        std::find(platformScreens.begin(), platformScreens.end(), options.uiTestScreen) == platformScreens.end()) {
        std::cerr << "--ui-test " << options.uiTestScreen << ": expected the toolkit screen (no name) or one of";
        for (std::string_view name : ScreenNames()) std::cerr << " " << name;
        for (std::string_view name : platformScreens) std::cerr << " " << name;
        std::cerr << "\n";
        return std::nullopt;
    }
    return assets;
}

// Reads only: a missing folder, store or table is "no save record", and
// nothing is created; the record is judged as the game would load it. A record
// that does not match its digest is damaged even when the game can carry on from
// its copy: exit 1, saying which it will do.
int SaveDump(const fs::path& folder, const SaveLimits& limits) {
    using Nuvra::Utils::JsonSerialization;
    if (!Preferences::Open(folder, Preferences::Mode::ReadOnly)) {
        std::cerr << "the save store in " << folder.string() << " cannot be read\n";
        return ExitRuntime;
    }
    const JsonSerialization::Stored stored = JsonSerialization::Inspect();
    Preferences::Close();
    if (!stored.Record.Present && !stored.Copy.Present) {
        std::cerr << "no save record in " << folder.string() << "\n";
        return ExitRuntime;
    }
    if (!stored.Record.Clear) {
        const bool restorable = stored.Copy.Clear && ReadSaveData(*stored.Copy.Clear);
        std::cerr << "the stored save record is damaged (" << stored.Record.Problem << "); the game will set it aside and "
                  << (restorable              ? "restore its last good copy"
                      : stored.Copy.Present ? "start a fresh record (its last good copy is damaged too)"
                                            : "start a fresh record")
                  << "\n";
        return ExitRuntime;
    }
    const auto record = ReadSaveData(*stored.Record.Clear);
    if (!record) {
        std::cerr << "the stored save record is damaged, the game would set it aside: " << record.Error() << "\n";
        return ExitRuntime;
    }
    for (const SaveFault& fault : FindSaveFaults(record.Value(), limits)) {
        std::cerr << "warning: " << fault.Field << ": " << fault.Problem << "; the game repairs it to " << fault.Repair
                  << "\n";
    }
    std::cout << *stored.Record.Clear << "\n";
    return 0;
}

// A record the game writes is a few hundred bytes; this leaves room for long hand-made
// ones while a device such as /dev/zero cannot fill the memory.
constexpr std::size_t kMaxImportBytes = 64u << 20;

// Reads a regular file of at most `limit` bytes; anything else is said in `error`. A FIFO
// would block the open, and a device may never end.
std::optional<std::string> ReadRecordFile(const std::string& file, std::size_t limit, std::string& error) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) {
        error = "cannot open";
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = "not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open";
        return std::nullopt;
    }
    std::string text;
    char chunk[65536];
    // The size is not trusted: the file may grow while it is read.
    while (text.size() <= limit && (in.read(chunk, sizeof chunk) || in.gcount() > 0)) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (text.size() > limit) {
        error = "larger than " + std::to_string(limit >> 20) + " MiB, not a save record";
        return std::nullopt;
    }
    if (in.bad()) {
        error = "cannot read";
        return std::nullopt;
    }
    return text;
}

// The record is checked in full before the store is opened, so a refused one changes nothing.
int SaveImport(const std::string& file, const SaveLimits& limits) {
    std::string problem;
    const std::optional<std::string> text = ReadRecordFile(file, kMaxImportBytes, problem);
    if (!text) {
        std::cerr << file << ": " << problem << "\n";
        return ExitBadInput;
    }
    const auto record = ReadSaveData(*text);
    if (!record) {
        std::cerr << file << ": " << record.Error() << "\n";
        return ExitBadInput;
    }
    if (const std::vector<SaveFault> faults = FindSaveFaults(record.Value(), limits); !faults.empty()) {
        std::cerr << file;
        for (std::size_t i = 0; i < faults.size(); ++i) {
            std::cerr << (i == 0 ? ": " : "; ") << faults[i].Field << ": " << faults[i].Problem;
        }
        std::cerr << "\n";
        return ExitBadInput;
    }
    if (!Nuvra::Utils::JsonSerialization::SaveJSON(record.Value())) {
        std::cerr << "the save record could not be stored\n";
        return ExitRuntime;
    }
    return 0;
}

int ServicesDump(const fs::path& folder) {
    std::string error;
    if (!Nuvra::Platform::Services::DumpLocalGameService(folder, std::cout, error)) {
        std::cerr << error << "\n";
        return ExitRuntime;
    }
    return 0;
}

int SaveReset() {
    if (!Nuvra::Utils::JsonSerialization::EraseStored()) {
        std::cerr << "the save record could not be erased\n";
        return ExitRuntime;
    }
    return 0;
}

// Checks the options that depend on the content and seeds the shared random source.
bool PrepareRun(const Options& options, const GameAssets& assets) {
    // The size is cast to int because comparing -1 with an unsigned size would turn it into a huge
    // number and refuse the default. With 4 heroes, -1 to 3 pass and 4 is refused. The upper limit
    // comes from the loaded definitions, so the parser could not check it.
    if (options.hero >= static_cast<int>(assets.Game.charactersShopData.size())) {
        std::cerr << "--hero " << options.hero << ": there are " << assets.Game.charactersShopData.size()
                  << " heroes (0 to " << assets.Game.charactersShopData.size() - 1 << ")\n";
        return false;
    }
    if (options.ambient >= static_cast<int>(assets.Game.ambients.size())) {
        std::cerr << "--ambient " << options.ambient << ": there are " << assets.Game.ambients.size()
                  << " ambients (0 to " << assets.Game.ambients.size() - 1 << ")\n";
        return false;
    }
    // Seeding waits until the checks have passed and comes before the scenes are built, so with
    // --seed their draws start from a known state.
    Random::InitState(options.seed ? *options.seed : std::random_device{}());
    Application::EmulatePlatform(options.platform == "ios"       ? RuntimePlatform::IPhonePlayer
                                 : options.platform == "android" ? RuntimePlatform::Android
                                                                 : RuntimePlatform::Other);
    return true;
}

// What the tools add to the main scene when it has been built behind the splash.
struct SessionTools {
    // Stays null until the main scene is built, so a session that ends during the splash has no
    // recorder. Play tests for that before asking for a summary.
    RunRecorder* recorder = nullptr;
    bool failed = false;  // said why; the session quits
};

// Registers the game's scenes with the recorder and, when asked, the bot, and
// starts the game from the splash scene.
void AssembleGame(const Options& options, const GameAssets& assets, SessionTools& tools) {
    SceneOptions scene{options.hero, [&options, &tools](const MainSceneParts& parts) {
                           tools.recorder =
                               GameObject::Create("RunRecorder")->AddComponent<RunRecorder>(*parts.Drum);
                           if (!options.dumpPlacement.empty() && !tools.recorder->DumpPlacementTo(options.dumpPlacement)) {
                               tools.failed = true;
                               Application::Quit();
                               return;
                           }
                           if (parts.Canvas != nullptr) HearScreens(*parts.Canvas, *tools.recorder);
                           // The pilot goes through the screens' buttons as a player does; the bot
                           // plans the way and steers with the pilot's taps on the in-game screen.
                           if (!options.autoplay && !options.autostart && !options.openShop) return;
                           const MenuPilot::Style style = options.openShop   ? MenuPilot::Style::ShopWindow
                                                          : options.autoplay ? MenuPilot::Style::Player
                                                                             : MenuPilot::Style::Quick;
                           MenuPilot* pilot =
                               GameObject::Create("MenuPilot")->AddComponent<MenuPilot>(parts.Pilot, style);
                           if (options.autoplay) AddBot(parts, options.bot, pilot);
                       }};
    scene.Screens = &assets.Screens;
    scene.FirstAmbient = options.ambient;
    RegisterGameScenes(assets.Game, assets.Scene, std::move(scene));
    Application::SetPlaying(true);
    SceneManager::LoadScene(SplashSceneName);
}

// The one way a game runs, headless, in a window or in a page: the engine on `backend`,
// the scene (or the toolkit test screen), frames until --frames, quit or a stop signal,
// then an orderly close with the final save. Finish fails when the session's progress
// was not stored.
class GameSession {
public:
    GameSession(Backend& backend, const Options& options, const GameAssets& assets)
        : backend_(backend), options_(options), assets_(assets), engine_(backend) {}

    /// Opens the backend, the simulated world and the first scene; false when the backend cannot run.
    bool Start(Nuvra::Platform::Services::SimulatedWorldOptions world) {
        // Before the backend starts: SDL then leaves these two signals to us.
        CatchStopSignals();
        if (!backend_.Init(engine_)) return false;
        world.DataFolder = Application::PersistentDataPath();
        // The network's own draws, apart from the game's, yet repeatable with --seed.
        world.Seed = options_.seed ? *options_.seed ^ 0x9e3779b97f4a7c15ull : std::random_device{}();
        Nuvra::Platform::Services::OutsideWorld::Install(
            Nuvra::Platform::Services::MakeSimulatedWorld(assets_.Services, world));
        if (options_.uiTest) {
            RegisterUiTestScene(&assets_.Screens, options_.uiTestScreen, &assets_.Services.GameService.Catalogue);
            SceneManager::LoadScene(UiTestSceneName);
        } else {
            AssembleGame(options_, assets_, tools_);
        }
        return true;
    }

    /// One frame; false, running none, once the session is over.
    bool Frame() { return engine_.RunFrame(options_.frames); }

    /// What the summary says now (empty before the game has loaded).
    std::string Summary() const {
        return tools_.recorder != nullptr ? tools_.recorder->Summary(engine_.FramesRun()) : std::string();
    }
    Engine& GetEngine() { return engine_; }

    int Finish() {
        if (options_.summary && !options_.uiTest && tools_.recorder == nullptr) {
            std::cerr << "no summary: the session ended before the game had loaded\n";
        }
        const std::string summary = Summary();
        if (tools_.recorder != nullptr && !tools_.recorder->FinishPlacement()) tools_.failed = true;
        engine_.Shutdown();
        // A failed save keeps its writes pending (the reason is logged); the stored record stays the last one saved.
        const bool saved = !Preferences::HasUnsavedChanges();
        Preferences::Close();
        const bool closed = backend_.Shutdown();
        if (options_.summary && !summary.empty()) std::cout << summary << std::endl;
        if (!saved) {
            std::cerr << "the progress of this session could not be saved\n";
            return ExitRuntime;
        }
        return closed && !tools_.failed ? 0 : ExitRuntime;
    }

private:
    Backend& backend_;
    const Options& options_;
    const GameAssets& assets_;
    Engine engine_;
    SessionTools tools_;
};

int Play(Backend& backend, const Options& options, const GameAssets& assets,
         Nuvra::Platform::Services::SimulatedWorldOptions world) {
    GameSession session(backend, options, assets);
    if (!session.Start(std::move(world))) return ExitRuntime;
    while (session.Frame()) {
    }
    return session.Finish();
}

// Plays with the wall clock and the simulated world running on `backend`'s real time, which
// follows its frames: a clock set to an instant runs on with them, so a session repeats exactly.
// The ad network answers on the main thread at the frame's time: on its own thread an answer
// lands whenever the machine gets round to it, frames late under load.
int PlayOnFramesTime(Backend& backend, const Options& options, const GameAssets& assets,
                     Nuvra::Platform::Services::SimulatedWorldOptions world) {
    Clock::SetRunningSource([&backend] { return backend.RealTime(); });
    // An instant asked for is the first frame's: the start-up before it (loading, a window
    // opening) takes longer on a loaded machine and is no time of the session.
    if (options.clockSetting && options.clockSetting->kind == ClockSetting::Kind::Instant) {
        Clock::StartAt(options.clockSetting->value);
    }
    world.AdEventsOnMainThread = true;
    const int status = Play(backend, options, assets, std::move(world));
    Clock::SetRunningSource({});
    return status;
}

int RunHeadless(const Options& options, const GameAssets& assets) {
    if (!PrepareRun(options, assets)) return ExitBadInput;
    HeadlessBackend backend;
    backend.SetRealTimeFollowsFrames(true);
    return PlayOnFramesTime(backend, options, assets, {});
}

#if defined(__EMSCRIPTEN__)
// The page's game. main returns to the browser before the first frame, so all of it lives
// on the heap, and each of the page's animation frames runs one frame of it.
struct PageGame {
    Options options;
    std::optional<GameAssets> assets;
    std::unique_ptr<Desktop::DesktopBackend> backend;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<Desktop::WebPage> page;
};
PageGame* g_pageGame = nullptr;
std::string g_pageState;  // what rolvex_test_state last answered

void PageFrame(void* data) {
    auto* game = static_cast<PageGame*>(data);
    if (!game->page->Visible()) return;
    if (game->session->Frame()) {
        game->page->AfterFrame();
        return;
    }
    emscripten_cancel_main_loop();
    const int status = game->session->Finish();
    Desktop::WebPage::SyncStorage();
    game->page.reset();
    g_pageGame = nullptr;
    delete game;
    std::cout.flush();
    emscripten_force_exit(status);
}

int RunInPage(Desktop::DesktopConfig config, const Options& options) {
    auto game = std::make_unique<PageGame>();
    game->options = options;
    // No second core in the page: the data loads while the window is hidden.
    game->backend = std::make_unique<Desktop::DesktopBackend>(std::move(config));
    if (!game->backend->OpenWindow()) return ExitRuntime;
    // A scene held still under the menus is copied out of the frame, which the page's
    // canvas does not allow the way a window does: it is drawn every frame instead.
    game->backend->SetKeepsStillScenes(false);
    game->assets = LoadCheckedAssets(game->options);
    if (!game->assets) return ExitBadInput;
    if (!PrepareRun(game->options, *game->assets)) return ExitBadInput;
    Nuvra::Platform::Services::SimulatedWorldOptions world;
    world.PlayerAtScreen = true;
    // No threads in the page: the ad network answers on the main thread.
    world.AdEventsOnMainThread = true;
    game->session = std::make_unique<GameSession>(*game->backend, game->options, *game->assets);
    if (!game->session->Start(std::move(world))) return ExitRuntime;
    game->page = std::make_unique<Desktop::WebPage>(*game->backend, game->session->GetEngine());
    g_pageGame = game.release();
    emscripten_set_main_loop_arg(PageFrame, g_pageGame, 0, 0);
    return 0;
}
#endif

int RunDesktop(const Options& options) {
    Desktop::DesktopConfig config;
    if (!options.window.empty() && !Desktop::ParseWindowSize(options.window, config.width, config.height)) {
        std::cerr << "--window " << options.window << ": expected WIDTHxHEIGHT, e.g. 540x960\n";
        return ExitBadInput;
    }
    UseDataFolder(options);
    config.assetsFolder = AssetsFolder(options);
#if defined(__EMSCRIPTEN__)
    // The page has no cache folder of its own: the drawings stay with the saves in its storage.
    // Not through the application's path, which makes the folder: bad input leaves none behind.
    config.cacheFolder = DataFolder(options) / "cache";
#else
    config.cacheFolder = Application::DefaultCachePath();
#endif
    Log::Debug("drawn pictures cached in " + (config.cacheFolder.empty() ? "no folder" : config.cacheFolder.string()));
    config.screenshotFile = options.screenshot;
    config.textsFile = options.dumpTexts;
    config.fixedStep = options.fixedStep;
    config.uncapped = options.uncapped;
    config.exitAfterShutdown = true;
#if defined(__EMSCRIPTEN__)
    return RunInPage(std::move(config), options);
#endif
    Desktop::DesktopBackend backend(config);
    // The data loads on a core of its own while the renderer builds its programs; not while the
    // GL driver loads, which it slows by more than it takes. The window stays hidden until the
    // data has passed its checks. A window that fails is told at once, after which Init fails.
    const bool opened = backend.OpenWindow();
    std::future<std::optional<GameAssets>> loading =
        std::async(std::launch::async, [&options] { return LoadCheckedAssets(options); });
    if (opened) backend.PrepareDrawing();
    const std::optional<GameAssets> loaded = loading.get();
    if (!loaded) return ExitBadInput;
    const GameAssets& assets = *loaded;
    if (!PrepareRun(options, assets)) return ExitBadInput;
    Nuvra::Platform::Services::SimulatedWorldOptions world;
    world.PlayerAtScreen = true;
    // A fixed step makes real time the frames' too, so a windowed check repeats exactly.
    if (options.fixedStep > 0.0) return PlayOnFramesTime(backend, options, assets, std::move(world));
    return Play(backend, options, assets, std::move(world));
}

// The option's value (checked by the parser) or the environment's, which is said when it is no level.
bool UseLogLevel(const char* name) {
    if (name == nullptr || *name == '\0') return true;
    const std::optional<LogLevel> level = ParseLogLevel(name);
    if (!level) {
        std::cerr << "ROLVEX_LOG=" << name << ": expected error, warning, info or debug\n";
        return false;
    }
    Log::SetLevel(*level);
    return true;
}

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Rolvex: run the drum, dodge the obstacles, collect gems."};
    app.set_version_flag("--version", "rolvex " + std::string(Application::Version()));
    app.footer(
        "Exit status: 0 success; 1 runtime failure, also when the progress of the session could not be saved; "
        "2 bad input (options, asset files, an imported record). SIGTERM and SIGINT quit as the game does, "
        "saving the progress first.");
    Options options;
    CLI::Option* headless = app.add_flag("--headless", options.headless, "Run without window or sound (tests, bots)");
    app.add_option("--frames", options.frames, "Stop after N frames (0: until quit)")->check(WholeNumber(UINT64_MAX));
    app.add_option("--seed", options.seed, "Seed of the shared random source (default: random)")
        ->check(WholeNumber(UINT64_MAX));
    app.add_option("--data-dir", options.dataDir, "Folder of saves and preferences (default: $XDG_DATA_HOME/rolvex)");
    CLI::Option* autoplay =
        app.add_flag("--autoplay", options.autoplay,
                     "A bot plays: starts runs, steers for the free lane, takes the continue, restarts after a crash; "
                     "a paused run it resumes once the window has the focus");
    app.add_option("--bot-reaction", options.bot.ReactionMs,
                   "Milliseconds of game time from an obstacle coming into view to the bot's first reaction (default: 0)")
        ->check(DecimalNumber(0.0, 10000.0))
        ->needs(autoplay);
    app.add_option("--bot-jitter", options.bot.JitterMs,
                   "Spread (standard deviation, ms) of the bot's tap timing, drawn from the seeded random source (default: 0)")
        ->check(DecimalNumber(0.0, 10000.0))
        ->needs(autoplay);
    CLI::Option* uiTest = app.add_option("--ui-test", options.uiTestScreen,
                                         "Show the user-interface test screen instead of the game; with a screen's "
                                         "name (--ui-test=PanelGameOver), that screen of screens.json, open; or "
                                         "the platform's ExitDialog, Leaderboard, Leaderboards or Achievements")
                              ->expected(0, 1)
                              ->excludes(headless);
    CLI::Option* autostart =
        app.add_flag("--autostart", options.autostart, "Start a run at once and another after each game over");
    app.add_flag("--open-shop", options.openShop, "Go from the main menu to the hero shop and stay there (screenshots)")
        ->excludes(autoplay)
        ->excludes(autostart);
    app.add_flag("--summary", options.summary, "Print one JSON line at exit: frames, runs, score, best, gems, dailyTier, heroesOwned, pieces, crashes, continues, pauses, ...");
    app.add_option("--dump-placement", options.dumpPlacement, "Write one CSV row per laid piece to FILE");
    app.add_option("--hero", options.hero, "Play hero N in this run instead of the saved choice (which stays stored)")
        ->check(WholeNumber(INT_MAX));
    app.add_option("--ambient", options.ambient, "Start every run in ambient N instead of the first (screenshots, checks)")
        ->check(WholeNumber(INT_MAX));
    app.add_option("--window", options.window, "Window size WIDTHxHEIGHT (default: 540x960)")
        ->check(WindowSize())
        ->excludes(headless);
    app.add_option("--fixed-step", options.fixedStep, "Seconds of game time per frame, whatever the clock (repeatable runs)")
        ->check(DecimalNumber(0.001, 0.1))
        ->excludes(headless);
    app.add_flag("--uncapped", options.uncapped, "Draw frames as fast as they can be drawn: no vsync, no pacing (measuring)")
        ->excludes(headless);
    app.add_option("--screenshot", options.screenshot, "Write the last frame drawn to FILE as PNG at exit")->excludes(headless);
    app.add_option("--dump-texts", options.dumpTexts,
                   "Write the texts of the last frame drawn, with their bounds in window pixels, to FILE as JSON at exit")
        ->excludes(headless);
    app.add_option("--platform", options.platform,
                   "Phone platform the game behaves as: android, ios or other (the development substitutes)")
        ->check(CLI::IsMember({"android", "ios", "other"}));
    app.add_option("--services", options.servicesFile,
                   "Description of the simulated outside world (ads, game service, remote settings); "
                   "default: services.json of the assets")
        ->check(CLI::ExistingFile);
    app.add_option("--clock", options.clock,
                   "Wall clock of the game (UTC): an instant such as 2026-12-25T08:00:00Z or 2026-12-25T09:00:00+01:00, "
                   "from which it runs on, or an offset from now such as +25h, -30m, +2d, +1d2h (daily rewards, stamps)")
        ->check(ClockValue());
    CLI::Option* logLevel =
        app.add_option("--log-level", options.logLevel,
                       "How much the log prints to standard error: error, warning (the default: warnings and errors), "
                       "info or debug; without it, $ROLVEX_LOG")
            ->check(CLI::IsMember({"error", "warning", "info", "debug"}));
    app.add_option("--assets", options.assetsDir, "Folder of game data (default: the installed or source-tree assets)")
        ->check(CLI::ExistingDirectory);

    CLI::App* save = app.add_subcommand("save", "Read or write the save record");
    save->require_subcommand(1);
    save->add_option("--data-dir", options.dataDir, "Folder of saves and preferences");
    CLI::App* dump = save->add_subcommand("dump", "Print the stored record as JSON");
    CLI::App* importCommand = save->add_subcommand("import", "Store a JSON record through the save store");
    importCommand->add_option("file", options.importFile, "JSON file holding the record")->required();
    CLI::App* reset = save->add_subcommand("reset", "Erase the stored record");
    CLI::App* services = app.add_subcommand("services", "Read the local game service's records");
    services->require_subcommand(1);
    services->add_option("--data-dir", options.dataDir, "Folder of saves and preferences");
    CLI::App* servicesDump = services->add_subcommand("dump", "Print its leaderboards and achievements as JSON");
    // Options such as --data-dir may follow the subcommand as well.
    for (CLI::App* command : {save, dump, importCommand, reset, services, servicesDump}) command->fallthrough();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error);
        return status == 0 ? 0 : ExitBadInput;
    }

    options.uiTest = uiTest->count() > 0;
    if (!UseLogLevel(logLevel->count() > 0 ? options.logLevel.c_str() : std::getenv("ROLVEX_LOG"))) return ExitBadInput;
    if (!options.clock.empty()) {
        std::string error;
        // Checked by the parser; read again here for the value.
        options.clockSetting = ParseClockSetting(options.clock, error);
        if (options.clockSetting) ApplyClockSetting(*options.clockSetting);
    }
    if (!options.headless && !*save && !*services) return RunDesktop(options);
    const std::optional<GameAssets> assets = LoadCheckedAssets(options);
    if (!assets) return ExitBadInput;
    UseDataFolder(options);
    const SaveLimits limits = SaveLimits::For(assets->Game);

    if (*services && *servicesDump) return ServicesDump(DataFolder(options));
    if (*save) {
        if (*dump) return SaveDump(DataFolder(options), limits);
        if (*importCommand) return SaveImport(options.importFile, limits);
        if (*reset) return SaveReset();
    }
    return RunHeadless(options, *assets);
}

}  // namespace

#if defined(__EMSCRIPTEN__)
// The page's test hook (window.rolvexState() in page.js): the summary as the command line
// prints it, and the hero's lane, so a scripted player can see its taps land.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rolvex_test_state() {
    if (g_pageGame == nullptr || g_pageGame->session == nullptr) return "{}";
    nlohmann::json state = nlohmann::json::object();
    const std::string summary = g_pageGame->session->Summary();
    if (!summary.empty()) state["summary"] = nlohmann::json::parse(summary);
    if (const auto* hero = FindFirstObjectByType<PlayerController>()) state["lane"] = hero->CurrentLane();
    g_pageState = state.dump();
    return g_pageState.c_str();
}

#endif

int main(int argc, char** argv) {
#if defined(__EMSCRIPTEN__)
    // An exception that escapes is otherwise only a number in the page's console.
    int status = ExitRuntime;
    try {
        status = RunCommandLine(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "rolvex: stopped by an unexpected error: " << error.what() << "\n";
    }
    // The page's game runs on after main; anything else (node, a refused start) ends here with
    // its status, which the runtime would otherwise keep to itself.
    if (g_pageGame == nullptr) {
        std::cout.flush();
        emscripten_force_exit(status);
    }
    return status;
#else
    return RunCommandLine(argc, argv);
#endif
}
