/*
 * Casts rays against the boxes of enabled colliders and returns the hits sorted from near to far.
 * Colliders enter the world's list in OnEnable and leave it in OnDisable, and each remembers its
 * own slot there so that removal and membership tests need no search. The Physics functions
 * forward to the world while an engine exists, and both kinds of query end in Cast. Cast filters
 * by layer, rejects distant boxes with a sphere, then tests the rest exactly in their local space.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RunState.h"

namespace Nuvra::Platform {
namespace {

// Slab test in the box's own space; the ray parameter is unchanged by the
// affine map, so it stays a world distance.
bool IntersectBox(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& lo, const glm::vec3& hi,
                  float maxDistance, float& distance) {
    // Starting at 0 rather than at minus infinity ignores whatever lies behind the origin and
    // gives distance 0 when the ray starts inside the box.
    float tNear = 0.0f;
    float tFar = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        // A ray parallel to this pair of faces never crosses them, and dividing by d could give
        // infinity or NaN. It either misses outright or leaves the interval as it was.
        if (std::abs(d) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        // A ray running in the negative direction enters through the hi face.
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    distance = tNear;
    return true;
}

}  // namespace

void BoxCollider::OnEnable() {
    if (Engine::Current() != nullptr) Physics::World().Add(this);
}

void BoxCollider::OnDisable() {
    if (Engine::Current() != nullptr) Physics::World().Remove(this);
}

void PhysicsWorld::Add(BoxCollider* collider) {
    collider->slot_ = colliders_.size();
    colliders_.push_back(collider);
}

// Fills the gap with the last collider, so the list keeps no order: removing A from [A, B, C]
// leaves [C, B], with C's slot now 0. A collider's slot goes stale once it is removed, so the
// entry found there is compared too and a second removal does nothing.
void PhysicsWorld::Remove(BoxCollider* collider) {
    const std::size_t slot = collider->slot_;
    if (slot >= colliders_.size() || colliders_[slot] != collider) return;
    colliders_[slot] = colliders_.back();
    colliders_[slot]->slot_ = slot;
    colliders_.pop_back();
}

bool PhysicsWorld::Holds(const BoxCollider* collider) const {
    return collider != nullptr && collider->slot_ < colliders_.size() && colliders_[collider->slot_] == collider;
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              unsigned layerMask, std::vector<RaycastHit>& hits) const {
    Cast(colliders_, true, origin, direction, maxDistance, layerMask, hits);
}

void PhysicsWorld::RaycastAmong(const std::vector<BoxCollider*>& candidates, const glm::vec3& origin,
                                const glm::vec3& direction, float maxDistance, unsigned layerMask,
                                std::vector<RaycastHit>& hits) const {
    Cast(candidates, false, origin, direction, maxDistance, layerMask, hits);
}

void PhysicsWorld::Cast(const std::vector<BoxCollider*>& colliders, bool vetted, const glm::vec3& origin,
                        const glm::vec3& direction, float maxDistance, unsigned layerMask,
                        std::vector<RaycastHit>& hits) const {
    hits.clear();
    const float length = glm::length(direction);
    // A zero direction cannot be normalised, and a negative maxDistance would give std::clamp
    // below a reversed range. Both return no hits.
    if (length <= 0.0f || maxDistance < 0.0f) return;
    const glm::vec3 dir = direction / length;
    for (BoxCollider* collider : colliders) {
        if (!vetted && !Holds(collider)) continue;  // inactive, disabled or destroyed
        const GameObject& object = collider->GetGameObject();
        const int layer = object.Layer();
        // The range check must come first, because shifting by a negative count or by 32 and more
        // is undefined. Layer 3 tests mask bit 8.
        if (layer < 0 || layer > 31 || (layerMask & (1u << layer)) == 0) continue;
        const Transform& transform = object.GetTransform();
        // A bounding sphere first: most boxes are nowhere near the ray, and the
        // inverse matrix is the expensive part.
        const glm::mat4& toWorld = transform.LocalToWorldMatrix();
        const glm::vec3 center = glm::vec3(toWorld * glm::vec4(collider->center_, 1.0f));
        const float axisScale = std::max({glm::dot(glm::vec3(toWorld[0]), glm::vec3(toWorld[0])),
                                          glm::dot(glm::vec3(toWorld[1]), glm::vec3(toWorld[1])),
                                          glm::dot(glm::vec3(toWorld[2]), glm::vec3(toWorld[2]))});
        const glm::vec3 halfSize = collider->size_ * 0.5f;
        const float radiusSquared = glm::dot(halfSize, halfSize) * axisScale;
        // Distance along the ray to the point closest to the centre, kept within the ray's reach.
        const float along = std::clamp(glm::dot(center - origin, dir), 0.0f, maxDistance);
        const glm::vec3 offset = center - (origin + dir * along);
        if (glm::dot(offset, offset) > radiusSquared) continue;
        const glm::mat4& toLocal = transform.WorldToLocalMatrix();
        const glm::vec3 localOrigin = glm::vec3(toLocal * glm::vec4(origin, 1.0f));
        // Left unnormalised on purpose: at scale 2 a unit direction becomes 0.5 long, so 4 local
        // units still measure as 8 in the world.
        const glm::vec3 localDir = glm::vec3(toLocal * glm::vec4(dir, 0.0f));
        const glm::vec3 half = collider->size_ * 0.5f;
        float distance = 0.0f;
        if (IntersectBox(localOrigin, localDir, collider->center_ - half, collider->center_ + half, maxDistance,
                         distance)) {
            hits.push_back({collider, origin + dir * distance, distance});
        }
    }
    // Equal distances are ordered by address, so the result does not depend on the shuffled list.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance || (a.distance == b.distance && a.collider < b.collider);
    });
}

PhysicsWorld& Physics::World() { return RunState<PhysicsWorld>(); }

void Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         std::vector<RaycastHit>& hits, unsigned layerMask) {
    // Cleared here as well, since without an engine Cast is not reached and old hits would remain.
    hits.clear();
    if (Engine::Current() != nullptr) World().RaycastAll(origin, direction, maxDistance, layerMask, hits);
}

void Physics::RaycastAmong(const std::vector<BoxCollider*>& candidates, const glm::vec3& origin,
                           const glm::vec3& direction, float maxDistance, std::vector<RaycastHit>& hits,
                           unsigned layerMask) {
    hits.clear();
    if (Engine::Current() != nullptr) World().RaycastAmong(candidates, origin, direction, maxDistance, layerMask, hits);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            unsigned layerMask) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, maxDistance, hits, layerMask);
    return hits;
}

}  // namespace Nuvra::Platform
