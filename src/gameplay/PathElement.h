#pragma once
// One lane cell of the drum: shows its ambient's look and carries at most one
// obstacle, one gem and one side decoration, taken from and given back to the
// pools.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"

namespace Nuvra::Games::Rolvex {

class Obstacle;

class PathElement : public Nuvra::Platform::Behaviour {
public:
    /// The visual variants; exactly one is active: the PathModule of the cell's ambient.
    explicit PathElement(std::vector<Nuvra::Platform::GameObject*> modules) : _modules(std::move(modules)) {}

    void SetCurrentAmbient(int newAmbient);
    void AddObstacle();
    void PlayObstacleAnimation();
    void RemoveObstacle();
    void AddStar();
    void RemoveStar();
    /// side -1 or +1 along the drum's axis; rotY the decoration's yaw in degrees.
    void AddSideProp(float side, float rotY);
    void RemoveSideProp();

    bool HasObstacle() const { return _obstacle != nullptr; }
    bool HasStar() const { return _star != nullptr; }
    bool HasSideProp() const { return _sideProp != nullptr; }
    int CurrentAmbient() const { return _currentAmbient; }
    Obstacle* CurrentObstacle() const { return _obstacle; }
    Nuvra::Platform::Transform* Star() const { return _star; }
    Nuvra::Platform::Transform* SideProp() const { return _sideProp; }
    /// The box the hero's ground ray finds; looked up at creation, so cell
    /// templates add it before the PathElement. Null when the cell has none.
    Nuvra::Platform::BoxCollider* Collider() const { return _collider; }

protected:
    void Awake() override;

private:
    std::vector<Nuvra::Platform::GameObject*> _modules;
    Nuvra::Platform::BoxCollider* _collider = nullptr;
    int _currentAmbient = 0;
    Obstacle* _obstacle = nullptr;
    Nuvra::Platform::Transform* _star = nullptr;
    Nuvra::Platform::Transform* _sideProp = nullptr;
};

}  // namespace Nuvra::Games::Rolvex
