#pragma once
// The revive of a run that has ended: once per run, a crashed run may go on
// from where it ended (GameManager::ContinueGame). The lifecycle handlers keep
// the score and give the hero its input back; this puts the hero on its lane
// again with the obstacle that ended the run gone and a moment of grace, and
// eases the drum up again from its standstill.

#include <cstdint>

#include "gameplay/RunEventHandlers.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Nuvra::Games::Rolvex {

class PathGenerator;
class PlayerController;

class RunRevive : public Nuvra::Platform::Behaviour, private RunEventHandlers {
public:
    /// `graceSeconds` of frame time in which a revived hero passes through obstacles.
    RunRevive(PathGenerator& drum, PlayerController& hero, float graceSeconds);

    /// The run has ended in a crash and has not been continued yet.
    bool CanContinue() const { return _ended && !_continued; }
    float GraceSeconds() const { return _graceSeconds; }
    /// Runs continued since the launch.
    std::uint64_t Continues() const { return _continues; }

protected:
    /// Subscribes after the drum's and the hero's own handlers, which come first.
    void Start() override;

private:
    void OnStartGame() override;
    void OnEndGame() override;
    void OnContinueGame() override;
    void OnResetGame() override;

    Nuvra::Platform::WeakRef<PathGenerator> _drum;
    Nuvra::Platform::WeakRef<PlayerController> _hero;
    float _graceSeconds;
    bool _ended = false;
    bool _continued = false;
    std::uint64_t _continues = 0;
};

}  // namespace Nuvra::Games::Rolvex
