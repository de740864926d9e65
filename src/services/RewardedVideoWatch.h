#pragma once
// Whether a rewarded video asked for is over without an answer. A video closed
// before its end gets none; once the game's zone has nothing loaded or to show,
// one more frame lets an answer queued before that arrive, and then the wait is
// over (or one skipped video would hold every later offer). Only the wait ends:
// a later answer still pays, through the action the request was made with.

namespace Nuvra::Games::Rolvex {

class RewardedVideoWatch {
public:
    /// Once a frame while waiting: true in the frame the wait ends.
    bool Over();
    /// A new wait begins.
    void Reset() { _overSeen = false; }

private:
    bool _overSeen = false;  // the zone was seen with no video in the last frame
};

}  // namespace Nuvra::Games::Rolvex
