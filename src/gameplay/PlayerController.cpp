/*
 * Runs the hero through a run: taps become lane slides, a short ray cast downward each moving
 * frame finds the cells underfoot, and those cells yield gems or a crash. Run events switch two
 * flags, one that lets taps through and one that lets the frame check work. Motion is played by
 * coroutines that write the transform, so a crash, revive, continue or reset stops them before
 * going on. Awake must come first, because the rest pose it records is the origin for lane
 * positions and for both ways back from a crash.
 */
#include "gameplay/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "definitions/Game.h"
#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/Obstacle.h"
#include "gameplay/PathElement.h"
#include "gameplay/PathGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "progress/SaveDataManager.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Coroutine;
using Nuvra::Platform::EulerToQuat;
using Nuvra::Platform::NextFrame;
using Nuvra::Platform::Time;

namespace {
// Lanes lie one unit apart along z, so lane -1 is the rest position with 1 taken from z.
const glm::vec3 LaneAxis{0.0f, 0.0f, 1.0f};
const glm::vec3 Down{0.0f, -1.0f, 0.0f};
constexpr float GroundRayLength = 1.0f;
// Compared with a squared length, which spares the root: the limit is 0.5 units.
constexpr float CrashDistanceSquared = 0.25f;
const glm::vec3 ExplosionOffset{-0.25f, 0.25f, 0.0f};

// A quaternion and its negative are the same rotation, so a negative dot product flips the
// target's sign. The blend leaves unit length, hence the normalize at the end. A curve value above
// 1 carries the result past the target.
glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float t) {
    // Unclamped; takes the short way round like a mobile engine's Lerp.
    const float sign = glm::dot(from, to) < 0.0f ? -1.0f : 1.0f;
    const glm::quat blended(from.w + (sign * to.w - from.w) * t, from.x + (sign * to.x - from.x) * t,
                            from.y + (sign * to.y - from.y) * t, from.z + (sign * to.z - from.z) * t);
    return glm::normalize(blended);
}
}  // namespace

PlayerController::PlayerController(HeroSettings settings)
    : _changeLaneDuration(settings.ChangeLaneDuration),
      _changeLaneAnimationCurve(std::move(settings.ChangeLaneAnimationCurve)),
      _changeLaneRotDuration(settings.ChangeLaneRotDuration),
      _changeLaneRotAnimationCurve(std::move(settings.ChangeLaneRotAnimationCurve)),
      _rotationAnimationCurve(std::move(settings.RotationAnimationCurve)),
      _explosionPrefab(std::move(settings.ExplosionPrefab)) {}

// Rises from 0 at t = 0 to 1 at t = 0.5 and is back at 0 at t = 1. Beyond that it goes negative,
// -8 at t = 2, which the fall uses to drop below its starting height.
float PlayerController::GetParabolicThrowY(float t) { return 4.0f * t * (1.0f - t); }

void PlayerController::Awake() {
    _raycastHits.reserve(16);
    _groundCandidates.reserve(32);
    auto& t = GetTransform();
    // Must be recorded before the reset at the end of this method, which writes these values back
    // to the transform.
    _initialPosition = t.LocalPosition();
    _initialRotation = t.LocalRotation();
    _initialScale = t.LocalScale();
    _explosionPool.emplace(_explosionPrefab);
    // Made now, stopped and empty, so that the first crash instantiates nothing.
    if (Nuvra::Platform::ParticleSystem* explosion = _explosionPool->Create()) {
        explosion->Stop(true);
        explosion->Clear(true);
        explosion->Reserve();
        _explosionPool->Release(explosion);
    }
    OnResetGame();
}

void PlayerController::Start() {
    ListenToRunEvents(LifetimeSubscriptions());
    Listen<&PlayerController::OnInputLeft>(InputManager::OnInputLeft);
    Listen<&PlayerController::OnInputRight>(InputManager::OnInputRight);
}

void PlayerController::OnStartGame() {
    _takesInput = true;
    _moving = true;
}

