#pragma once
// The behaviour on every obstacle: knows its kind and plays its crash tweens.

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace Nuvra::UI {
class TweenerAnimator;
}

namespace Nuvra::Games::Rolvex {

class Obstacle : public Nuvra::Platform::Behaviour {
public:
    /// The obstacle kind; set by the pool when it hands the object out.
    int PoolIndex = 0;
    Nuvra::UI::TweenerAnimator* TweenerAnimator = nullptr;
    Nuvra::Platform::Transform* Transform = nullptr;

    /// Plays the crash group; once it ends, the group is reset so the object
    /// looks untouched when it is handed out again.
    void PlayAnimationCustom1();
    /// Stops the crash group where it is and shows the obstacle untouched.
    void StopAnimationCustom1();

protected:
    void Awake() override;

private:
    void OnCustom1Finished();
};

}  // namespace Nuvra::Games::Rolvex
