#pragma once
// Ray casts against box colliders. Colliders take part while their object is
// active and they are enabled; objects on the ignore-raycast layer never hit.
// The world of colliders is the run's (RunState), made with the first collider.

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace Nuvra::Platform {

class BoxCollider : public Behaviour {
public:
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center) { center_ = center; }
    glm::vec3 Size() const { return size_; }
    void SetSize(const glm::vec3& size) { size_ = size; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    std::size_t slot_ = 0;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

/// Every layer but the ignore-raycast one.
inline constexpr unsigned DefaultRaycastLayers = ~(1u << 2);

class PhysicsWorld {
public:
    void Add(BoxCollider* collider);
    void Remove(BoxCollider* collider);
    std::size_t ColliderCount() const { return colliders_.size(); }
    /// Fills `hits` (cleared first) with every hit along the ray, nearest first.
    void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, unsigned layerMask,
                    std::vector<RaycastHit>& hits) const;
    /// The same, testing only `candidates` (each listed once): the hits among them that the full cast would find.
    void RaycastAmong(const std::vector<BoxCollider*>& candidates, const glm::vec3& origin,
                      const glm::vec3& direction, float maxDistance, unsigned layerMask,
                      std::vector<RaycastHit>& hits) const;

private:
    void Cast(const std::vector<BoxCollider*>& colliders, bool vetted, const glm::vec3& origin,
              const glm::vec3& direction, float maxDistance, unsigned layerMask, std::vector<RaycastHit>& hits) const;
    /// Taking part now: active, enabled, added to this world.
    bool Holds(const BoxCollider* collider) const;

    std::vector<BoxCollider*> colliders_;
};

class Physics {
public:
    /// This run's world of colliders.
    static PhysicsWorld& World();
    /// Every hit along the ray within `maxDistance`, nearest first. Reuses `hits`' storage.
    static void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::vector<RaycastHit>& hits, unsigned layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, unsigned layerMask = DefaultRaycastLayers);
    /// RaycastAll for a caller that knows which colliders the ray can reach:
    /// only `candidates` are tested (those not taking part are skipped).
    static void RaycastAmong(const std::vector<BoxCollider*>& candidates, const glm::vec3& origin,
                             const glm::vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                             unsigned layerMask = DefaultRaycastLayers);
};

}  // namespace Nuvra::Platform
