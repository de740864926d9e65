#pragma once
// The hero during a run: slides one lane per tap with a short yaw, checks the
// cells under it every frame, collects gems and crashes into obstacles, then
// falls off the drum in a spinning arc.

#include <optional>
#include <vector>

#include "gameplay/RunEventHandlers.h"
#include "foundation/Pool.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/events/Event.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/Physics.h"

namespace Nuvra::Platform {
class ParticleSystem;
}

namespace Nuvra::Games::Rolvex {

class PathElement;
class PathGenerator;

/// Designer values of the hero.
struct HeroSettings {
    float ChangeLaneDuration = 0.2f;
    Nuvra::Platform::AnimationCurve ChangeLaneAnimationCurve;
    float ChangeLaneRotDuration = 0.2f;
    Nuvra::Platform::AnimationCurve ChangeLaneRotAnimationCurve;
    Nuvra::Platform::AnimationCurve RotationAnimationCurve;
    Nuvra::Platform::Template ExplosionPrefab;
};

class PlayerController : public Nuvra::Platform::Behaviour, private RunEventHandlers {
public:
    explicit PlayerController(HeroSettings settings);

    /// Raised when the hero hits an obstacle.
    Nuvra::Platform::Event<> OnCrashing;
    /// Raised on every lane change a tap asks for.
    Nuvra::Platform::Event<> OnChangeLane;

    void OnInputLeftHandler();
    void OnInputRightHandler();
    /// Clamps to [-1, +1], restarts the slide and the yaw.
    void GoToLane(int lane);
    /// 4 t (1 - t).
    static float GetParabolicThrowY(float t);

    /// The shop turn: face the player while the shop is open.
    void OnPanelShopOpen() { RotateTo(90.0f); }
    void OnPanelShopClose() { RotateTo(0.0f); }
    /// The shop screen whose opening and closing turn the hero. Heard for the hero's whole life.
    void HearShop(Nuvra::Platform::Event<>& shopOpened, Nuvra::Platform::Event<>& shopClosed);
    /// Turns to the world yaw `to` (degrees) over one second along the rotation curve.
    void RotateTo(float to);

    /// A continued run: back on its lane in its rest pose, the obstacle that ended the
    /// run taken away, and `graceSeconds` of frame time in which obstacles pass through.
    void Revive(float graceSeconds);
    /// Seconds of the grace still to go; 0 when none.
    float GraceLeft() const { return _graceLeft; }

    /// The drum the hero runs on: the ground ray then tests only the cells of
    /// the pieces under the hero. Without it, every collider is tested.
    void SetGround(PathGenerator& drum);

    int CurrentLane() const { return _currentLane; }
    bool Moving() const { return _moving; }
    glm::vec3 InitialPosition() const { return _initialPosition; }
    Nuvra::Platform::ParticleSystem* ExplosionInstance() const { return _explosionInstance.Get(); }
    const Nuvra::Platform::AnimationCurve& RotationAnimationCurve() const { return _rotationAnimationCurve; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnStartGame() override;
    void OnEndGame() override;
    void OnContinueGame() override;
    void OnResetGame() override;
    void OnInputLeft();
    void OnInputRight();
    void Crash(PathElement& cell);
    void ReleaseExplosion();
    void CastGroundRay(const glm::vec3& position);

    Nuvra::Platform::Coroutine GoToLaneCoroutine(int lane);
    Nuvra::Platform::Coroutine GoToLaneRotCoroutine(bool left);
    Nuvra::Platform::Coroutine ObstacleFallCoroutine(bool left);
    Nuvra::Platform::Coroutine RotateCoroutine(float from, float to);

    std::vector<Nuvra::Platform::RaycastHit> _raycastHits;
    Nuvra::Platform::WeakRef<PathGenerator> _ground;
    std::vector<Nuvra::Platform::BoxCollider*> _groundCandidates;
    Nuvra::Platform::CoroutineHandle _rotateCoroutine;
    glm::vec3 _initialPosition{0.0f};
    glm::quat _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _initialScale{1.0f};
    int _currentLane = 0;
    float _changeLaneDuration;
    Nuvra::Platform::AnimationCurve _changeLaneAnimationCurve;
    float _changeLaneRotDuration;
    Nuvra::Platform::AnimationCurve _changeLaneRotAnimationCurve;
    Nuvra::Platform::CoroutineHandle _GoToLaneCoroutine;
    Nuvra::Platform::CoroutineHandle _GoToLaneRotCoroutine;
    Nuvra::Platform::AnimationCurve _rotationAnimationCurve;
    Nuvra::Platform::Template _explosionPrefab;
    std::optional<Nuvra::DesignPatterns::Pool<Nuvra::Platform::ParticleSystem>> _explosionPool;
    Nuvra::Platform::WeakRef<Nuvra::Platform::ParticleSystem> _explosionInstance;
    Nuvra::Platform::WeakRef<PathElement> _crashCell;  // the cell of the latest crash
    float _graceLeft = 0.0f;
    bool _moving = false;
    // Taps are heard for the hero's whole life and heeded during a run only:
    // subscribing at every run start would rebuild the events' handler lists.
    bool _takesInput = false;
};

}  // namespace Nuvra::Games::Rolvex
