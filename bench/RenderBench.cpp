// Frames per second of the desktop build, drawn by whatever GL the machine has
// (the software rasteriser offscreen), next to a fill-floor loop in the same
// run: clear, one full-screen shaded pass, present. Every frame is finished on
// the GPU before it is timed. Run pinned to two cores:
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy taskset -c 0,1 rolvex_render_bench [frames]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "HeadlessGame.h"
#include "gameplay/AutoPlayer.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/core/Engine.h"
#include "platform/math/Random.h"
#include "platform/storage/Preferences.h"
#include "scenes/GameScenes.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Games::Rolvex;

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct Figures {
    double frame = 0.0;   // median seconds of a whole game frame
    double render = 0.0;  // median seconds drawing and presenting
    double floor = 0.0;   // median seconds of a fill-floor frame
};

bool Measure(const GameAssets& assets, int width, int height, int frames, Figures& out) {
    Desktop::DesktopConfig config;
    config.width = width;
    config.height = height;
    config.assetsFolder = assets.Folder;
    config.uncapped = true;
    Desktop::DesktopBackend backend(config);
    Engine engine(backend);
    if (!backend.Init(engine)) return false;
    Random::InitState(1);
    const MainSceneParts parts = LoadMainScene(
        assets.Game, assets.Scene, SceneOptions{static_cast<int>(assets.Game.charactersShopData.size()) - 1});
    if (parts.Recorder == nullptr) return false;
    GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>(*parts.Drum, *parts.Hero);

    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < 120; ++i) engine.Step();  // a run under way, pools filled
    std::vector<double> frame;
    std::vector<double> render;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        engine.Step();
        frame.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        render.push_back(backend.LastRenderSeconds());
    }
    std::vector<double> floor;
    for (int i = 0; i < frames; ++i) floor.push_back(backend.DrawFillFloorFrame());
    out = {Median(frame), Median(render), Median(floor)};
    engine.Shutdown();
    backend.Shutdown();
    Preferences::Close();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    Log::SetEcho(false);
    const auto assets = RolvexBench::LoadSourceAssets();
    if (!assets) return 2;
    char folder[] = "/tmp/rolvex-render-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    Application::SetPersistentDataPath(folder);
    std::printf("%-9s %8s %9s %9s %9s %9s %8s %8s\n", "size", "fps", "frame ms", "logic ms", "render ms", "floor ms",
                "x floor", "logic %");
    for (const auto& size : {std::pair{540, 960}, std::pair{720, 1280}}) {
        Figures f;
        if (!Measure(*assets, size.first, size.second, frames, f)) {
            std::fprintf(stderr, "cannot run the desktop backend at %dx%d\n", size.first, size.second);
            return 1;
        }
        const double logic = f.frame - f.render;
        std::printf("%4dx%-4d %8.1f %9.2f %9.2f %9.2f %9.2f %8.2f %7.0f%%\n", size.first, size.second, 1.0 / f.frame,
                    f.frame * 1e3, logic * 1e3, f.render * 1e3, f.floor * 1e3, f.frame / f.floor, 100.0 * logic / f.frame);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
