#pragma once
// The 3-2-1 over a held run about to go on: each number pops in large and
// settles while its second runs out. Sits on the in-game screen's object and
// shows or hides the number's own object.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Nuvra::Platform {
class Text;
}

namespace Nuvra::Games::Rolvex {

class RunPause;

class ResumeCountdown : public Nuvra::Platform::Behaviour {
public:
    /// `number` shows the count of `pause`; its object starts hidden.
    ResumeCountdown(RunPause& pause, Nuvra::Platform::Text& number);

    /// The number on show; 0 when hidden.
    int Shown() const { return _shown; }

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    void Show(int number);

    Nuvra::Platform::WeakRef<RunPause> _pause;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _number;
    int _shown = 0;
};

}  // namespace Nuvra::Games::Rolvex
