/*
 * Follows a run through two flags and puts an ended one back in play, hero first and then drum.
 * _continued outlasts a second end, so CanContinue() then stays false until a start or reset
 * clears it.
 */
#include "gameplay/RunRevive.h"

#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"

namespace Nuvra::Games::Rolvex {

RunRevive::RunRevive(PathGenerator& drum, PlayerController& hero, float graceSeconds)
    : _drum(&drum), _hero(&hero), _graceSeconds(graceSeconds) {}

void RunRevive::Start() { ListenToRunEvents(LifetimeSubscriptions()); }

void RunRevive::OnStartGame() {
    _ended = false;
    _continued = false;
}

void RunRevive::OnEndGame() { _ended = true; }

void RunRevive::OnContinueGame() {
    // Only an ended run is put back; the screens offer the continue while CanContinue() holds.
    if (!_ended) return;
    _ended = false;
    _continued = true;
    ++_continues;
    // Both references are weak: if either object is gone, the other still gets its call.
    if (PlayerController* hero = _hero.Get()) hero->Revive(_graceSeconds);
    if (PathGenerator* drum = _drum.Get()) drum->Accelerate();
}

void RunRevive::OnResetGame() {
    _ended = false;
    _continued = false;
}

}  // namespace Nuvra::Games::Rolvex
