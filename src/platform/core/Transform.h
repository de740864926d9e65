#pragma once
// Position, rotation and scale of a game object, and the object hierarchy.
// World matrices are cached and recomputed lazily after a change above them.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace Nuvra::Platform {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position);
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    /// Euler angles in degrees, applied about Z, then X, then Y; each in [0, 360).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    /// Turns by `degrees` about `axis`, given in local or world space.
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    /// Turns by Euler angles (degrees) in local or world space.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);

    glm::vec3 Forward() const;
    glm::vec3 Up() const;
    glm::vec3 Right() const;

    const glm::mat4& LocalToWorldMatrix() const;
    const glm::mat4& WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;

    Transform* Parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const { return children_.size(); }
    /// Room for `count` children, so that parenting up to that many never allocates.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    Transform* GetChild(std::size_t index) const { return children_.at(index); }
    /// First direct child with this name, or null.
    Transform* Find(std::string_view name) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Engine;
    void MarkDirty();
    void Detach();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;
};

/// Euler helpers in the engine's convention (degrees, Z then X then Y).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& rotation);
/// The angle in [0, 360) degrees of a rotation about y alone, read off the
/// quaternion: QuatToEuler(q).y without the matrix, for such rotations only.
float YawOf(const glm::quat& rotation);
/// The same for a rotation about z alone: QuatToEuler(q).z.
float RollOf(const glm::quat& rotation);

}  // namespace Nuvra::Platform
