// What the store's check costs when the game opens its preferences: PRAGMA
// quick_check against integrity_check (which also holds the index against the
// table) on a file as the game leaves it, and the whole open around them.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/app/Log.h"
#include "platform/storage/Preferences.h"

namespace {

// The record, its copy and their digests, at the sizes a played record has.
std::filesystem::path GameStore() {
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("rolvex-store-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        Nuvra::Platform::Preferences::Open(path);
        const std::string record(364, 'r');
        const std::string digest(64, 'd');
        Nuvra::Platform::Preferences::SetString("com.nuvra.rolvex", record);
        Nuvra::Platform::Preferences::SetString("com.nuvra.rolvex.digest", digest);
        Nuvra::Platform::Preferences::SetString("com.nuvra.rolvex.copy", record);
        Nuvra::Platform::Preferences::SetString("com.nuvra.rolvex.copy.digest", digest);
        Nuvra::Platform::Preferences::Save();
        Nuvra::Platform::Preferences::Close();
        return path;
    }();
    return folder;
}

void RunCheck(benchmark::State& state, const char* pragma) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((GameStore() / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the store");
        return;
    }
    for (auto _ : state) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, pragma, -1, &check, nullptr);
        while (sqlite3_step(check) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    state.counters["pages"] = static_cast<double>(std::filesystem::file_size(GameStore() / "prefs.sqlite") / 4096);
    sqlite3_close(db);
}

void BM_QuickCheck(benchmark::State& state) { RunCheck(state, "PRAGMA quick_check"); }
void BM_IntegrityCheck(benchmark::State& state) { RunCheck(state, "PRAGMA integrity_check"); }

// Open (with the check) and close: what a start of the game or `save dump` pays.
void BM_OpenStore(benchmark::State& state) {
    const std::filesystem::path folder = GameStore();
    Nuvra::Platform::Log::SetEcho(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Nuvra::Platform::Preferences::Open(folder, Nuvra::Platform::Preferences::Mode::ReadOnly));
        Nuvra::Platform::Preferences::Close();
    }
}

BENCHMARK(BM_QuickCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IntegrityCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