// Leaves coroutines running, so a fall that has begun plays on after the run has ended.
void PlayerController::OnEndGame() {
    _takesInput = false;
    _moving = false;
}

// Restores neither pose nor grace; Revive does that, and in turn leaves both flags alone.
void PlayerController::OnContinueGame() {
    _takesInput = true;
    StopAllCoroutines();
    _moving = true;
}

void PlayerController::OnResetGame() {
    StopAllCoroutines();
    auto& t = GetTransform();
    t.SetLocalPosition(_initialPosition);
    t.SetLocalRotation(_initialRotation);
    t.SetLocalScale(_initialScale);
    // Has to match the rest position set above, since the next tap counts from this lane.
    _currentLane = 0;
    _takesInput = false;
    _moving = false;
    _graceLeft = 0.0f;
    // Just forgotten here, whereas Revive also takes the obstacle off the cell.
    _crashCell = nullptr;
    ReleaseExplosion();
}

// Clearing the reference makes a second call do nothing, so one explosion is not handed back to
// the pool twice.
void PlayerController::ReleaseExplosion() {
    if (Nuvra::Platform::ParticleSystem* explosion = _explosionInstance.Get()) {
        explosion->Stop(true);
        _explosionPool->Release(explosion);
    }
    _explosionInstance = nullptr;
}

void PlayerController::Revive(float graceSeconds) {
    StopAllCoroutines();  // the fall, if it still plays
    auto& t = GetTransform();
    // The lane is updated at the tap, not at the end of the slide, so a hero who crashed halfway
    // comes back on the lane he was heading for.
    t.SetPosition(_initialPosition + static_cast<float>(_currentLane) * LaneAxis);
    t.SetLocalRotation(_initialRotation);
    t.SetLocalScale(_initialScale);
    if (PathElement* cell = _crashCell.Get()) {
        // Untouched again before it goes back to its pool, where its crash tweens would stop halfway.
        if (Obstacle* obstacle = cell->CurrentObstacle()) obstacle->StopAnimationCustom1();
        cell->RemoveObstacle();
    }
    _crashCell = nullptr;
    ReleaseExplosion();
    _graceLeft = std::max(0.0f, graceSeconds);
}

// Left raises the lane number and right lowers it. These two act even outside a run; the check of
// the input flag sits in the event handlers below.
void PlayerController::OnInputLeftHandler() { GoToLane(_currentLane + 1); }
void PlayerController::OnInputRightHandler() { GoToLane(_currentLane - 1); }
void PlayerController::OnInputLeft() {
    if (_takesInput) OnInputLeftHandler();
}
void PlayerController::OnInputRight() {
    if (_takesInput) OnInputRightHandler();
}

// A tap at the edge still restarts the slide, plays the yaw and raises the event, though the lane
// stays the same. The old coroutines are stopped first, or two of them would write the same
// transform.
void PlayerController::GoToLane(int lane) {
    const int clamped = std::clamp(lane, -1, 1);
    if (_GoToLaneCoroutine) StopCoroutine(_GoToLaneCoroutine);
    _GoToLaneCoroutine = StartCoroutine(GoToLaneCoroutine(clamped));
    if (_GoToLaneRotCoroutine) StopCoroutine(_GoToLaneRotCoroutine);
    // Compares with the unclamped lane, and before the current lane changes. From lane -1 a right
    // tap asks for -2, so the flag is true as for other right taps; the clamped -1 would make it
    // false.
    _GoToLaneRotCoroutine = StartCoroutine(GoToLaneRotCoroutine(_currentLane > lane));
    _currentLane = clamped;
    OnChangeLane.Raise();
}

Coroutine PlayerController::GoToLaneCoroutine(int lane) {
    auto& t = GetTransform();
    // Starts from where the hero is now, so a slide that cuts another short does not jump. It
    // still takes the full duration.
    const glm::vec3 from = t.Position();
    const glm::vec3 to = _initialPosition + static_cast<float>(lane) * LaneAxis;
    float timer = 0.0f;
    const float duration = _changeLaneDuration;
    while (timer < duration) {
        timer += Time::DeltaTime();
        const float weight = _changeLaneAnimationCurve.Evaluate(timer / duration);
        t.SetPosition(from + (to - from) * weight);
        co_await NextFrame{};
    }
    // The last step can overshoot the duration, so the exact target is set here. With a duration
    // of 0 the loop is skipped, nothing is divided by zero, and the hero moves at once.
    t.SetPosition(to);
}

