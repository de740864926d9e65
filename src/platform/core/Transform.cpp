/*
 * Stores each object's pose relative to its parent and derives world values from the parent chain.
 * Setters write the local values and mark the subtree dirty; the matrix getters rebuild on demand,
 * ancestors first. World setters convert into the parent's space and then go through the local
 * setters. World rotation is multiplied up the chain instead of being read from the matrix, so
 * scale does not enter into it.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace Nuvra::Platform {
namespace {
// The length of each basis column is the scale along that axis; lengths carry no sign.
glm::vec3 AxisScales(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// fmod keeps the sign of its input, so -90 needs the added turn to become 270, while 450 gives 90
// directly.
float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first. QuatToEuler's matrix element choices depend on
    // this exact product order.
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& rotation) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so R[row][col] = m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // This element is -sin(x). Rounding can push it slightly past 1, where asin would return NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line and cannot be told
        // apart, so z stays 0 and y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// A turn about y alone stores the sine and cosine of half the angle in y and w. For 270 degrees
// atan2 gives 135, doubled to 270; the negated quaternion gives -45, doubled to -90 and wrapped to
// 270.
float YawOf(const glm::quat& rotation) { return Wrap360(glm::degrees(2.0f * std::atan2(rotation.y, rotation.w))); }
float RollOf(const glm::quat& rotation) { return Wrap360(glm::degrees(2.0f * std::atan2(rotation.z, rotation.w))); }

void Transform::MarkDirty() {
    // A dirty node always has dirty descendants, so the walk stops early.
    if (dirty_) return;
    dirty_ = true;
    // Needs its own flag: reading LocalToWorldMatrix clears dirty_ while the cached inverse is
    // still stale.
    inverseDirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& rotation) {
    localRotation_ = rotation;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

void Transform::SetLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    MarkDirty();
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
        local = glm::scale(local, localScale_);
        // The recursion cleans every ancestor before this node turns clean. MarkDirty's early stop
        // relies on that: a clean node under a dirty one would miss later changes.
        localToWorld_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    if (inverseDirty_ || dirty_) {
        // Transforms are affine (translate, rotate, scale): the cheaper inverse serves.
        worldToLocal_ = glm::affineInverse(LocalToWorldMatrix());
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& rotation) {
    // Solves parent * local = rotation for the local part.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    // Normalised so that millions of small turns do not drift.
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // A turn multiplied on the right acts about the object's own axes, one on the left about the
    // world axes.
    if (space == Space::Self) {
        SetLocalRotation(glm::normalize(localRotation_ * turn));
    } else {
        SetRotation(glm::normalize(turn * Rotation()));
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat turn = EulerToQuat(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

// Applies rotation only, so the result keeps its length and ignores position and scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return Rotation() * direction; }

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->owner_->Name() == name) return child;
    }
    return nullptr;
}

std::size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The index counts positions after the removal: in A, B, C, moving A to 2 gives B, C, A.
    // Larger values are clamped to the end, which SetAsLastSibling uses by passing the full count.
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(std::min(index, siblings.size())), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->children_.size() : 0); }

// The walk starts at this node, so a transform counts as its own child; SetParent thereby also
// refuses parenting to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Unlinks only: cached matrices are not marked dirty and the owner is not told, so the caller has
// to do both, as SetParent does.
void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent != nullptr && parent->IsChildOf(*this)) return;  // would make a cycle
    glm::vec3 worldPosition{0.0f};
    glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 worldScale{1.0f};
    // The world pose has to be read before Detach, while the old parent chain still defines it.
    if (worldPositionStays) {
        worldPosition = Position();
        worldRotation = Rotation();
        worldScale = localScale_ * (parent_ ? AxisScales(parent_->LocalToWorldMatrix()) : glm::vec3(1.0f));
    }
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    dirty_ = false;  // force the walk below to reach every descendant
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Scale is carried over per axis: local 1 under a parent of scale 2 is world 2, and
        // becomes local 0.5 under a parent of scale 4.
        SetLocalScale(parent_ ? worldScale / AxisScales(parent_->LocalToWorldMatrix()) : worldScale);
    }
    // Comes last, so the owner sees the new parent and the final pose.
    owner_->OnParentChanged();
}

}  // namespace Nuvra::Platform
