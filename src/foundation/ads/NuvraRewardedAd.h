#pragma once
// One rewarded-video slot of a platform ad object: the network's rewarded ad
// for one ad unit, and whether a request for it is still out.

#include <atomic>
#include <memory>
#include <string>

#include "platform/services/AdService.h"

namespace Nuvra::ThirdParties::Ads {

class NuvraRewardedAd {
public:
    /// Makes the network's rewarded ad for `rewardedAdUnit`, reporting to `listener`; none without a service.
    NuvraRewardedAd(const std::string& rewardedAdUnit, Nuvra::Platform::Services::AdService* service,
                    Nuvra::Platform::Services::AdListener listener);

    const std::shared_ptr<Nuvra::Platform::Services::RewardedAd>& RewardedAd() const { return rewardedAd; }
    /// Safe from any thread: the load events clear it on the network's thread.
    bool IsFetching() const { return isFetching.load(); }
    void SetRewardedAdFetching(bool fetching) { isFetching.store(fetching); }
    bool IsLoaded() const;
    /// Shown and not closed yet: a request must not replace it, or the video on
    /// screen would go without its close and the zone would wait for it forever.
    bool IsShowing() const { return isShowing.load(); }
    void SetShowing(bool showing) { isShowing.store(showing); }
    void Show();

private:
    std::shared_ptr<Nuvra::Platform::Services::RewardedAd> rewardedAd;
    std::atomic<bool> isFetching{false};
    std::atomic<bool> isShowing{false};
};

}  // namespace Nuvra::ThirdParties::Ads
