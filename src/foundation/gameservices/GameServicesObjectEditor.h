#pragma once
// The game-service object of desktop and development runs: always signed
// in, answered at once, and nothing reported anywhere.

#include "foundation/gameservices/GameServicesObject.h"

namespace Nuvra::ThirdParties::GameServices {

class GameServicesObjectEditor final : public GameServicesObject {
public:
    void Init(GameServicesDelegate* delegateObject) override { _delegate = delegateObject; }
    /// Answers success before it returns.
    void Authenticate() override;
    void SignOut() override {}
    void ShowAchievementsUI() override {}
    void ShowAllLeaderboardsUI() override {}
    void ShowLeaderboardUI(const std::string& /*leaderboardID*/) override {}
    void UnlockAchievement(const std::string& /*achievementID*/) override {}
    void ReportScore(const std::string& /*leaderboardID*/, int /*score*/) override {}
    void GetScore(const std::string& /*leaderboardID*/) override {}
    bool IsAuthenticated() override { return true; }
    void ForgetDelegate(GameServicesDelegate* delegateObject) override;

private:
    GameServicesDelegate* _delegate = nullptr;
};

}  // namespace Nuvra::ThirdParties::GameServices
