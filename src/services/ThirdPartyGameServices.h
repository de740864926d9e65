#pragma once
// The game's side of the game service: signs in at launch, pulls the player's
// leaderboard score in, pushes the saved best out, unlocks achievements and
// opens the service's own screens.

#include "foundation/SceneSingleton.h"
#include "foundation/gameservices/GameServicesDelegate.h"

namespace Nuvra::Games::Rolvex {

class ThirdPartyGameServices : public Nuvra::DesignPatterns::SceneSingleton<ThirdPartyGameServices>,
                               public Nuvra::ThirdParties::GameServices::GameServicesDelegate {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    /// The game-service side has finished its start-up (also after a failed sign-in).
    bool IsInitializated() const { return _isInitializated; }

    /// Initialises the facade with this glue as its delegate, signs out, then authenticates.
    void Init();
    void OnGameServicesAuthenticated(bool success) override;
    /// A formatted score ("12,345") is read as 12345; one without a number changes nothing and is logged.
    void OnScoreLoaded(const std::string& score) override;
    /// Reports the saved best score to the leaderboard.
    void PushScoreToLeaderboard();
    /// `index` in 0..3: the score achievements.
    void UnlockScoreAchievemnt(int index);
    void UnlockAllCharactersAchievement();
    /// Signed in: the service's screen; otherwise a new sign-in.
    void ShowLeaderboardUI();
    void ShowAchievementsUI();
    bool IsAuthenticated() const;

    /// The launch went on without the sign-in's answer: counts as started.
    void GiveUpWaiting() { _isInitializated = true; }

protected:
    void OnDestroy() override;

private:
    void GetScore();

    bool _isInitializated = false;
};

}  // namespace Nuvra::Games::Rolvex
