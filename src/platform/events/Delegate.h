#pragma once
// A callable handler that can be compared: bound member functions compare by
// (object, method), so an event can remove exactly the handler it was given.

#include <memory>
#include <type_traits>
#include <utility>

namespace Nuvra::Platform {

template <typename Signature>
class Delegate;

template <typename... Args>
class Delegate<void(Args...)> {
public:
    /// A handler that does nothing; every event starts with one.
    Delegate() : stub_(&NoOp) {}

    /// Binds `Method` to `object`; equal to any other binding of the same pair.
    template <auto Method, typename T>
    static Delegate Bind(T* object) {
        Delegate d;
        d.object_ = const_cast<void*>(static_cast<const void*>(object));
        d.stub_ = [](void* self, Args... args) {
            (static_cast<T*>(self)->*Method)(std::forward<Args>(args)...);
        };
        return d;
    }

    /// Binds a free function; equal to any other binding of the same function.
    template <auto Function>
    static Delegate Bind() {
        Delegate d;
        d.stub_ = [](void*, Args... args) { Function(std::forward<Args>(args)...); };
        return d;
    }

    /// Wraps any callable; equal only to copies of this delegate.
    template <typename F>
    static Delegate FromCallable(F&& callable) {
        using Stored = std::decay_t<F>;
        Delegate d;
        auto holder = std::make_shared<Stored>(std::forward<F>(callable));
        d.object_ = holder.get();
        d.owner_ = std::move(holder);
        d.stub_ = [](void* self, Args... args) { (*static_cast<Stored*>(self))(std::forward<Args>(args)...); };
        return d;
    }

    void operator()(Args... args) const { stub_(object_, std::forward<Args>(args)...); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.object_ == b.object_ && a.stub_ == b.stub_;
    }

private:
    using Stub = void (*)(void*, Args...);
    static void NoOp(void*, Args...) {}

    void* object_ = nullptr;
    Stub stub_;
    std::shared_ptr<void> owner_;
};

}  // namespace Nuvra::Platform
