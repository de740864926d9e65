// A long bot session: plays until a number of pieces has been laid and prints
// progress and the process's memory at intervals, so growth with play shows.
// Usage: rolvex_soak [--pieces N] [--hero N] [--seed N]

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "HeadlessGame.h"

namespace {

constexpr int ExitRuntime = 1;
constexpr int ExitBadInput = 2;
constexpr std::uint64_t WarmUpFrames = 2000;

struct Options {
    std::uint64_t pieces = 1000000;
    std::uint64_t hero = 0;
    std::uint64_t seed = 1;
};

std::optional<std::uint64_t> ParseNumber(const char* text) {
    if (text == nullptr || *text == '\0' || *text == '-') return std::nullopt;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (*end != '\0') return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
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

// Kibibytes of a /proc/self/status field such as "VmRSS"; 0 when absent.
std::uint64_t StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
            return std::strtoull(line.c_str() + length + 1, nullptr, 10);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) return ExitBadInput;
    const std::optional<RolvexBench::GameAssets> assets = RolvexBench::LoadGameAssets();
    if (!assets) return ExitBadInput;
    auto game = RolvexBench::HeadlessGame::Create(*assets, {static_cast<int>(options->hero), options->seed, true});
    if (!game) return ExitRuntime;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    const auto report = [&] {
        std::printf("pieces=%llu frames=%llu runs=%llu crashes=%llu wall_s=%.1f rss_kib=%llu peak_kib=%llu\n",
                    static_cast<unsigned long long>(game->Pieces()), static_cast<unsigned long long>(game->FrameCount()),
                    static_cast<unsigned long long>(game->Runs()), static_cast<unsigned long long>(game->Crashes()),
                    seconds(), static_cast<unsigned long long>(StatusKiB("VmRSS")),
                    static_cast<unsigned long long>(StatusKiB("VmHWM")));
        std::fflush(stdout);
    };

    // Pools and scene fill during the first frames; memory is compared from here.
    game->Frames(WarmUpFrames);
    const std::uint64_t rssStart = StatusKiB("VmRSS");
    report();

    const std::uint64_t interval = options->pieces >= 10 ? options->pieces / 10 : 1;
    std::uint64_t nextReport = interval;
    while (game->Pieces() < options->pieces) {
        game->Step();
        if (game->Pieces() >= nextReport) {
            report();
            nextReport += interval;
        }
    }
    const double wall = seconds();
    std::printf(
        "{\"pieces\":%llu,\"frames\":%llu,\"runs\":%llu,\"crashes\":%llu,\"wall_seconds\":%.1f,"
        "\"rss_kib_start\":%llu,\"rss_kib_end\":%llu,\"peak_kib\":%llu}\n",
        static_cast<unsigned long long>(game->Pieces()), static_cast<unsigned long long>(game->FrameCount()),
        static_cast<unsigned long long>(game->Runs()), static_cast<unsigned long long>(game->Crashes()), wall,
        static_cast<unsigned long long>(rssStart), static_cast<unsigned long long>(StatusKiB("VmRSS")),
        static_cast<unsigned long long>(StatusKiB("VmHWM")));
    return 0;
}
