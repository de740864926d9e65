#pragma once
// The headless game as `rolvex --headless` assembles it, for benchmarks and
// long simulations: source-tree assets, saves in a fresh temporary folder that
// is removed afterwards, the log kept off standard error.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/AutoPlayer.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/services/OutsideWorld.h"
#include "scenes/GameAssets.h"

namespace Nuvra::Games::Rolvex {
class RunRecorder;
}
namespace Nuvra::Platform::Services {
class SimulatedAdNetwork;
}

namespace RolvexBench {

using Nuvra::Games::Rolvex::GameAssets;

/// The source tree's assets with the save cipher configured; prints the
/// loader's error and answers nullopt on bad data.
std::optional<GameAssets> LoadSourceAssets();

/// One request the bot made, at the engine frame it made it in.
struct ScriptedInput {
    enum class Kind { Restart, Left, Right };
    std::uint64_t Frame = 0;
    Kind What = Kind::Restart;
};

struct HeadlessGameOptions {
    /// Index into the hero list; -1 keeps the saved choice.
    int Hero = -1;
    std::uint64_t Seed = 1;
    /// Adds the bot that starts runs, steers and restarts after a crash.
    bool Autoplay = true;
    /// With the bot: every restart and tap it makes is appended here.
    std::vector<ScriptedInput>* Record = nullptr;
    /// Without the bot: these requests are made at their frames, at the place
    /// in the frame where the bot makes them, so the same seed plays the same run.
    const std::vector<ScriptedInput>* Replay = nullptr;
    /// Installs this simulated outside world, as `rolvex --headless` does: real time
    /// follows the frames, the ad events come on the network's own thread, the game
    /// behaves as on a phone and the bot takes every reward offer. None: no services.
    const Nuvra::Platform::Services::ServicesWorld* Services = nullptr;
    /// The bot's reaction time and jitter; the default never crashes.
    Nuvra::Games::Rolvex::BotSettings Bot{};
};

class HeadlessGame {
public:
    /// The main scene loaded and ready to step; null (reason on stderr) when it cannot be built.
    static std::unique_ptr<HeadlessGame> Create(const GameAssets& assets, const HeadlessGameOptions& options);
    /// Shuts the engine down, closes the save store and removes the data folder.
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// Runs one frame of 1/60 s.
    void Step() {
        engine_.Step();
        ++frames_;
    }
    void Frames(std::uint64_t count) {
        for (std::uint64_t i = 0; i < count; ++i) Step();
    }

    std::uint64_t FrameCount() const { return frames_; }
    std::uint64_t Runs() const;
    std::uint64_t Crashes() const;
    std::uint64_t Pieces() const;
    /// Objects alive in the engine now.
    std::size_t ObjectCount() const;
    /// The recorder's JSON line (frames, runs, score, best, gems, pieces, crashes).
    std::string Summary() const;
    /// The installed ad network; null without services.
    const Nuvra::Platform::Services::SimulatedAdNetwork* AdNetwork() const { return adNetwork_.get(); }

private:
    explicit HeadlessGame(std::filesystem::path dataFolder);

    std::filesystem::path dataFolder_;
    Nuvra::Platform::HeadlessBackend backend_;
    Nuvra::Platform::Engine engine_;
    const Nuvra::Games::Rolvex::RunRecorder* recorder_ = nullptr;
    std::shared_ptr<Nuvra::Platform::Services::SimulatedAdNetwork> adNetwork_;
    std::uint64_t frames_ = 0;
};

}  // namespace RolvexBench
