#pragma once
// iOS: sign-out is left to the system, every leaderboard screen is the
// general one, and the score query is the default one, searched for the
// local player's rows.

#include "foundation/gameservices/GameServicesObjectMobile.h"

namespace Nuvra::ThirdParties::GameServices {

class GameServicesObjectIOS final : public GameServicesObjectMobile {
public:
    /// Nothing: the player signs out in the system's settings.
    void SignOut() override {}
    /// The general leaderboards screen; the id is not used.
    void ShowLeaderboardUI(const std::string& leaderboardID) override;
    /// Each returned score of the local player goes to OnScoreLoaded.
    void GetScore(const std::string& leaderboardID) override;
};

}  // namespace Nuvra::ThirdParties::GameServices