// Spends half the duration turning to the yaw and half returning to rest: 0.1 s each at the
// default 0.2 s. The yaw is absolute, so quick taps do not add up.
Coroutine PlayerController::GoToLaneRotCoroutine(bool left) {
    auto& t = GetTransform();
    const glm::quat fromRot = t.LocalRotation();
    const float angle = Game::Path().ChangeLaneMaxAngle;
    const glm::quat toRot = EulerToQuat({0.0f, left ? angle : -angle, 0.0f});
    const float half = _changeLaneRotDuration * 0.5f;
    float timer = 0.0f;
    while (timer < half) {
        timer += Time::DeltaTime();
        t.SetRotation(Nlerp(fromRot, toRot, _changeLaneRotAnimationCurve.Evaluate(timer / half)));
        co_await NextFrame{};
    }
    timer = 0.0f;
    while (timer < half) {
        timer += Time::DeltaTime();
        t.SetRotation(Nlerp(toRot, _initialRotation, _changeLaneRotAnimationCurve.Evaluate(timer / half)));
        co_await NextFrame{};
    }
    t.SetLocalRotation(_initialRotation);
}

void PlayerController::SetGround(PathGenerator& drum) { _ground = &drum; }

// Fills the hit list either way. The drum is held weakly, so once it is gone the cast goes back to
// testing all colliders.
void PlayerController::CastGroundRay(const glm::vec3& position) {
    PathGenerator* drum = _ground.Get();
    if (drum == nullptr) {
        Nuvra::Platform::Physics::RaycastAll(position, Down, GroundRayLength, _raycastHits);
        return;
    }
    // The ray sweeps the angles between its ends; a cell reaches about half a
    // step either side of its piece, so one and a half steps of margin take in
    // every cell the full cast could hit.
    const float from = drum->AngleOf(position);
    float sweep = drum->AngleOf(position + Down * GroundRayLength) - from;
    // Brings the difference to the short way round: from 359 to 1 degrees gives -358, which
    // becomes 2. The centre passed on below may leave [0, 360), which the piece search accepts
    // because it works modulo a turn.
    if (sweep > 180.0f) sweep -= 360.0f;
    if (sweep < -180.0f) sweep += 360.0f;
    const float halfWidth = std::abs(sweep) * 0.5f + 1.5f * drum->AngleBetweenElements();
    _groundCandidates.clear();
    drum->ForEachPieceNear(from + sweep * 0.5f, halfWidth, [this, drum](std::size_t piece) {
        for (PathElement* cell : drum->PieceCells(piece)) {
            if (cell != nullptr && cell->Collider() != nullptr) _groundCandidates.push_back(cell->Collider());
        }
    });
    Nuvra::Platform::Physics::RaycastAmong(_groundCandidates, position, Down, GroundRayLength, _raycastHits);
}

void PlayerController::Update() {
    // The grace stands still here too, so none of it is spent until the run moves again.
    if (!_moving) return;
    // Counted before the cast: the grace's last frame still passes through.
    const bool inGrace = _graceLeft > 0.0f;
    if (inGrace) _graceLeft = std::max(0.0f, _graceLeft - Time::DeltaTime());
    const glm::vec3 position = GetTransform().Position();
    CastGroundRay(position);
    // Index loop: a crash runs handlers, but the hits of this frame stay ours.
    for (std::size_t i = 0; i < _raycastHits.size(); ++i) {
        PathElement* cell = _raycastHits[i].collider->GetGameObject().GetComponent<PathElement>();
        if (cell == nullptr) continue;
        // An obstacle takes precedence: a gem on the same cell is not collected, even during the
        // grace.
        if (cell->HasObstacle()) {
            if (inGrace) continue;
            const glm::vec3 offset = cell->GetTransform().Position() - GetTransform().Position();
            // Being hit by the ray is not enough. Offsets of 0.3 in x and z give 0.18 and crash;
            // 0.4 in both gives 0.32 and do not.
            if (glm::dot(offset, offset) <= CrashDistanceSquared) Crash(*cell);
        } else if (cell->HasStar()) {
            if (SaveDataManager* save = SaveDataManager::Instance()) save->AddGems(1);
            cell->RemoveStar();
        }
    }
}

