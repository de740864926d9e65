/*
 * Tests the score and hero conditions against the saved progress and passes those that hold to the
 * game service. The score check runs on each high-score event once Start has subscribed it; the
 * hero check runs when called.
 */
#include "economy/AchievementsManager.h"

#include <algorithm>

#include "gameplay/ScoreManager.h"
#include "progress/SaveDataManager.h"
#include "services/ThirdPartyGameServices.h"
#include "services/ThirdPartyManager.h"

namespace Nuvra::Games::Rolvex {

namespace {
// Null when either the manager or its game services are absent; both checks then do nothing.
ThirdPartyGameServices* TheGameServices() {
    ThirdPartyManager* manager = ThirdPartyManager::Instance();
    return manager != nullptr ? manager->GameServices() : nullptr;
}
}  // namespace

void AchievementsManager::Start() { Listen<&AchievementsManager::CheckScoreAchievements>(ScoreManager::OnHighScoreChange); }

void AchievementsManager::CheckScoreAchievements() {
    const SaveDataManager* save = SaveDataManager::Instance();
    ThirdPartyGameServices* services = TheGameServices();
    if (save == nullptr || services == nullptr) return;
    // Earlier thresholds are requested again too: a best of 1000 exceeds 200 and 500, so indices 0
    // and 1 go out.
    for (int i = 0; i < static_cast<int>(_scores.size()); ++i) {
        // Strictly greater: a best equal to a threshold has not passed it.
        if (save->HighestScore() > _scores[static_cast<std::size_t>(i)]) services->UnlockScoreAchievemnt(i);
    }
}

void AchievementsManager::CheckAllHeroesAchievement() {
    SaveDataManager* save = SaveDataManager::Instance();
    ThirdPartyGameServices* services = TheGameServices();
    if (save == nullptr || services == nullptr) return;
    const auto& owned = save->BoughtHeroes();
    if (std::all_of(owned.begin(), owned.end(), [](bool bought) { return bought; })) {
        services->UnlockAllCharactersAchievement();
    }
}

}  // namespace Nuvra::Games::Rolvex
