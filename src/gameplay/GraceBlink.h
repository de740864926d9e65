#pragma once
// The hero blinks while the grace of a continued run lasts, so the player
// sees why the obstacles pass through it.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Nuvra::Platform {
class MeshRenderer;
class Transform;
}  // namespace Nuvra::Platform

namespace Nuvra::Games::Rolvex {

class PlayerController;

class GraceBlink : public Nuvra::Platform::Behaviour {
public:
    /// Blinks the renderers under `models` (every hero's) while `hero` has grace left.
    GraceBlink(PlayerController& hero, Nuvra::Platform::Transform& models) : _hero(&hero), _models(&models) {}

    /// Seconds of one blink: shown for most of it, hidden for the rest.
    static constexpr float Period = 0.2f;

protected:
    void Start() override;
    void Update() override;

private:
    void Show(bool shown);

    Nuvra::Platform::WeakRef<PlayerController> _hero;
    Nuvra::Platform::Transform* _models;
    std::vector<Nuvra::Platform::MeshRenderer*> _renderers;
    bool _shown = true;
};

}  // namespace Nuvra::Games::Rolvex
