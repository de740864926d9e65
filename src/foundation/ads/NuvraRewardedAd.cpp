#include "foundation/ads/NuvraRewardedAd.h"

namespace Nuvra::ThirdParties::Ads {

NuvraRewardedAd::NuvraRewardedAd(const std::string& rewardedAdUnit, Nuvra::Platform::Services::AdService* service,
                                 Nuvra::Platform::Services::AdListener listener) {
    if (service != nullptr) rewardedAd = service->CreateRewarded(rewardedAdUnit, std::move(listener));
}

bool NuvraRewardedAd::IsLoaded() const { return rewardedAd && rewardedAd->IsLoaded(); }

void NuvraRewardedAd::Show() {
    if (!rewardedAd || !rewardedAd->IsLoaded()) return;
    // Before the call: its opening and close may come at once, on another thread.
    isShowing.store(true);
    rewardedAd->Show();
}

}  // namespace Nuvra::ThirdParties::Ads
