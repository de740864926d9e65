#pragma once
// Small reusable behaviours that make scenery livelier: pin world axes, a
// random colour or material at creation, random turns, a slow spin.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace Nuvra::Platform {
class Material;
}

namespace Nuvra::Games::Rolvex {

/// Keeps chosen world axes at the creation position, after all updates.
class FreezePosition : public Nuvra::Platform::Behaviour {
public:
    FreezePosition(bool freezeX, bool freezeY, bool freezeZ) : _freezeX(freezeX), _freezeY(freezeY), _freezeZ(freezeZ) {}

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    bool _freezeX;
    bool _freezeY;
    bool _freezeZ;
    glm::vec3 _initialPosition{0.0f};
};

/// At creation, tints its object's renderer with one colour of the list (the shared material is kept).
class RandomColor : public Nuvra::Platform::Behaviour {
public:
    explicit RandomColor(std::vector<Nuvra::Platform::Color> colors) : Colors(std::move(colors)) {}
    std::vector<Nuvra::Platform::Color> Colors;

protected:
    void Awake() override;
};

/// At creation, gives its object's renderer one material of the list.
class RandomMaterial : public Nuvra::Platform::Behaviour {
public:
    explicit RandomMaterial(std::vector<std::shared_ptr<Nuvra::Platform::Material>> materials)
        : Materials(std::move(materials)) {}
    std::vector<std::shared_ptr<Nuvra::Platform::Material>> Materials;

protected:
    void Awake() override;
};

/// Whole-degree random turns on the chosen axes, at creation and/or on each enable.
class RandomRotation : public Nuvra::Platform::Behaviour {
public:
    struct Flags {
        bool RotateX = false;
        bool RotateY = true;
        bool RotateZ = false;
        bool RotateOnEnable = false;
        bool RotateOnAwake = true;
    };
    explicit RandomRotation(Flags flags)
        : RotateX(flags.RotateX),
          RotateY(flags.RotateY),
          RotateZ(flags.RotateZ),
          RotateOnEnable(flags.RotateOnEnable),
          RotateOnAwake(flags.RotateOnAwake) {}

    bool RotateX;
    bool RotateY;
    bool RotateZ;
    bool RotateOnEnable;
    bool RotateOnAwake;

    /// Turns by (x, y, z) whole degrees in [0, 359] on the chosen axes, on top of the current rotation.
    void RandomRotate();

protected:
    void Awake() override;
    void OnEnable() override;
};

/// Spins about its own vertical axis; past MaxY the yaw starts again at MinY.
class SimpleRotation : public Nuvra::Platform::Behaviour {
public:
    SimpleRotation(float minY, float maxY, float speed) : MinY(minY), MaxY(maxY), Speed(speed) {}
    float MinY;
    float MaxY;
    float Speed;

protected:
    void Update() override;
};

}  // namespace Nuvra::Games::Rolvex
