#pragma once
// Android: the game's service is made the active social platform at Init, a
// sign-out really signs out, and the score query asks for the player's own row.

#include "foundation/gameservices/GameServicesObjectMobile.h"

namespace Nuvra::ThirdParties::GameServices {

class GameServicesObjectAndroid final : public GameServicesObjectMobile {
public:
    void Init(GameServicesDelegate* delegateObject) override;
    void SignOut() override;
    /// The screen of that one leaderboard.
    void ShowLeaderboardUI(const std::string& leaderboardID) override;
    /// Player-centred, one row, public, all time; the player's own score goes to OnScoreLoaded.
    void GetScore(const std::string& leaderboardID) override;
};

}  // namespace Nuvra::ThirdParties::GameServices
