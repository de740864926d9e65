#pragma once
// Decides when the game's achievements are earned and asks the game service to
// unlock them. It keeps no record of its own: every time a condition is tested
// and holds, the request goes out again, and the service ignores repeats.

#include <array>

#include "foundation/SceneSingleton.h"

namespace Nuvra::Games::Rolvex {

class AchievementsManager : public Nuvra::DesignPatterns::SceneSingleton<AchievementsManager> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    /// Requests every score achievement whose threshold the best score exceeds, lowest first.
    void CheckScoreAchievements();
    /// Requests the all-heroes achievement when every hero is owned.
    void CheckAllHeroesAchievement();

protected:
    void Start() override;

private:
    // Fixed by the game, not the designers: entry i belongs to score achievement i.
    const std::array<int, 4> _scores{200, 500, 1000, 2000};
};

}  // namespace Nuvra::Games::Rolvex
