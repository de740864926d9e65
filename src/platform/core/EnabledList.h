#pragma once
// The components of one kind that are enabled on active objects, kept as they
// enable and disable, so a renderer can walk them instead of every component
// of every object. They stay in the order a walk over the engine's objects
// would meet them: by their object's creation, then their place on it.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"

namespace Nuvra::Platform {

template <typename T>
class EnabledList {
public:
    /// A component of the kind was made: room for it is kept, so enabling it
    /// later (a pooled object shown mid-run) never grows the list in a frame.
    void Join() {
        ++members_;
        if (items_.capacity() < members_) items_.reserve(std::max(members_, items_.capacity() * 2));
    }
    void Leave() {
        if (members_ > 0) --members_;
    }
    void Add(T* item) {
        // A binary search: only a few keys are worked out per insertion.
        const Key key = KeyOf(*item);
        const auto at = std::upper_bound(items_.begin(), items_.end(), key,
                                         [](const Key& k, const T* other) { return k < KeyOf(*other); });
        items_.insert(at, item);
    }
    void Remove(T* item) { items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end()); }
    const std::vector<T*>& Items() const { return items_; }
    /// Components of the kind that exist now, enabled or not.
    std::size_t Members() const { return members_; }

private:
    using Key = std::pair<std::uint64_t, std::size_t>;
    static Key KeyOf(const T& item) {
        const GameObject& object = item.GetGameObject();
        std::size_t place = 0;
        while (place < object.ComponentCount() && &object.ComponentAt(place) != &item) ++place;
        return {object.CreationOrder(), place};
    }

    std::vector<T*> items_;
    std::size_t members_ = 0;
};

}  // namespace Nuvra::Platform
