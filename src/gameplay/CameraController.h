#pragma once
// The camera rig: follows the hero during a run while the camera inside it
// glides between the menu, shop and game viewpoints.

#include "gameplay/RunEventHandlers.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/events/Event.h"

#include <vector>

namespace Nuvra::Platform {
class ParticleSystem;
}

namespace Nuvra::Games::Rolvex {

class PlayerController;

/// The rig's children: the camera and the three viewpoint markers.
struct CameraRigParts {
    Nuvra::Platform::Transform* Camera = nullptr;
    Nuvra::Platform::Transform* Menu = nullptr;
    Nuvra::Platform::Transform* Game = nullptr;
    Nuvra::Platform::Transform* Shop = nullptr;
};

class CameraController : public Nuvra::Platform::Behaviour, private RunEventHandlers {
public:
    CameraController(CameraRigParts parts, float movementSmooth = 4.0f)
        : _movementSmooth(movementSmooth),
          _camLocalTransform(parts.Camera),
          _currentLocalTransform(parts.Menu),
          _menuLocalTransform(parts.Menu),
          _gameLocalTransform(parts.Game),
          _shopLocalTransform(parts.Shop) {}

    void OnOpenMenuHandler() { _currentLocalTransform = _menuLocalTransform; }
    void OnOpenShopHandler() { _currentLocalTransform = _shopLocalTransform; }

    /// The screens whose opening moves the camera: the main menu's and the shop's
    /// OnOpen (the shop's may be null). Heard for the rig's whole life.
    void HearScreens(Nuvra::Platform::Event<>& menuOpened, Nuvra::Platform::Event<>* shopOpened);

    bool FollowingPlayer() const { return _followingPlayer; }
    const Nuvra::Platform::Transform* CurrentViewpoint() const { return _currentLocalTransform; }

    /// Turns a vector's direction by t of the angle between the two and moves its length linearly.
    static glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnStartGame() override;
    void OnEndGame() override;
    void OnContinueGame() override;
    void OnResetGame() override;

    float _movementSmooth;
    glm::vec3 _playerPosition{0.0f};
    Nuvra::Platform::WeakRef<PlayerController> _player;
    bool _followingPlayer = true;
    glm::vec3 _initialPosition{0.0f};
    Nuvra::Platform::Transform* _camLocalTransform;
    Nuvra::Platform::Transform* _currentLocalTransform;
    Nuvra::Platform::Transform* _menuLocalTransform;
    Nuvra::Platform::Transform* _gameLocalTransform;
    Nuvra::Platform::Transform* _shopLocalTransform;
};

/// Plays the hero's particles during a run and hides its shadow after a crash.
class CharacterFXController : public Nuvra::Platform::Behaviour, private RunEventHandlers {
public:
    explicit CharacterFXController(Nuvra::Platform::GameObject* shadow) : _shadow(shadow) {}

    void PlayParticles();
    void StopParticles();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStartGame() override;
    void OnEndGame() override;
    void OnContinueGame() override;
    void OnResetGame() override;

    std::vector<Nuvra::Platform::ParticleSystem*> _particleSystems;
    Nuvra::Platform::GameObject* _shadow;
    Nuvra::Platform::Subscriptions _runSubscriptions;  // while enabled
};

}  // namespace Nuvra::Games::Rolvex
