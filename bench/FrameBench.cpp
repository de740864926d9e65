// One headless frame of the main scene during a run at the fastest hero, and
// the heap allocations such a frame makes; twice over the same seeded run:
// with the bot steering, and with the bot's restarts and taps replayed from a
// recording. The second is the game's logic alone; the difference between the
// two is what the bot costs.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "HeadlessGame.h"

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
    auto game = RolvexBench::HeadlessGame::Create(assets, {FastestHero(assets), 1, true, &recording.script, nullptr});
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
    RolvexBench::HeadlessGameOptions options{FastestHero(*assets), 1, bot, nullptr, nullptr};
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

}  // namespace

BENCHMARK_MAIN();
