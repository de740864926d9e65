#pragma once
// The in-run overlay until the screens arrive: the score at the top, the gem
// balance beside it, and the two halves of the screen as tap areas that steer
// the hero on press, as a finger does.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerTrigger.h"

namespace Nuvra::Platform {
class Text;
}

namespace Nuvra::Games::Rolvex {

class GameHud : public Nuvra::Platform::Behaviour {
public:
    GameHud(Nuvra::Platform::Text& score, Nuvra::Platform::Text& gems, Nuvra::Platform::PointerTrigger& left,
            Nuvra::Platform::PointerTrigger& right)
        : score_(&score), gems_(&gems), left_(&left), right_(&right) {}

    /// Builds the overlay on a new canvas and returns it.
    static GameHud* Create();

protected:
    void Start() override;

private:
    void RefreshScore();
    void RefreshGems();
    void OnLeftDown(const Nuvra::Platform::PointerEventData& event);
    void OnRightDown(const Nuvra::Platform::PointerEventData& event);

    Nuvra::Platform::Text* score_;
    Nuvra::Platform::Text* gems_;
    Nuvra::Platform::PointerTrigger* left_;
    Nuvra::Platform::PointerTrigger* right_;
};

class RunPause;

/// Left/right arrows and A/D press the tap areas the same way a finger does;
/// while `pause` holds the run they steer nothing, as the tap areas do.
class KeyboardTaps : public Nuvra::Platform::Behaviour {
public:
    explicit KeyboardTaps(RunPause* pause = nullptr);

protected:
    void Update() override;

private:
    Nuvra::Platform::WeakRef<RunPause> _pause;
};

/// For demos until the menus exist: starts a run at once and another shortly after each game over.
class AutoStarter : public Nuvra::Platform::Behaviour {
protected:
    void Start() override;
    void Update() override;

private:
    void OnEndGame();
    float restartTimer_ = 0.0f;
    bool waiting_ = true;
};

}  // namespace Nuvra::Games::Rolvex
