/*
 * Answers from the save record whether a hero is owned or affordable, and carries out a purchase
 * by taking the gems and setting the hero's flag. Pay uses both questions as guards before its
 * first change.
 */
#include "economy/HeroPurchase.h"

#include <cstddef>
#include <vector>

#include "economy/AchievementsManager.h"
#include "economy/PlayerSelection.h"
#include "progress/SaveDataManager.h"

namespace Nuvra::Games::Rolvex {

bool HeroPurchase::IsBought(const SaveDataManager& save, int heroIndex) {
    const std::vector<bool>& owned = save.Data().BoughtHeroes;
    return heroIndex >= 0 && static_cast<std::size_t>(heroIndex) < owned.size() &&
           owned[static_cast<std::size_t>(heroIndex)];
}

bool HeroPurchase::CanPay(const SaveDataManager& save, int heroIndex) {
    return save.Gems() >= PlayerSelection::GetPriceForHero(heroIndex);
}

bool HeroPurchase::Pay(SaveDataManager& save, int heroIndex) {
    std::vector<bool>& owned = save.BoughtHeroes();
    // A hero the record has no flag for could be paid and never owned.
    if (heroIndex < 0 || static_cast<std::size_t>(heroIndex) >= owned.size()) return false;
    if (IsBought(save, heroIndex) || !CanPay(save, heroIndex)) return false;
    // CanPay compares with >=, so a balance of 500 covers a price of 500 and ends at 0.
    save.SetGems(save.Gems() - PlayerSelection::GetPriceForHero(heroIndex));
    owned[static_cast<std::size_t>(heroIndex)] = true;
    // The flag is already set here, so a check that reads the record finds this hero owned.
    if (AchievementsManager* achievements = AchievementsManager::Instance()) achievements->CheckAllHeroesAchievement();
    return true;
}

}  // namespace Nuvra::Games::Rolvex
