/*
 * Eases a rig towards the hero and the camera inside it towards a viewpoint marker, and switches
 * the hero's particles and shadow with the run. The camera's event handlers mostly just choose
 * goals, the followed position and the current marker, and Update does the moving, so a goal can
 * change in mid-glide without a jump. A reset is the exception: it puts the rig back at once.
 * CharacterFXController hears the same run events, but only while enabled.
 */
#include "gameplay/CameraController.h"

#include <algorithm>
#include <cmath>

#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"

namespace Nuvra::Games::Rolvex {
namespace {

// Smoothing closes a share of the gap each frame and so never ends it: once the camera is
// nearer its place than anyone can see (a twentieth of a pixel at the game's views) it takes it,
// and a view at rest draws the same picture frame after frame.
constexpr float SettledDistance = 1e-3f;
constexpr float SettledTurn = 1e-4f;  // of a unit quaternion's components: about half a radian's ten-thousandth

// A gap of 0.0005 yields the target itself; one of 0.002 leaves the moved position as it is.
glm::vec3 Settle(const glm::vec3& moved, const glm::vec3& target) {
    return glm::distance(moved, target) < SettledDistance ? target : moved;
}

glm::quat Settle(const glm::quat& turned, const glm::quat& target) {
    // q and -q are the same turn.
    const float gap = std::min(glm::length(turned - target), glm::length(turned + target));
    return gap < SettledTurn ? target : turned;
}

}  // namespace

// From (1,0,0) to (0,3,0) at t 0.5, the length is 2 and the turn 45 degrees, giving about (1.41,
// 1.41, 0).
glm::vec3 CameraController::SlerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    const float length = fromLength + (toLength - fromLength) * t;
    // A zero-length end has no direction and would divide by zero below.
    if (fromLength < 1e-6f || toLength < 1e-6f) return from + (to - from) * t;
    const glm::vec3 a = from / fromLength;
    const glm::vec3 b = to / toLength;
    // Rounding can push the dot product just past 1, where acos gives NaN.
    const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    if (angle < 1e-5f) return from + (to - from) * t;
    // Rotate a towards b within their plane.
    glm::vec3 axis = glm::cross(a, b);
    // Opposite vectors have no cross product to turn about, so any perpendicular axis serves; the
    // y axis steps in when a lies close to x, as crossing with x would then nearly vanish.
    if (glm::length(axis) < 1e-6f) axis = std::abs(a.x) < 0.9f ? glm::cross(a, glm::vec3(1, 0, 0)) : glm::cross(a, glm::vec3(0, 1, 0));
    const glm::vec3 direction = glm::angleAxis(angle * t, glm::normalize(axis)) * a;
    return direction * length;
}

void CameraController::Awake() {
    // Kept for OnResetGame, which returns the rig here.
    _initialPosition = GetTransform().Position();
    _currentLocalTransform = _menuLocalTransform;
}

void CameraController::Start() {
    if (GameManager* manager = GameManager::Instance()) _player = manager->PlayerController();
    ListenToRunEvents(LifetimeSubscriptions());
}

void CameraController::HearScreens(Nuvra::Platform::Event<>& menuOpened, Nuvra::Platform::Event<>* shopOpened) {
    Listen<&CameraController::OnOpenMenuHandler>(menuOpened);
    if (shopOpened != nullptr) Listen<&CameraController::OnOpenShopHandler>(*shopOpened);
}

void CameraController::Update() {
    // When following stops or the hero is gone, the last position stays the goal and the rig
    // finishes easing to it.
    if (PlayerController* player = _player.Get(); _followingPlayer && player != nullptr) {
        _playerPosition = player->GetTransform().Position();
    }
    // The clamp stops a long frame from overshooting: with a smoothing of 4, 0.02 s closes 8% of
    // the gap and 0.25 s or more closes all of it.
    const float w = Nuvra::Platform::Mathf::Clamp01(_movementSmooth * Nuvra::Platform::Time::DeltaTime());
    auto& rig = GetTransform();
    const glm::vec3 position = rig.Position();
    rig.SetPosition(Settle(position + (_playerPosition - position) * w, _playerPosition));
    if (_camLocalTransform == nullptr || _currentLocalTransform == nullptr) return;
    const glm::vec3 place = _currentLocalTransform->LocalPosition();
    // The offset is blended as a direction and a length, so the camera swings around the rig's
    // origin instead of cutting straight across.
    _camLocalTransform->SetLocalPosition(Settle(SlerpVector(_camLocalTransform->LocalPosition(), place, w), place));
    const glm::quat turn = _currentLocalTransform->LocalRotation();
    _camLocalTransform->SetLocalRotation(
        Settle(Nuvra::Platform::SlerpRotation(_camLocalTransform->LocalRotation(), turn, w), turn));
}

void CameraController::OnStartGame() {
    _followingPlayer = true;
    _currentLocalTransform = _gameLocalTransform;
}

void CameraController::OnEndGame() { _followingPlayer = false; }

void CameraController::OnContinueGame() { _followingPlayer = true; }

void CameraController::OnResetGame() {
    _currentLocalTransform = _menuLocalTransform;
    // The goal moves along with the rig; otherwise the next Update would ease it back towards the
    // crash site.
    _playerPosition = _initialPosition;
    GetTransform().SetPosition(_initialPosition);
}

// --- character effects ----------------------------------------------------------

void CharacterFXController::Awake() {
    _particleSystems.clear();
    GetGameObject().GetComponentsInChildren<Nuvra::Platform::ParticleSystem>(_particleSystems);
    for (auto* system : _particleSystems) system->Reserve();  // the run's start allocates nothing
}

void CharacterFXController::OnEnable() {
    // Particles stay off until a start or continue event, even if the object is enabled in the
    // middle of a run.
    StopParticles();
    ListenToRunEvents(_runSubscriptions);
}

void CharacterFXController::OnDisable() {
    // Dropped here because OnEnable subscribes again; otherwise each event would be handled twice
    // after re-enabling.
    _runSubscriptions.Clear();
}

void CharacterFXController::PlayParticles() {
    for (auto* system : _particleSystems) system->Play(true);
}

void CharacterFXController::StopParticles() {
    for (auto* system : _particleSystems) system->Stop(true);
}

void CharacterFXController::OnStartGame() { PlayParticles(); }

void CharacterFXController::OnEndGame() {
    StopParticles();
    if (_shadow != nullptr) _shadow->SetActive(false);
}

void CharacterFXController::OnContinueGame() {
    PlayParticles();
    if (_shadow != nullptr) _shadow->SetActive(true);
}

// Only the shadow returns here; the particles wait for the next start.
void CharacterFXController::OnResetGame() {
    if (_shadow != nullptr) _shadow->SetActive(true);
}

}  // namespace Nuvra::Games::Rolvex
