/*
 * Holds independent scenery behaviours that share no state: each acts only on its own object,
 * either once at creation, on enable or every frame. The random ones draw from the shared random
 * source.
 */
#include "gameplay/Decorations.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::MeshRenderer;
using Nuvra::Platform::Random;

void FreezePosition::Awake() { _initialPosition = GetTransform().Position(); }

// Copies back only the frozen coordinates, in world space, so a moving parent cannot carry the
// object along those axes while the others stay free.
void FreezePosition::LateUpdate() {
    glm::vec3 p = GetTransform().Position();
    if (_freezeX) p.x = _initialPosition.x;
    if (_freezeY) p.y = _initialPosition.y;
    if (_freezeZ) p.z = _initialPosition.z;
    GetTransform().SetPosition(p);
}

void RandomColor::Awake() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (renderer == nullptr || Colors.empty()) return;
    // The upper bound is exclusive, so the list size gives indices 0 to size - 1; an empty list
    // has already returned.
    const int index = Random::Range(0, static_cast<int>(Colors.size()));
    renderer->SetColorOverride(Nuvra::Platform::MainColorProperty, Colors[static_cast<std::size_t>(index)]);
}

void RandomMaterial::Awake() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (renderer == nullptr || Materials.empty()) return;
    const int index = Random::Range(0, static_cast<int>(Materials.size()));
    renderer->SetSharedMaterial(Materials[static_cast<std::size_t>(index)]);
}

void RandomRotation::RandomRotate() {
    // An axis that is off contributes 0 and uses up no random number.
    const auto draw = [](bool on) { return on ? static_cast<float>(Random::Range(0, 360)) : 0.0f; };
    const float x = draw(RotateX);
    const float y = draw(RotateY);
    const float z = draw(RotateZ);
    GetTransform().Rotate(glm::vec3(x, y, z), Nuvra::Platform::Space::Self);
}

void RandomRotation::Awake() {
    if (RotateOnAwake) RandomRotate();
}

// Turns add up over repeated enables, since each is applied on top of the rotation already there.
void RandomRotation::OnEnable() {
    if (RotateOnEnable) RandomRotate();
}

void SimpleRotation::Update() {
    auto& t = GetTransform();
    t.Rotate(glm::vec3(0.0f, 1.0f, 0.0f), Speed * Nuvra::Platform::Time::DeltaTime());
    // After its first wrap the spin is a pure yaw, read off the quaternion;
    // a start with other turns in it takes the Euler route until then.
    const glm::quat q = t.LocalRotation();
    const float yaw = q.x == 0.0f && q.z == 0.0f ? Nuvra::Platform::YawOf(q) : t.LocalEulerAngles().y;
    // Sets the whole rotation, so tilt about x and z is cleared and the overshoot dropped: with
    // MinY 0 and MaxY 350, a yaw of 351 becomes 0.
    if (yaw > MaxY) t.SetLocalEulerAngles({0.0f, MinY, 0.0f});
}

}  // namespace Nuvra::Games::Rolvex
