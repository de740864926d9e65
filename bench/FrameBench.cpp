// One headless frame of the main scene during a run at the fastest hero, with
// the bot steering, and the heap allocations such a frame makes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "AllocationCounter.h"
#include "HeadlessGame.h"

namespace {

constexpr std::uint64_t WarmUpFrames = 2000;

const RolvexBench::GameAssets* Assets() {
    static const std::optional<RolvexBench::GameAssets> assets = RolvexBench::LoadGameAssets();
    return assets ? &*assets : nullptr;
}

// A fresh game per call, so every repetition measures the same seeded run
// from the same point after the warm-up.
void BM_MainSceneFrame(benchmark::State& state) {
    const RolvexBench::GameAssets* assets = Assets();
    if (assets == nullptr) {
        state.SkipWithError("the assets do not load");
        return;
    }
    const int fastest = static_cast<int>(assets->game.charactersShopData.size()) - 1;
    auto game = RolvexBench::HeadlessGame::Create(*assets, {fastest, 1, true});
    if (!game) {
        state.SkipWithError("the main scene cannot be built");
        return;
    }
    game->Frames(WarmUpFrames);

    const std::uint64_t runsBefore = game->Runs();
    const std::uint64_t crashesBefore = game->Crashes();
    const std::uint64_t allocationsBefore = RolvexBench::AllocationCount();
    for (auto _ : state) game->Step();
    const std::uint64_t allocations = RolvexBench::AllocationCount() - allocationsBefore;

    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["restarts"] = static_cast<double>(game->Runs() - runsBefore);
    state.counters["crashes"] = static_cast<double>(game->Crashes() - crashesBefore);
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
