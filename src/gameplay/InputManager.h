#pragma once
// Turns the two kinds of tap into two game events; the hero listens only
// while a run is in play.

#include "foundation/SceneSingleton.h"
#include "platform/events/StaticEvent.h"

namespace Nuvra::Games::Rolvex {

class InputManager : public Nuvra::DesignPatterns::SceneSingleton<InputManager> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    static inline Nuvra::Platform::StaticEvent<> OnInputLeft;
    static inline Nuvra::Platform::StaticEvent<> OnInputRight;

    void TapLeftButton() { OnInputLeft.Raise(); }
    void TapRightButton() { OnInputRight.Raise(); }
};

}  // namespace Nuvra::Games::Rolvex
