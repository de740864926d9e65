/*
 * Ends a wait for a rewarded video on the second idle poll in a row; a busy poll in between starts
 * the count again.
 */
#include "services/RewardedVideoWatch.h"

#include "definitions/Game.h"
#include "services/ThirdPartyAds.h"
#include "services/ThirdPartyManager.h"

namespace Nuvra::Games::Rolvex {

bool RewardedVideoWatch::Over() {
    const ThirdPartyManager* manager = ThirdPartyManager::Instance();
    const ThirdPartyAds* ads = manager != nullptr ? manager->Ads() : nullptr;
    // Without a manager or ads component every poll is idle, so the second call returns true.
    bool idle = ads == nullptr;
    if (!idle) {
        const ThirdPartyAds::RewardedInfo zone = ads->RewardedState(Game::Ads().Admob().RewardedBaseHash);
        idle = !zone.IsLoaded && !zone.ShowOnFetched;
    }
    if (!idle) {
        _overSeen = false;
        return false;
    }
    if (!_overSeen) {
        _overSeen = true;
        return false;
    }
    _overSeen = false;
    return true;
}

}  // namespace Nuvra::Games::Rolvex
