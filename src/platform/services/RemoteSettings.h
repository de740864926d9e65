#pragma once
// Settings the publisher can change without a new build, fetched at start-up.

#include <string>

#include "platform/events/Event.h"

namespace Nuvra::Platform::Services {

class RemoteSettings {
public:
    virtual ~RemoteSettings() = default;
    /// (wasUpdatedFromServer, settingsChanged, serverResponse), on the main thread,
    /// when a fetch ends, successful or not; a world may never raise it.
    Event<bool, bool, int> OnCompleted;
    /// What the service holds now; `fallback` for a key it does not hold.
    virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
};

}  // namespace Nuvra::Platform::Services
