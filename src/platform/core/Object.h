#pragma once
// Base of engine objects: a name and a liveness token, so a WeakRef can tell
// a destroyed object from a live one without owning it.

#include <memory>
#include <string>

namespace Nuvra::Platform {

class Object {
public:
    explicit Object(std::string name = {}) : name_(std::move(name)), alive_(std::make_shared<bool>(true)) {}
    virtual ~Object() { *alive_ = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    /// False once the object has been destroyed (its callbacks ran), even
    /// while its memory is still waiting for the end of the frame.
    bool IsAlive() const { return *alive_; }

protected:
    void MarkDestroyed() { *alive_ = false; }

private:
    template <typename T>
    friend class WeakRef;
    std::string name_;
    std::shared_ptr<bool> alive_;
};

/// A non-owning reference that answers null once its object is destroyed.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) : object_(object), alive_(object ? object->alive_ : nullptr) {}  // NOLINT: implicit by design

    T* Get() const { return alive_ && *alive_ ? object_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }

private:
    T* object_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace Nuvra::Platform
