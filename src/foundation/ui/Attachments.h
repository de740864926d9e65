#pragma once
// Handlers a screen attaches for a stretch of its life (while shown, while
// open). Each (event, handler, object) triple has one slot: attaching it again
// replaces the connection in that slot, so a hook that runs twice in a row (a
// panel opened while it is open) still leaves every handler attached once.

#include <cstddef>
#include <vector>

#include "platform/events/Connection.h"

namespace Nuvra::UI {

class Attachments {
public:
    Attachments() = default;
    Attachments(const Attachments&) = delete;
    Attachments& operator=(const Attachments&) = delete;

    /// Connects `Method` of `object` to `event`, replacing an earlier attachment of the same handler.
    template <auto Method, typename EventType, typename T>
    void Attach(EventType& event, T* object) {
        Nuvra::Platform::Connection& slot = Slot(&event, &MethodKey<Method>, object);
        // Off before on: a raise from another thread never sees the handler twice.
        slot.Disconnect();
        slot = event.template Connect<Method>(object);
    }

    /// Ends every attachment; the slots' storage is kept for the next stretch.
    void DetachAll() { _entries.clear(); }

    /// Attachments held, one per distinct handler.
    std::size_t Count() const { return _entries.size(); }

private:
    // One address per bound method, so the key needs no comparison of member pointers.
    template <auto Method>
    static constexpr char MethodKey = 0;

    struct Entry {
        const void* event = nullptr;
        const void* method = nullptr;
        const void* object = nullptr;
        Nuvra::Platform::Connection connection;
    };

    Nuvra::Platform::Connection& Slot(const void* event, const void* method, const void* object) {
        for (Entry& entry : _entries) {
            if (entry.event == event && entry.method == method && entry.object == object) return entry.connection;
        }
        _entries.push_back(Entry{event, method, object, {}});
        return _entries.back().connection;
    }

    std::vector<Entry> _entries;
};

}  // namespace Nuvra::UI
