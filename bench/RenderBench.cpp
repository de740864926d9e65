// Frames per second of the desktop build, drawn by whatever GL the machine has
// (the software rasteriser offscreen), next to two reference frames in the same
// window: clear and present, and one flat full-screen quad (a constant colour,
// no work per pixel). The three alternate in blocks, so a change in the
// machine's load falls on all of them alike. Every frame is finished on the GPU
// before it is timed. The game is measured in three scenes: a run with the
// in-game screen over it, the main menu open over the drum, and the game-over
// screen over a stopped run. Run pinned to two cores:
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy taskset -c 0,1 rolvex_render_bench [blocks] [frames per block]
// A third argument (run, menu, gameover) measures that scene alone, as a profiler wants it.
// "still" is the share of game frames whose scene stood still, so its kept picture was shown.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "tools/AutoPlayer.h"
#include "tools/SceneTools.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/storage/Preferences.h"
#include "gameplay/GameManager.h"
#include "scenes/GameScenes.h"
#include "screens/GameCanvas.h"
#include "services/ThirdPartyManager.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Games::Rolvex;

namespace {

using Clock = std::chrono::steady_clock;

enum Kind { Clear, Flat, Game, KindCount };
constexpr std::array<const char*, KindCount> KindNames{"clear+swap", "flat quad", "game"};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct Spread {
    double median = 0.0, least = 0.0, most = 0.0;
};

Spread SpreadOf(const std::vector<double>& values) {
    if (values.empty()) return {};
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    return {Median(values), *least, *most};
}

// Per block: the median seconds of each kind's frames, and of the game's logic.
struct Blocks {
    std::array<std::vector<double>, KindCount> seconds;
    std::vector<double> logic;
    std::uint64_t gameFrames = 0;
    std::uint64_t gameAllocations = 0;  // the game's own operator new, inside its frames
    std::uint64_t scenesReused = 0;     // game frames whose scene stood still and was not shaded again
};

class Bench {
public:
    Bench(Desktop::DesktopBackend& backend, Engine& engine) : backend_(backend), engine_(engine) {}

