#pragma once
// A bot that plays through the same taps a player has: it starts runs, steers
// for the lane that stays free longest, and after a crash resets and starts
// again.

#include "platform/core/Component.h"

namespace Nuvra::Games::Rolvex {

class PathGenerator;
class PlayerController;

class AutoPlayer : public Nuvra::Platform::Behaviour {
public:
    AutoPlayer(PathGenerator& drum, PlayerController& hero) : drum_(&drum), hero_(&hero) {}

    /// Pieces ahead to the first obstacle in a cell lane (0..2), or `horizon` when none.
    float ObstacleDistance(int cellLane, float horizon) const;

protected:
    void Start() override;
    void Update() override;

private:
    void OnEndGame();
    void Steer();

    PathGenerator* drum_;
    PlayerController* hero_;
    float restartTimer_ = 0.5f;
    float tapCooldown_ = 0.0f;
    bool inRun_ = false;
};

}  // namespace Nuvra::Games::Rolvex
