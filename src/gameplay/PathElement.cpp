/*
 * Dresses one lane cell and moves its obstacle, gem and decoration between the pools and the cell.
 * Each Add call does nothing while its slot is taken, and each Remove call empties the slot, so a
 * cell is cleared before it is filled again. The cell's ambient decides the look, the obstacle
 * draw and the decoration kind.
 */
#include "gameplay/PathElement.h"

#include "definitions/Game.h"
#include "gameplay/Obstacle.h"
#include "gameplay/Pools.h"
#include "platform/math/Random.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::EulerToQuat;
using Nuvra::Platform::Random;

namespace {
const glm::quat NoRotation{1.0f, 0.0f, 0.0f, 0.0f};
}

void PathElement::Awake() {
    // The look, and at most an obstacle, a gem and a decoration.
    GetTransform().ReserveChildren(GetTransform().ChildCount() + 3);
    _collider = GetComponent<Nuvra::Platform::BoxCollider>();
    SetCurrentAmbient(0);
}

void PathElement::SetCurrentAmbient(int newAmbient) {
    // The decoration goes back to the pool of the old ambient's kind.
    RemoveSideProp();
    // Changed only after the removal above, because RemoveSideProp looks up the pool kind through
    // the old ambient.
    _currentAmbient = newAmbient;
    for (Nuvra::Platform::GameObject* module : _modules) module->SetActive(false);
    const auto& ambients = Game::Ambients();
    // A negative ambient turns into a huge index here, so it too leaves the cell with no module
    // shown.
    if (static_cast<std::size_t>(newAmbient) >= ambients.size()) return;
    const auto module = static_cast<std::size_t>(ambients[static_cast<std::size_t>(newAmbient)].PathModule);
    if (module < _modules.size()) _modules[module]->SetActive(true);
}

void PathElement::AddObstacle() {
    if (_obstacle != nullptr) return;
    _obstacle = ObstaclePool::Instance()->GetObstacle(_currentAmbient);
    // No kind qualified (all weights 0, or the draw hit the total): the cell stays empty.
    if (_obstacle == nullptr) return;
    Nuvra::Platform::Transform& t = _obstacle->GetTransform();
    t.SetParent(&GetTransform(), false);
    t.SetLocalPosition(glm::vec3(0.0f));
    const auto& rotations = Game::Obstacles()[static_cast<std::size_t>(_obstacle->PoolIndex)].RandomRotations;
    if (!rotations.empty()) {
        // Each entry is equally likely, so an angle listed twice comes up twice as often.
        const int k = Random::Range(0, static_cast<int>(rotations.size()));
        t.SetLocalRotation(EulerToQuat({0.0f, static_cast<float>(rotations[static_cast<std::size_t>(k)]), 0.0f}));
    } else {
        // A pooled obstacle may still carry the turn of its last use, so it is set back.
        t.SetLocalRotation(NoRotation);
    }
}

void PathElement::PlayObstacleAnimation() {
    if (_obstacle != nullptr) _obstacle->PlayAnimationCustom1();
}

void PathElement::RemoveObstacle() {
    if (_obstacle == nullptr) return;
    ObstaclePool::Instance()->ReleaseObstacle(_obstacle);
    // Clearing the pointer keeps a second call from releasing the same obstacle twice and lets
    // AddObstacle fill the cell again.
    _obstacle = nullptr;
}

void PathElement::AddStar() {
    if (_star != nullptr) return;
    _star = StarPool::Instance()->GetStar();
    _star->SetParent(&GetTransform(), false);
    _star->SetLocalPosition(glm::vec3(0.0f));
    _star->SetLocalRotation(NoRotation);
}

void PathElement::RemoveStar() {
    if (_star == nullptr) return;
    StarPool::Instance()->ReleaseStar(_star);
    _star = nullptr;
}

void PathElement::AddSideProp(float side, float rotY) {
    if (_sideProp != nullptr) return;
    const int kind = Game::Ambients()[static_cast<std::size_t>(_currentAmbient)].SidePropIndex;
    const SidePropsDef& d = Game::SideProps()[static_cast<std::size_t>(kind)];
    // The distance is drawn as a positive number and side gives it its sign: 1.5 with side -1 puts
    // the decoration at z = -1.5 in the cell.
    const float x = Random::Range(1.0f, d.MaxX);
    const float y = Random::Range(d.PosYRange.x, d.PosYRange.y);
    const float s = Random::Range(d.ScaleRange.x, d.ScaleRange.y);
    _sideProp = SidePropsPool::Instance()->GetSideProp(kind);
    _sideProp->SetParent(&GetTransform(), false);
    _sideProp->SetLocalPosition({0.0f, y, x * side});
    _sideProp->SetLocalRotation(EulerToQuat({0.0f, rotY, 0.0f}));
    // Written on every use, along with position and rotation, so nothing is left over from the
    // object's last place.
    _sideProp->SetLocalScale(glm::vec3(s));
}

void PathElement::RemoveSideProp() {
    if (_sideProp == nullptr) return;
    SidePropsPool::Instance()->ReleaseSideProp(Game::Ambients()[static_cast<std::size_t>(_currentAmbient)].SidePropIndex,
                                               _sideProp);
    _sideProp = nullptr;
}

}  // namespace Nuvra::Games::Rolvex
