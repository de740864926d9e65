#pragma once
// Connection: one subscription, owned by its subscriber. Dropping it (or
// destroying it) removes the handler from its event; an event that is gone
// first is simply forgotten, so neither side can outlive the other.
// Subscriptions: a subscriber's set of connections, ended together.
// A behaviour's Listen holds its connections for its whole life; a group held
// for a shorter time (while enabled, during a run) is cleared by its owner,
// at the latest in OnDisable or OnDestroy.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Nuvra::Platform {

namespace Detail {
/// What a connection needs of its event: removal by subscription number.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace Detail

class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<Detail::EventCore> event, std::uint64_t id) : event_(std::move(event)), id_(id) {}
    ~Connection() { Disconnect(); }
    Connection(Connection&& other) noexcept : event_(std::move(other.event_)), id_(std::exchange(other.id_, 0)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            event_ = std::move(other.event_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Removes the handler; safe when already removed or when the event is gone.
    void Disconnect() {
        if (id_ == 0) return;
        if (auto event = event_.lock()) event->Remove(id_);
        event_.reset();
        id_ = 0;
    }
    /// Still holds a handler of a live event.
    bool Connected() const { return id_ != 0 && !event_.expired(); }

private:
    std::weak_ptr<Detail::EventCore> event_;
    std::uint64_t id_ = 0;
};

class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    /// Keeps `connection` until Clear or destruction.
    void Add(Connection connection) { connections_.push_back(std::move(connection)); }
    /// Binds `Method` to `object`, subscribes it to `event` and keeps the connection.
    template <auto Method, typename EventType, typename T>
    void Listen(EventType& event, T* object) {
        Add(event.template Connect<Method>(object));
    }
    /// Ends every connection, newest first.
    void Clear() {
        while (!connections_.empty()) connections_.pop_back();
    }
    bool Empty() const { return connections_.empty(); }
    std::size_t Size() const { return connections_.size(); }

private:
    std::vector<Connection> connections_;
};

}  // namespace Nuvra::Platform
