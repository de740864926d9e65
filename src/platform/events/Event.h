#pragma once
// Event<Args...>: a list of handlers raised in subscription order. It starts with
// one do-nothing handler, so raising never needs an emptiness test. Subscribe
// and unsubscribe build a new immutable list and swap it in by compare-and-swap,
// so they are safe from any thread; a raise under way keeps the list it read.
// Used both as an instance member and as a static member (a "static event").

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/events/Delegate.h"

namespace Nuvra::Platform {

template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() : handlers_(std::make_shared<const List>(List{Handler{}})) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends `handler`; a handler subscribed twice is called twice.
    void Subscribe(const Handler& handler) {
        Swap([&](const List& current) {
            List next = current;
            next.push_back(handler);
            return next;
        });
    }

    /// Removes the last occurrence of an equal handler; nothing when absent.
    void Unsubscribe(const Handler& handler) {
        Swap([&](const List& current) {
            List next = current;
            auto it = std::find(next.rbegin(), next.rend(), handler);
            if (it != next.rend()) next.erase(std::next(it).base());
            return next;
        });
    }

    /// Binds and subscribes a member function.
    template <auto Method, typename T>
    void Subscribe(T* object) { Subscribe(Handler::template Bind<Method>(object)); }
    template <auto Method, typename T>
    void Unsubscribe(T* object) { Unsubscribe(Handler::template Bind<Method>(object)); }

    /// Calls every handler in subscription order, the no-op first.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = Load();
        for (const Handler& h : *list) h(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    /// Number of handlers, the no-op included.
    std::size_t Count() const { return Load()->size(); }

    /// Back to the single no-op handler (a fresh process for tests and restarts).
    void Reset() { Swap([](const List&) { return List{Handler{}}; }); }

private:
    using List = std::vector<Handler>;

    std::shared_ptr<const List> Load() const { return std::atomic_load(&handlers_); }

    template <typename Build>
    void Swap(Build build) {
        std::shared_ptr<const List> current = Load();
        for (;;) {
            auto next = std::make_shared<const List>(build(*current));
            if (std::atomic_compare_exchange_strong(&handlers_, &current, next)) return;
        }
    }

    std::shared_ptr<const List> handlers_;
};

}  // namespace Nuvra::Platform