    // One block of `frames` frames of `kind`; the median seconds of a frame, negative on failure.
    double Block(Kind kind, int frames, double* logic = nullptr, Blocks* counts = nullptr) {
        std::vector<double> seconds, logicSeconds;
        for (int i = 0; i < frames; ++i) {
            if (kind == Game) {
                const std::uint64_t allocationsBefore = RolvexBench::AllocationCount();
                const std::uint64_t reusedBefore = backend_.Renderer().ScenesReused();
                const auto start = Clock::now();
                engine_.Step();
                const auto end = Clock::now();
                if (counts != nullptr) {
                    counts->scenesReused += backend_.Renderer().ScenesReused() - reusedBefore;
                    counts->gameAllocations += RolvexBench::AllocationCount() - allocationsBefore;
                    ++counts->gameFrames;
                }
                seconds.push_back(std::chrono::duration<double>(end - start).count());
                logicSeconds.push_back(seconds.back() - backend_.LastRenderSeconds());
            } else {
                seconds.push_back(backend_.DrawReferenceFrame(kind == Clear ? Desktop::ReferenceFrame::ClearOnly
                                                                            : Desktop::ReferenceFrame::FlatQuad));
                if (seconds.back() < 0.0) return -1.0;
            }
        }
        if (logic != nullptr) *logic = Median(logicSeconds);
        return Median(seconds);
    }

private:
    Desktop::DesktopBackend& backend_;
    Engine& engine_;
};

enum class Scenario { Run, Menu, GameOver };
constexpr std::array<const char*, 3> ScenarioNames{"run", "menu", "game over"};
constexpr std::array<std::string_view, 3> ScenarioKeys{"run", "menu", "gameover"};

// Opens the screens the scenario shows, as the buttons would. The bench has no outside
// services: their object goes, so that its give-up cannot open the menu again mid-measure.
bool Stage(Scenario scenario, Engine& engine) {
    GameCanvas* canvas = GameCanvas::Instance();
    GameManager* manager = GameManager::Instance();
    if (canvas == nullptr || manager == nullptr) return false;
    if (ThirdPartyManager* services = ThirdPartyManager::Instance()) GameObject::Destroy(&services->GetGameObject());
    engine.Step();
    canvas->PanelMainMenu()->Open();
    engine.Step();
    if (scenario == Scenario::Menu) return true;
    canvas->PanelMainMenu()->Close();
    manager->StartGame();
    canvas->PanelGame()->Open();
    if (scenario == Scenario::GameOver) {
        for (int i = 0; i < 60; ++i) engine.Step();
        manager->EndGame();  // the in-game screen opens the game-over screen
    }
    return true;
}

bool Measure(const RolvexBench::GameAssets& assets, Scenario scenario, int width, int height, int blocks, int frames,
             Blocks& out) {
    Desktop::DesktopConfig config;
    config.width = width;
    config.height = height;
    config.assetsFolder = assets.Folder;
    config.uncapped = true;
    // Game time must not jump over the reference blocks: the bot plays the same run every time.
    config.fixedStep = 1.0 / 60.0;
    Desktop::DesktopBackend backend(config);
    Engine engine(backend);
    if (!backend.Init(engine)) return false;
    Random::InitState(1);
    SceneOptions options{static_cast<int>(assets.Game.charactersShopData.size()) - 1};
    options.Screens = &assets.Screens;
    const RecordedParts parts = LoadMainScene(assets.Game, assets.Scene, options);
    if (parts.Recorder == nullptr) return false;
    if (scenario == Scenario::Run) {
        // It hears the start of the run it plays; a crash would leave the game-over screen up.
        BotSettings bot;
        bot.StartsRuns = false;
        GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>(*parts.Drum, *parts.Hero, bot);
    }
    if (!Stage(scenario, engine)) return false;

    Bench bench(backend, engine);
    // A run under way, pools filled, every shader built, and the screens' openings over, as is
    // the camera's glide after a crash: four seconds of the game (its real time follows the fixed
    // step), and at least one of the machine's.
    bool ok = bench.Block(Clear, 10) >= 0.0 && bench.Block(Flat, 10) >= 0.0;
    const auto warmUp = Clock::now();
    for (int played = 0; ok && (played < 240 || Clock::now() - warmUp < std::chrono::seconds(1)); played += 60) {
        ok = bench.Block(Game, 60) >= 0.0;
    }
    for (int b = 0; ok && b < blocks; ++b) {
        for (Kind kind : {Clear, Flat, Game}) {
            double logic = 0.0;
            const double seconds = bench.Block(kind, frames, &logic, &out);
            ok = seconds >= 0.0;
            out.seconds[kind].push_back(seconds);
            if (kind == Game) out.logic.push_back(logic);
        }
    }
    engine.Shutdown();
    backend.Shutdown();
    Preferences::Close();
    return ok;
}

void PrintSize(int width, int height, Scenario scenario, const Blocks& blocks) {
    std::vector<double> ratios;
    for (std::size_t b = 0; b < blocks.seconds[Game].size(); ++b) {
        ratios.push_back(blocks.seconds[Game][b] / blocks.seconds[Flat][b]);
    }
    for (int kind = 0; kind < KindCount; ++kind) {
        std::vector<double> fps;
        for (double seconds : blocks.seconds[kind]) fps.push_back(1.0 / seconds);
        const Spread f = SpreadOf(fps);
        const char* name = kind == Game ? ScenarioNames[static_cast<std::size_t>(scenario)] : KindNames[kind];
        std::printf("%4dx%-4d %-10s %7.1f %7.1f-%-7.1f %8.2f", width, height, name, f.median, f.least, f.most,
                    1e3 / f.median);
        if (kind == Game) {
            const Spread r = SpreadOf(ratios);
            const double frames = blocks.gameFrames ? static_cast<double>(blocks.gameFrames) : 1.0;
            std::printf(" %6.2f %5.2f-%-5.2f %8.2f %8.3f %6.2f", r.median, r.least, r.most, Median(blocks.logic) * 1e3,
                        static_cast<double>(blocks.gameAllocations) / frames,
                        static_cast<double>(blocks.scenesReused) / frames);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int blocks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
    const int frames = argc > 2 ? std::max(5, std::atoi(argv[2])) : 40;
    const std::string only = argc > 3 ? argv[3] : "";
    if (!only.empty() && std::find(ScenarioKeys.begin(), ScenarioKeys.end(), only) == ScenarioKeys.end()) {
        std::fprintf(stderr, "unknown scene '%s': run, menu or gameover\n", only.c_str());
        return 2;
    }
    Log::SetEcho(false);
    const auto assets = RolvexBench::LoadSourceAssets();
    if (!assets) return 2;
    char folder[] = "/tmp/rolvex-render-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    Application::SetPersistentDataPath(folder);
    std::printf("# %d blocks of %d frames of each kind, alternating; fps of a block from its median frame\n", blocks,
                frames);
    std::printf("%-9s %-10s %7s %-15s %8s %6s %-11s %8s %8s %6s\n", "size", "frame", "fps", "fps min-max", "ms",
                "x flat", "min-max", "logic ms", "allocs", "still");
    int status = 0;
    for (const auto& size : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        for (Scenario scenario : {Scenario::Run, Scenario::Menu, Scenario::GameOver}) {
            if (!only.empty() && only != ScenarioKeys[static_cast<std::size_t>(scenario)]) continue;
            Blocks measured;
            if (!Measure(*assets, scenario, size.first, size.second, blocks, frames, measured)) {
                std::fprintf(stderr, "cannot run the desktop backend at %dx%d\n", size.first, size.second);
                return 1;
            }
            PrintSize(size.first, size.second, scenario, measured);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return status;
}
