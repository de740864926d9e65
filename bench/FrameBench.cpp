// One headless frame of the main scene during a run at the fastest hero, and
// the heap allocations such a frame makes; twice over the same seeded run:
// with the bot steering, and with the bot's restarts and taps replayed from a
// recording. The second is the game's logic alone; the difference between the
// two is what the bot costs. Then the same game with the simulated outside
// world installed, its ad events on the network's own thread: the frames in
// which the game asks the network for something apart from the rest.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "HeadlessGame.h"
#include "definitions/Game.h"
#include "gameplay/GameManager.h"
#include "platform/backend/simulated/SimulatedAdNetwork.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "services/ThirdPartyAds.h"
#include "services/ThirdPartyManager.h"

namespace {

// A fixed number of frames, not a time budget, so that every repetition
// measures the same stretch of the same run.
constexpr benchmark::IterationCount MeasuredFrames = 30000;

const RolvexBench::GameAssets* Assets() {
    static const std::optional<RolvexBench::GameAssets> assets = RolvexBench::LoadSourceAssets();
    return assets ? &*assets : nullptr;
}

int FastestHero(const RolvexBench::GameAssets& assets) {
    return static_cast<int>(assets.Game.charactersShopData.size()) - 1;
}

// The bot's requests over the warm-up and the measured frames, and the
// summary the run ends with, made once per warm-up length.
struct Recording {
    std::vector<RolvexBench::ScriptedInput> script;
    std::string summary;
};

const Recording* RecordingFor(const RolvexBench::GameAssets& assets, std::uint64_t warmup) {
    static std::map<std::uint64_t, Recording> recordings;
    if (auto found = recordings.find(warmup); found != recordings.end()) return &found->second;
    Recording recording;
    auto game = RolvexBench::HeadlessGame::Create(
        assets, {FastestHero(assets), 1, true, &recording.script, nullptr, nullptr, {}});
    if (!game) return nullptr;
    game->Frames(warmup + static_cast<std::uint64_t>(MeasuredFrames));
    recording.summary = game->Summary();
    return &recordings.emplace(warmup, std::move(recording)).first->second;
}

// A fresh game per call, so every repetition measures the same seeded run
// from the same point after the warm-up (the first argument, in frames).
// The second argument: 1 the bot steers, 0 its recorded requests are replayed.
void BM_MainSceneFrame(benchmark::State& state) {
    const RolvexBench::GameAssets* assets = Assets();
    if (assets == nullptr) {
        state.SkipWithError("the assets do not load");
        return;
    }
    const auto warmup = static_cast<std::uint64_t>(state.range(0));
    const bool bot = state.range(1) != 0;
    const Recording* recording = bot ? nullptr : RecordingFor(*assets, warmup);
    if (!bot && recording == nullptr) {
        state.SkipWithError("the bot's run cannot be recorded");
        return;
    }
    RolvexBench::HeadlessGameOptions options{FastestHero(*assets), 1, bot, nullptr, nullptr, nullptr, {}};
    if (!bot) options.Replay = &recording->script;
    auto game = RolvexBench::HeadlessGame::Create(*assets, options);
    if (!game) {
        state.SkipWithError("the main scene cannot be built");
        return;
    }
    game->Frames(warmup);

    const std::uint64_t runsBefore = game->Runs();
    const std::uint64_t crashesBefore = game->Crashes();
    const std::uint64_t allocationsBefore = RolvexBench::AllocationCount();
    for (auto _ : state) game->Step();
    const std::uint64_t allocations = RolvexBench::AllocationCount() - allocationsBefore;

    // The replay must have played the bot's run, or the two do not compare.
    if (!bot && game->Summary() != recording->summary) {
        state.SkipWithError(("the replay left the bot's run: " + game->Summary()).c_str());
        return;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["restarts"] = static_cast<double>(game->Runs() - runsBefore);
    state.counters["crashes"] = static_cast<double>(game->Crashes() - crashesBefore);
}
BENCHMARK(BM_MainSceneFrame)
    ->ArgNames({"warmup", "bot"})
    ->ArgsProduct({{1, 60000}, {1, 0}})
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

// Notes the frames in which the game asks the ad network for something from the
// main thread: a run's start (banner) and end (banner, the reward offer's video,
// the interstitial check), the game-over interstitial a moment later, and every
// rewarded request (the 30 s retry among them).
class AdRequestWatcher : public Nuvra::Platform::Behaviour {
public:
    /// Whether this frame asked; clears the note.
    bool TakeAsked() {
        const bool asked = asked_ || RewardedRequestMade();
        asked_ = false;
        return asked;
    }

protected:
    void Start() override {
        using Nuvra::Games::Rolvex::GameManager;
        Listen<&AdRequestWatcher::OnAsk>(GameManager::OnStartGame);
        Listen<&AdRequestWatcher::OnAsk>(GameManager::OnEndGame);
        Listen<&AdRequestWatcher::OnAsk>(GameManager::OnResetGame);
        Listen<&AdRequestWatcher::OnAsk>(GameManager::OnGameOverShowInterstitial);
        RewardedRequestMade();
    }

private:
    void OnAsk() { asked_ = true; }
    bool RewardedRequestMade() {
        using namespace Nuvra::Games::Rolvex;
        const ThirdPartyManager* manager = ThirdPartyManager::Instance();
        if (manager == nullptr || manager->Ads() == nullptr) return false;
        const float fetched = manager->Ads()->RewardedState(Game::Ads().Admob().RewardedBaseHash).LastTimeFetched;
        const bool made = fetched != lastFetched_;
        lastFetched_ = fetched;
        return made;
    }

    bool asked_ = false;
    float lastFetched_ = 0.0f;
};

// Every request is answered, half of them with a network error: the banner is
// on screen most of the run, and the ad thread keeps answering the game's
// retries (rewarded loads, the next interstitial, the banner's other zones).
Nuvra::Platform::Services::ServicesWorld BusyWorld(const RolvexBench::GameAssets& assets) {
    Nuvra::Platform::Services::ServicesWorld world = assets.Services;
    world.Ads.FailureRate = 0.5f;
    world.Ads.FillRate = 1.0f;
    world.Ads.PlayersSkip = false;
    return world;
}

// The bot's game with the outside world installed, from a fresh game per call
// after a warm-up (the argument, in frames) that takes it past the services'
// start-up. Per frame: µs and the main thread's heap allocations, apart for the
// frames that asked the network for something (`ask_`; a run's end also writes
// the save there) and the rest (`quiet_`);
// the all-threads count too, the ad thread's own work included.
void BM_ServicesFrame(benchmark::State& state) {
    const RolvexBench::GameAssets* assets = Assets();
    if (assets == nullptr) {
        state.SkipWithError("the assets do not load");
        return;
    }
    const Nuvra::Platform::Services::ServicesWorld world = BusyWorld(*assets);
    // A good human's timing: runs end, so their requests are among the frames.
    RolvexBench::HeadlessGameOptions options{FastestHero(*assets), 1, true, nullptr, nullptr, &world, {250.0f, 60.0f}};
    auto game = RolvexBench::HeadlessGame::Create(*assets, options);
    if (!game || game->AdNetwork() == nullptr) {
        state.SkipWithError("the main scene cannot be built with its services");
        return;
    }
    auto* watcher = Nuvra::Platform::GameObject::Create("AdRequestWatcher")->AddComponent<AdRequestWatcher>();
    game->Frames(static_cast<std::uint64_t>(state.range(0)));
    watcher->TakeAsked();

    struct Bin {
        double seconds = 0.0;
        std::uint64_t allocations = 0;
        std::uint64_t frames = 0;
        std::uint64_t allocatingFrames = 0;
    };
    Bin ask;
    Bin quiet;
    std::uint64_t bannerFrames = 0;
    const std::uint64_t runsBefore = game->Runs();
    const Nuvra::Platform::Services::AdCounts countsBefore = game->AdNetwork()->Counts();
    const std::uint64_t allThreadsBefore = RolvexBench::AllocationCount();
    for (auto _ : state) {
        const std::uint64_t allocations = RolvexBench::ThreadAllocationCount();
        const auto start = std::chrono::steady_clock::now();
        game->Step();
        const auto end = std::chrono::steady_clock::now();
        Bin& bin = watcher->TakeAsked() ? ask : quiet;
        bin.seconds += std::chrono::duration<double>(end - start).count();
        const std::uint64_t made = RolvexBench::ThreadAllocationCount() - allocations;
        bin.allocations += made;
        if (made > 0) ++bin.allocatingFrames;
        ++bin.frames;
        if (game->AdNetwork()->BannersOnScreen() > 0) ++bannerFrames;
    }
    const std::uint64_t allThreads = RolvexBench::AllocationCount() - allThreadsBefore;
    const Nuvra::Platform::Services::AdCounts counts = game->AdNetwork()->Counts();

    auto perFrame = [](double total, std::uint64_t frames) { return frames == 0 ? 0.0 : total / frames; };
    state.counters["quiet_us_per_frame"] = perFrame(quiet.seconds * 1e6, quiet.frames);
    state.counters["quiet_allocs_per_frame"] = perFrame(static_cast<double>(quiet.allocations), quiet.frames);
    // The quiet frames that allocate are those an answer lands in (an ad view made, a callback run).
    state.counters["quiet_frames_allocating"] = static_cast<double>(quiet.allocatingFrames);
    state.counters["ask_us_per_frame"] = perFrame(ask.seconds * 1e6, ask.frames);
    state.counters["ask_allocs_per_frame"] = perFrame(static_cast<double>(ask.allocations), ask.frames);
    state.counters["ask_frames"] = static_cast<double>(ask.frames);
    state.counters["all_threads_allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allThreads), benchmark::Counter::kAvgIterations);
    state.counters["banner_frames_share"] = perFrame(static_cast<double>(bannerFrames), ask.frames + quiet.frames);
    state.counters["load_failures"] = static_cast<double>(counts.LoadFailures - countsBefore.LoadFailures);
    state.counters["restarts"] = static_cast<double>(game->Runs() - runsBefore);
}
BENCHMARK(BM_ServicesFrame)->ArgName("warmup")->Arg(3600)->Iterations(MeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
