// A long bot session: plays until a number of pieces has been laid and prints
// progress and the process's memory at intervals, so growth with play shows.
// Each line also gives the live objects and the voices the headless mixer
// keeps on record (bounded), the two things that could grow with play.
// Usage: rolvex_soak [--pieces N] [--hero N] [--seed N]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "HeadlessGame.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessMixer.h"

namespace {

constexpr int ExitRuntime = 1;
// Returned for a bad option, assets that fail to load and a hero index out of range; a game that
// can't be created gives ExitRuntime instead.
constexpr int ExitBadInput = 2;
constexpr std::uint64_t WarmUpFrames = 2000;

struct Options {
    std::uint64_t pieces = 1000000;
    std::uint64_t hero = 0;
    std::uint64_t seed = 1;
};

// Takes the whole text or nothing: strtoull stops at the first character it can't use, so "12x"
// leaves end on the x and is refused. A leading minus is turned away first because strtoull would
// accept it and wrap the value.
std::optional<std::uint64_t> ParseNumber(const char* text) {
    if (text == nullptr || *text == '\0' || *text == '-') return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0') return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    // Options come in name and value pairs, so the index moves by two; when a name is given twice
    // the later value wins. A name at the very end has no partner, and the test on i + 1 turns
    // that into the same error as a malformed number.
    for (int i = 1; i < argc; i += 2) {
        const std::string name = argv[i];
        std::uint64_t* target = name == "--pieces" ? &options.pieces : name == "--hero" ? &options.hero : name == "--seed" ? &options.seed : nullptr;
        if (target == nullptr) {
            std::cerr << "usage: rolvex_soak [--pieces N] [--hero N] [--seed N]\n";
            return std::nullopt;
        }
        const std::optional<std::uint64_t> value = i + 1 < argc ? ParseNumber(argv[i + 1]) : std::nullopt;
        if (!value) {
            std::cerr << name << ": expected a non-negative number\n";
            return std::nullopt;
        }
        *target = *value;
    }
    return options;
}

struct Memory {
    std::uint64_t rssKiB = 0;
    std::uint64_t peakKiB = 0;
};

// VmRSS and VmHWM from one read of /proc/self/status; zeros when absent.
Memory ReadMemory() {
    std::ifstream status("/proc/self/status");
    Memory memory;
    std::string line;
    while (std::getline(status, line)) {
        // rfind with position 0 matches only at the start of the line, and + 6 skips the label.
        // From "VmRSS:   5124 kB" strtoull passes over the blanks, reads 5124 and stops before the
        // unit.
        if (line.rfind("VmRSS:", 0) == 0) memory.rssKiB = std::strtoull(line.c_str() + 6, nullptr, 10);
        if (line.rfind("VmHWM:", 0) == 0) memory.peakKiB = std::strtoull(line.c_str() + 6, nullptr, 10);
    }
    return memory;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) return ExitBadInput;
    const std::optional<RolvexBench::GameAssets> assets = RolvexBench::LoadSourceAssets();
    if (!assets) return ExitBadInput;
    // Compared as a 64-bit value before the cast to int below, so a huge number is refused here
    // instead of being narrowed into some other index.
    if (options->hero >= assets->Game.charactersShopData.size()) {
        std::cerr << "--hero " << options->hero << ": there are " << assets->Game.charactersShopData.size() << " heroes\n";
        return ExitBadInput;
    }
    auto game = RolvexBench::HeadlessGame::Create(*assets, {static_cast<int>(options->hero), options->seed, true});
    if (!game) return ExitRuntime;

    using Clock = std::chrono::steady_clock;
    // The clock starts once assets and game are ready, so loading is left out of the wall time
    // while the warm-up frames are part of it.
    const Clock::time_point start = Clock::now();
    const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    const auto report = [&] {
        const Memory memory = ReadMemory();
        std::printf(
            "pieces=%llu frames=%llu runs=%llu crashes=%llu wall_s=%.1f rss_kib=%llu peak_kib=%llu objects=%zu "
            "voices_recorded=%zu\n",
            static_cast<unsigned long long>(game->Pieces()), static_cast<unsigned long long>(game->FrameCount()),
            static_cast<unsigned long long>(game->Runs()), static_cast<unsigned long long>(game->Crashes()), seconds(),
            static_cast<unsigned long long>(memory.rssKiB), static_cast<unsigned long long>(memory.peakKiB),
            game->ObjectCount(), Nuvra::Platform::Audio::Headless().Played().size());
        // Pushes the line out at once; with output sent to a pipe it could otherwise sit in the
        // buffer for much of a long run.
        std::fflush(stdout);
    };

    // Pools and scene fill during the first frames; memory is compared from here.
    game->Frames(WarmUpFrames);
    const std::uint64_t rssStart = ReadMemory().rssKiB;
    report();

    // Aims at about ten progress lines: 1000000 pieces give one every 100000. Below ten the
    // division would give 0 and nextReport would stay put, so the interval is held at 1.
    const std::uint64_t interval = options->pieces >= 10 ? options->pieces / 10 : 1;
    std::uint64_t nextReport = interval;
    // Pieces laid during the warm-up count towards the target, so a small target may be met before
    // this loop takes a step.
    while (game->Pieces() < options->pieces) {
        game->Step();
        if (game->Pieces() >= nextReport) {
            report();
            nextReport += interval;
        }
    }
    const double wall = seconds();
    const Memory end = ReadMemory();
    std::printf(
        "{\"pieces\":%llu,\"frames\":%llu,\"runs\":%llu,\"crashes\":%llu,\"wall_seconds\":%.1f,"
        "\"rss_kib_start\":%llu,\"rss_kib_end\":%llu,\"peak_kib\":%llu}\n",
        static_cast<unsigned long long>(game->Pieces()), static_cast<unsigned long long>(game->FrameCount()),
        static_cast<unsigned long long>(game->Runs()), static_cast<unsigned long long>(game->Crashes()), wall,
        static_cast<unsigned long long>(rssStart), static_cast<unsigned long long>(end.rssKiB),
        static_cast<unsigned long long>(end.peakKiB));
    return 0;
}
