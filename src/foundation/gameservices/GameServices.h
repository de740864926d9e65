#pragma once
// The static face of the game service: one instance per application run,
// owning the platform object the factory picks. Calls made before
// InitGameServices do nothing and IsAuthenticated then answers false.

#include <memory>
#include <string>

#include "foundation/gameservices/GameServicesDelegate.h"
#include "foundation/gameservices/GameServicesObject.h"

namespace Nuvra::ThirdParties::GameServices {

class GameServices {
public:
    /// The facade of this run, or null before InitGameServices.
    static GameServices* Instance();

    static void InitGameServices(GameServicesDelegate* delegateObject);
    static void Authenticate();
    static void SignOut();
    static void ShowAchievementsUI();
    static void ShowAllLeaderboardsUI();
    static void ShowLeaderboardUI(const std::string& leaderboardID);
    static void UnlockAchievement(const std::string& achievementID);
    static void ReportScore(const std::string& leaderboardID, int score);
    static void GetScore(const std::string& leaderboardID);
    static bool IsAuthenticated();
    /// See GameServicesObject::ForgetDelegate; nothing without a platform object.
    static void ForgetDelegate(GameServicesDelegate* delegateObject);

private:
    void Init(GameServicesDelegate* delegateObject);
    void AuthenticateGameServices();
    void SignOutGameServices();
    void ShowAchievementsUIGameServices();
    void ShowAllLeaderboardsUIGameServices();
    void ShowLeaderboardUIGameServices(const std::string& leaderboardID);
    void UnlockAchievementGameServices(const std::string& achievementID);
    void ReportScoreGameServices(const std::string& leaderboardID, int score);
    void GetScoreGameServices(const std::string& leaderboardID);
    bool IsAuthenticatedGameServices();

    std::unique_ptr<GameServicesObject> gameServices;
};

/// Picks the platform object for the running platform: Android, iOS, or the
/// editor substitute elsewhere (desktop and development runs).
class GameServicesFactory {
public:
    static std::unique_ptr<GameServicesObject> InitGameServicesObject();
};

}  // namespace Nuvra::ThirdParties::GameServices
