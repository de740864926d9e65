/*
 * Declares what the game can ask of a platform game service: sign-in, achievements, leaderboards
 * and scores. Sign-in and score results come back through the delegate given to Init, so Init goes
 * before Authenticate and GetScore. The delegate is a raw pointer, so ForgetDelegate must run
 * before it is destroyed.
 */
#pragma once

#include <string>

#include "foundation/gameservices/GameServicesDelegate.h"

namespace Nuvra::ThirdParties::GameServices {

class GameServicesObject {
public:
    virtual ~GameServicesObject() = default;
    virtual void Init(GameServicesDelegate* delegateObject) = 0;
    virtual void Authenticate() = 0;
    virtual void SignOut() = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowAllLeaderboardsUI() = 0;
    virtual void ShowLeaderboardUI(const std::string& leaderboardID) = 0;
    virtual void UnlockAchievement(const std::string& achievementID) = 0;
    virtual void ReportScore(const std::string& leaderboardID, int score) = 0;
    virtual void GetScore(const std::string& leaderboardID) = 0;
    virtual bool IsAuthenticated() = 0;
    /// The delegate is going away: no result reaches it afterwards.
    virtual void ForgetDelegate(GameServicesDelegate* delegateObject) = 0;
};

}  // namespace Nuvra::ThirdParties::GameServices
