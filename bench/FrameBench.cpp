// One headless frame of the main scene during a run at the fastest hero, with
// the bot steering, and the heap allocations such a frame makes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "AllocationCounter.h"
#include "HeadlessGame.h"

namespace {

// A fixed number of frames, not a time budget: allocations come in bursts
// (pools growing), so a window that moved with the timing would not compare.
constexpr benchmark::IterationCount MeasuredFrames = 30000;

const RolvexBench::GameAssets* Assets() {
    static const std::optional<RolvexBench::GameAssets> assets = RolvexBench::LoadSourceAssets();
    return assets ? &*assets : nullptr;
}

// A fresh game per call, so every repetition measures the same seeded run
// from the same point after the warm-up (the argument, in frames). The long
// warm-up lets the pools reach the size the run needs, which the short one
// does not at this hero's speed.
void BM_MainSceneFrame(benchmark::State& state) {
    const RolvexBench::GameAssets* assets = Assets();
    if (assets == nullptr) {
        state.SkipWithError("the assets do not load");
        return;
    }
    const int fastest = static_cast<int>(assets->Game.charactersShopData.size()) - 1;
    auto game = RolvexBench::HeadlessGame::Create(*assets, {fastest, 1, true});
    if (!game) {
        state.SkipWithError("the main scene cannot be built");
        return;
    }
    game->Frames(static_cast<std::uint64_t>(state.range(0)));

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
BENCHMARK(BM_MainSceneFrame)
    ->ArgName("warmup")
    ->Arg(2000)
    ->Arg(60000)
    ->Iterations(MeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
