#pragma once
// The ad object of desktop and development runs: no network, every answer at
// once on the calling thread. A rewarded video pays only when it is shown,
// never when it is fetched, so a run that re-requests after each reward is
// not paid once per frame.

#include <set>
#include <string>

#include "foundation/ads/AdsObject.h"

namespace Nuvra::ThirdParties::Ads {

class AdsObjectEditor final : public AdsObject {
public:
    void InitWithAppId(const std::string& appId, AdsDelegate* delegateObject) override;
    void ShowBannerWithZoneId(const std::string& /*zoneId*/) override {}
    /// Reports the interstitial closed at once.
    void ShowInterstitialWithZoneId(const std::string& zoneId) override;
    void ShowVideoInterstitialWithZoneId(const std::string& /*zoneId*/) override {}
    /// A zone fetched before: reports it shown, its reward earned and closed.
    void ShowVideoRewardedWithZoneId(const std::string& zoneId) override;
    void FetchBannerAd(const std::string& /*adUnit*/) override {}
    /// Reports the interstitial loaded at once.
    void FetchInterstitialAd(const std::string& adUnit) override;
    void FetchVideoAd(const std::string& /*adUnit*/) override {}
    /// Reports the video loaded at once.
    void FetchRewardedVideoAd(const std::string& adUnit) override;
    bool IsBannerReady() override { return false; }
    bool IsInterstitialReady() override { return false; }
    bool IsVideoReady() override { return false; }
    bool IsRewardedVideoReady(const std::string& zoneId) override;
    void SetLogging(bool /*status*/) override {}
    void InitTest(const std::string& /*appId*/) override {}
    void Hide() override {}
    /// Calls are made on the caller's thread only, so none can be under way elsewhere.
    void ForgetDelegate(AdsDelegate* delegateObject) override;

private:
    AdsDelegate* _adsDelegate = nullptr;
    std::set<std::string> _loadedRewarded;
};

}  // namespace Nuvra::ThirdParties::Ads
