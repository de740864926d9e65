#pragma once
// Where the platform game-service object reports; on the main thread.

#include <string>

namespace Nuvra::ThirdParties::GameServices {

class GameServicesDelegate {
public:
    virtual ~GameServicesDelegate() = default;
    virtual void OnGameServicesAuthenticated(bool success) = 0;
    /// The player's score as the service formats it.
    virtual void OnScoreLoaded(const std::string& score) = 0;
};

}  // namespace Nuvra::ThirdParties::GameServices
