#pragma once
// The game service of a desktop build: sign-in, leaderboards and
// achievements kept in `gameservice.sqlite` in the data folder, answering
// after the world's latency of real time, on the main thread in a later frame.
//
// - Sign-in succeeds, fails or never answers, as the world says. Signing out
//   takes effect at once; a sign-in already under way still answers.
// - Reports and queries made while signed out are refused (false) after the
//   latency, as a real service's client refuses them; the state at the call
//   decides. Reports are written when their answer is due.
// - A damaged store is set aside and a fresh one made (LocalGameStore), with a
//   warning. A store that cannot be used otherwise (unreadable, not a regular
//   file) is reported in one log line and left untouched; every request then
//   fails, sign-in too.
// - Time spans filter by when each best was set (only all-time bests are kept);
//   the Social collection holds the local player alone (no friends here).
//   PlayerCentered without a score of the player answers the top rows.
// - Its screens name boards and achievements as the world's catalogue does, and
//   list every achievement of it, reached or not.
// Stop() drops every pending answer and closes the service's screen.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/simulated/DeferredCalls.h"
#include "platform/backend/simulated/GameServiceOverlay.h"
#include "platform/backend/simulated/LocalGameStore.h"
#include "platform/services/OutsideWorld.h"
#include "platform/services/SocialPlatform.h"

namespace Nuvra::Platform::Services {

class LocalGameService final : public SocialPlatform, public Stoppable {
public:
    /// Seconds since the Unix epoch, for the times the store keeps; the game clock (Clock) when empty.
    using WallClock = std::function<std::int64_t()>;

    /// Opens (or makes) the store in `dataFolder`; make it with the engine running.
    LocalGameService(GameServiceWorld world, const std::filesystem::path& dataFolder, DeferredCalls::Clock clock = {},
                     WallClock wallClock = {});
    ~LocalGameService() override;

    void Activate() override;
    /// Whether Activate() was called.
    bool Active() const { return active_; }
    void Authenticate(std::function<void(bool success)> done) override;
    void SignOut() override;
    bool Authenticated() const override { return authenticated_; }
    std::string LocalUserId() const override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
    void LoadScores(const std::string& leaderboardId, const ScoreQuery& query,
                    std::function<void(bool success, const std::vector<LeaderboardScore>&)> done) override;

    void Stop() override;

    bool StoreUsable() const { return store_->Usable(); }
    /// The player this machine signs in as, signed in or not.
    const std::string& PlayerId() const { return world_.PlayerId; }
    /// The service's own screen (leaderboards, achievements).
    const GameServiceOverlay& Overlay() const { return overlay_; }

private:
    std::int64_t NowUtc() const;
    /// Passes `written` on, logging a failed write.
    bool Written(bool written) const;
    /// The rows a query answers, ranked within the selection; nullopt when the store fails.
    std::optional<std::vector<LeaderboardScore>> Query(const std::string& leaderboardId, const ScoreQuery& query,
                                                       const std::string& playerId);
    /// The catalogue's name of the board, else its id.
    std::string BoardName(const std::string& leaderboardId) const;
    /// The first `topRows` of the board and, when it is not among them, the player's own row.
    GameServiceOverlay::Board BoardView(const std::string& leaderboardId, std::size_t topRows);

    GameServiceWorld world_;
    std::unique_ptr<LocalGameStore> store_;
    WallClock wallClock_;
    bool active_ = false;
    bool authenticated_ = false;
    GameServiceOverlay overlay_;
    DeferredCalls later_;
};

}  // namespace Nuvra::Platform::Services
