#pragma once
// A bot that plays through the same taps a player has: it starts runs, plans
// a way through the obstacles of the next pieces (which the free lane
// guarantees exists) and steers along it; after a crash it resets and starts
// again.

#include "platform/core/Component.h"

namespace Nuvra::Games::Rolvex {

class PathElement;
class PathGenerator;
class PlayerController;

class AutoPlayer : public Nuvra::Platform::Behaviour {
public:
    /// Plays on `drum` with `hero`; stops playing when either is destroyed.
    AutoPlayer(PathGenerator& drum, PlayerController& hero);

protected:
    void Start() override;
    void Update() override;

private:
    void OnEndGame();
    void Steer();

    Nuvra::Platform::WeakRef<PathGenerator> drum_;
    Nuvra::Platform::WeakRef<PlayerController> hero_;
    float restartTimer_ = 0.5f;
    float tapCooldown_ = 0.0f;
    bool inRun_ = false;
};

}  // namespace Nuvra::Games::Rolvex