void PlayerController::Crash(PathElement& cell) {
    StopAllCoroutines();
    // Set before the event is raised, so its handlers already find the cell in place.
    _crashCell = &cell;
    OnCrashing.Raise();
    Nuvra::Platform::ParticleSystem* explosion = _explosionPool->Get();
    _explosionInstance = explosion;
    if (explosion != nullptr) {
        explosion->GetTransform().SetPosition(GetTransform().Position() + ExplosionOffset);
        explosion->Play(true);
    }
    cell.PlayObstacleAnimation();
    // Throws the hero away from the cell's centre along z; at equal z he goes towards negative z.
    StartCoroutine(ObstacleFallCoroutine(GetTransform().Position().z > cell.GetTransform().Position().z));
}

// The arc peaks 2.5 above the start after 0.5 s, passes the starting height at 1 s and is nearly
// 20 below it at 2 s. Height is computed from the start, while x and z add up frame by frame, to
// about -1 and 3 either way. No final pose is set, so the hero stays there until a reset or
// Revive.
Coroutine PlayerController::ObstacleFallCoroutine(bool left) {
    auto& t = GetTransform();
    constexpr float MaxHeight = 2.5f;
    constexpr float Duration = 2.0f;
    const float initHeight = t.LocalPosition().y;
    float timer = 0.0f;
    do {
        const float progress = timer / Duration;
        const float height = GetParabolicThrowY(2.0f * progress);
        const float dt = Time::DeltaTime();
        glm::vec3 p = t.LocalPosition();
        p.x -= 0.5f * dt;
        p.y = initHeight + MaxHeight * height;
        p.z += (left ? 1.5f : -1.5f) * dt;
        t.SetLocalPosition(p);
        t.SetLocalEulerAngles(left ? glm::vec3(-360.0f * progress, 0.0f, 360.0f * progress)
                                   : glm::vec3(360.0f * progress, -90.0f, 360.0f * progress));
        timer += dt;
        co_await NextFrame{};
    } while (timer < Duration);
}

}  // namespace Nuvra::Games::Rolvex

namespace Nuvra::Games::Rolvex {

void PlayerController::HearShop(Nuvra::Platform::Event<>& shopOpened, Nuvra::Platform::Event<>& shopClosed) {
    Listen<&PlayerController::OnPanelShopOpen>(shopOpened);
    Listen<&PlayerController::OnPanelShopClose>(shopClosed);
}

void PlayerController::RotateTo(float to) {
    // A new turn sets out from the yaw reached so far, so closing the shop halfway through turns
    // back from there.
    if (_rotateCoroutine) StopCoroutine(_rotateCoroutine);
    _rotateCoroutine = StartCoroutine(RotateCoroutine(GetTransform().EulerAngles().y, to));
}

Coroutine PlayerController::RotateCoroutine(float from, float to) {
    auto& t = GetTransform();
    constexpr float Duration = 1.0f;
    float timer = 0.0f;
    while (timer < Duration) {
        timer += Time::DeltaTime();
        // Unlike the lane curves, this one is clamped, so it cannot swing past the target yaw.
        const float weight = std::clamp(_rotationAnimationCurve.Evaluate(timer / Duration), 0.0f, 1.0f);
        t.SetEulerAngles({0.0f, from + (to - from) * weight, 0.0f});
        co_await NextFrame{};
    }
    t.SetEulerAngles({0.0f, to, 0.0f});
}

}  // namespace Nuvra::Games::Rolvex
