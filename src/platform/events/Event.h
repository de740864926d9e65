#pragma once
// Event<Args...>: a list of handlers raised in subscription order. It starts with
// one do-nothing handler, so raising never needs an emptiness test. Subscribe
// and unsubscribe build a new immutable list and swap it in by compare-and-swap,
// so they are safe from any thread; a raise under way keeps the list it read.
// Used both as an instance member and as a static member (a "static event").
//
// Connect is the owned form: it returns a Connection that removes exactly that
// handler when dropped, and that outlives the event harmlessly. Behaviours
// subscribe that way, so no handler outlives its object. The no-op handler
// is never removed, whatever is passed to Unsubscribe.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/events/Connection.h"
#include "platform/events/Delegate.h"

namespace Nuvra::Platform {

template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends `handler`; a handler subscribed twice is called twice.
    void Subscribe(const Handler& handler) { core_->Add(handler, 0); }

    /// Removes the last occurrence of an equal handler; nothing when absent.
    void Unsubscribe(const Handler& handler) { core_->RemoveLast(handler); }

    /// Binds and subscribes a member function.
    template <auto Method, typename T>
    void Subscribe(T* object) { Subscribe(Handler::template Bind<Method>(object)); }
    template <auto Method, typename T>
    void Unsubscribe(T* object) { Unsubscribe(Handler::template Bind<Method>(object)); }

    /// Appends `handler` until the returned connection is dropped.
    Connection Connect(const Handler& handler) {
        const std::uint64_t id = core_->NextId();
        core_->Add(handler, id);
        return Connection(core_, id);
    }
    template <auto Method, typename T>
    Connection Connect(T* object) { return Connect(Handler::template Bind<Method>(object)); }

    /// Calls every handler in subscription order, the no-op first.
    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = core_->Load();
        for (const Entry& entry : *list) entry.handler(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

    /// Number of handlers, the no-op included.
    std::size_t Count() const { return core_->Load()->size(); }

    /// Back to the single no-op handler (a fresh process for tests and restarts).
    void Reset() { core_->Swap([](const List&) { return Core::Initial(); }); }

private:
    struct Entry {
        Handler handler;
        std::uint64_t id = 0;  // 0: anonymous (plain Subscribe), removed only by equality
    };
    using List = std::vector<Entry>;

    class Core final : public Detail::EventCore {
    public:
        Core() : handlers_(std::make_shared<const List>(Initial())) {}

        static List Initial() { return List{Entry{Handler{}, 0}}; }
        std::shared_ptr<const List> Load() const { return std::atomic_load(&handlers_); }
        std::uint64_t NextId() { return nextId_.fetch_add(1, std::memory_order_relaxed); }

        void Add(const Handler& handler, std::uint64_t id) {
            Swap([&](const List& current) {
                List next = current;
                next.push_back(Entry{handler, id});
                return next;
            });
        }

        void RemoveLast(const Handler& handler) {
            Swap([&](const List& current) {
                List next = current;
                // Index 0 is the no-op every event keeps.
                for (std::size_t i = next.size(); i-- > 1;) {
                    if (next[i].handler == handler) {
                        next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
                        break;
                    }
                }
                return next;
            });
        }

        void Remove(std::uint64_t id) override {
            Swap([&](const List& current) {
                List next = current;
                next.erase(std::remove_if(next.begin() + 1, next.end(), [&](const Entry& e) { return e.id == id; }),
                           next.end());
                return next;
            });
        }

        template <typename Build>
        void Swap(Build build) {
            std::shared_ptr<const List> current = Load();
            for (;;) {
                auto next = std::make_shared<const List>(build(*current));
                if (std::atomic_compare_exchange_strong(&handlers_, &current, next)) return;
            }
        }

    private:
        std::shared_ptr<const List> handlers_;
        std::atomic<std::uint64_t> nextId_{1};
    };

    std::shared_ptr<Core> core_;
};

}  // namespace Nuvra::Platform
