#pragma once
// The four run handlers that most gameplay behaviours react with, subscribed
// in one go to GameManager's run events and held by a Subscriptions of the
// behaviour's own, so they end with it (or earlier, when it clears them).

#include "platform/events/Connection.h"

namespace Nuvra::Games::Rolvex {

class RunEventHandlers {
public:
    virtual ~RunEventHandlers() = default;

protected:
    RunEventHandlers() = default;

    /// Subscribes start, end, continue and reset, in that order, into `into`.
    void ListenToRunEvents(Nuvra::Platform::Subscriptions& into);

private:
    virtual void OnStartGame() {}
    virtual void OnEndGame() {}
    virtual void OnContinueGame() {}
    virtual void OnResetGame() {}
};

}  // namespace Nuvra::Games::Rolvex
