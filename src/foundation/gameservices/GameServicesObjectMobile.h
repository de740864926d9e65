#pragma once
// The phones' game-service objects over the social platform of this run.
// What both share is here; Android and iOS differ in sign-out, the single
// leaderboard screen and the score query. Results arrive on the main thread
// and reach the delegate only while it is kept: one that was forgotten hears
// nothing more, even of requests it made.

#include <memory>

#include "foundation/gameservices/GameServicesObject.h"

namespace Nuvra::Platform::Services {
class SocialPlatform;
struct ScoreQuery;
}

namespace Nuvra::ThirdParties::GameServices {

class GameServicesObjectMobile : public GameServicesObject {
public:
    GameServicesObjectMobile();

    void Init(GameServicesDelegate* delegateObject) override;
    /// The answer goes to OnGameServicesAuthenticated; without a service, a failure in a later frame.
    void Authenticate() override;
    void SignOut() override {}
    void ShowAchievementsUI() override;
    void ShowAllLeaderboardsUI() override;
    void ShowLeaderboardUI(const std::string& leaderboardID) override;
    /// Progress 100 percent; the answer is not used.
    void UnlockAchievement(const std::string& achievementID) override;
    /// The answer is not used.
    void ReportScore(const std::string& leaderboardID, int score) override;
    bool IsAuthenticated() override;
    void ForgetDelegate(GameServicesDelegate* delegateObject) override;

protected:
    // Shared with the pending answers, which outlive a forgotten delegate.
    struct DelegateSlot {
        GameServicesDelegate* gameServicesDelegate = nullptr;
    };

    /// The service installed for this run, or null (logged the first time).
    static Nuvra::Platform::Services::SocialPlatform* Service(const char* forWhat);
    enum class PlayersRows { First, Every };
    /// Queries the board and passes the player's row (the first or every one) to the delegate.
    static void LoadPlayersScore(Nuvra::Platform::Services::SocialPlatform& service, const std::string& leaderboardID,
                                 const Nuvra::Platform::Services::ScoreQuery& query,
                                 const std::shared_ptr<DelegateSlot>& slot, PlayersRows rows);
    /// Passes a formatted score to the delegate, if it is still kept.
    static void ReportLoaded(const std::shared_ptr<DelegateSlot>& slot, const std::string& formatted);

    std::shared_ptr<DelegateSlot> slot_;
};

}  // namespace Nuvra::ThirdParties::GameServices
