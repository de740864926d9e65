#pragma once
// A bot that plays through the same taps a player has: it starts runs, plans
// a way through the obstacles of the next pieces (which the free lane
// guarantees exists) and steers along it; after a crash it resets and starts
// again. Given a reaction time and a tap jitter it plays like a person: it
// plans only with the obstacles it has seen for long enough, and its taps
// land a little early or late.

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Nuvra::Platform {
class Transform;
}

namespace Nuvra::Games::Rolvex {

class PathElement;
class PathGenerator;
class PlayerController;
class RunPause;

/// How human the bot is; zeros play perfectly.
struct BotSettings {
    /// Milliseconds of game time from an obstacle coming into view to the bot's first reaction to it.
    float ReactionMs = 0.0f;
    /// Standard deviation in milliseconds of how far each tap lands before or after
    /// the moment the bot meant (drawn from the shared random source).
    float JitterMs = 0.0f;
    /// Starts each run itself; off, it plays the runs something else starts (the screens, through their buttons).
    bool StartsRuns = true;
    /// Where its taps go (+1 left, -1 right): the screen's tap areas, as a finger's; empty, the input manager.
    std::function<void(int direction)> Finger = nullptr;
    /// While it holds the run the bot waits, as a player does; may be null.
    RunPause* Pause = nullptr;
};

class AutoPlayer : public Nuvra::Platform::Behaviour {
public:
    /// Plays on `drum` with `hero`; stops playing when either is destroyed.
    AutoPlayer(PathGenerator& drum, PlayerController& hero, BotSettings settings = {});

protected:
    void Start() override;
    void Update() override;

private:
    void OnEndGame();
    void OnStartGame();
    void OnContinueGame();
    void OnPieceFilled(const Nuvra::Platform::Transform& piece);
    void Steer();
    void Tap(int direction);
    void DrawTapError();
    void WatchPieces();
    bool Known(std::size_t piece) const;
    std::size_t SeenIndex(const Nuvra::Platform::Transform& piece) const;

    Nuvra::Platform::WeakRef<PathGenerator> drum_;
    Nuvra::Platform::WeakRef<PlayerController> hero_;
    BotSettings settings_;
    Nuvra::Platform::WeakRef<RunPause> pause_;
    float restartTimer_ = 0.5f;
    float tapCooldown_ = 0.0f;
    bool inRun_ = false;
    // A decided tap waiting for its jitter: +1 a left tap, -1 a right one, 0 none.
    int pendingTap_ = 0;
    float pendingDelay_ = 0.0f;
    float tapError_ = 0.0f;  // seconds the next tap lands late (negative: early)
    // The pieces sorted by address, and when each came into view (negative: not yet).
    std::vector<const Nuvra::Platform::Transform*> seenPieces_;
    std::vector<double> seenAt_;
    double clock_ = 0.0;
};

}  // namespace Nuvra::Games::Rolvex
