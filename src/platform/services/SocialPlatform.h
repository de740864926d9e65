#pragma once
// The phone's game service (leaderboards, achievements, the player's sign-in)
// as the game sees it. Results come back on the main thread, during a later
// frame, never inside the call that asked; each callback is called exactly once.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Nuvra::Platform::Services {

/// Which scores a leaderboard query returns.
struct ScoreQuery {
    enum class Start { Top, PlayerCentered };
    enum class Collection { Public, Social };
    enum class Span { AllTime, Week, Today };
    Start From = Start::Top;
    int RowCount = 25;
    Collection Players = Collection::Public;
    Span TimeSpan = Span::AllTime;
};

struct LeaderboardScore {
    std::string UserId;
    std::int64_t Value = 0;
    /// As the service shows it, e.g. "12,345".
    std::string FormattedValue;
    int Rank = 0;
};

class SocialPlatform {
public:
    virtual ~SocialPlatform() = default;
    /// Makes this service the one the game's social calls reach.
    virtual void Activate() = 0;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual void SignOut() = 0;
    virtual bool Authenticated() const = 0;
    /// Empty while signed out.
    virtual std::string LocalUserId() const = 0;
    /// The service's own screens, drawn over the game until the player closes them.
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;
    /// Progress in percent; 100 unlocks.
    virtual void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
    virtual void LoadScores(const std::string& leaderboardId, const ScoreQuery& query,
                            std::function<void(bool success, const std::vector<LeaderboardScore>&)> done) = 0;
};

}  // namespace Nuvra::Platform::Services
