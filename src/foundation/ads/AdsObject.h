#pragma once
// What the facade asks of a platform ad object. Calls come from the main
// thread and, through the delegate's handlers, from the ad network's thread.

#include <string>

#include "foundation/ads/AdsDelegate.h"

namespace Nuvra::ThirdParties::Ads {

class AdsObject {
public:
    virtual ~AdsObject() = default;
    virtual void InitWithAppId(const std::string& appId, AdsDelegate* delegateObject) = 0;
    virtual void ShowBannerWithZoneId(const std::string& zoneId) = 0;
    virtual void ShowInterstitialWithZoneId(const std::string& zoneId) = 0;
    virtual void ShowVideoInterstitialWithZoneId(const std::string& zoneId) = 0;
    virtual void ShowVideoRewardedWithZoneId(const std::string& zoneId) = 0;
    virtual void FetchBannerAd(const std::string& adUnit) = 0;
    virtual void FetchInterstitialAd(const std::string& adUnit) = 0;
    virtual void FetchVideoAd(const std::string& adUnit) = 0;
    virtual void FetchRewardedVideoAd(const std::string& adUnit) = 0;
    virtual bool IsBannerReady() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsVideoReady() = 0;
    virtual bool IsRewardedVideoReady(const std::string& zoneId) = 0;
    virtual void SetLogging(bool status) = 0;
    virtual void InitTest(const std::string& appId) = 0;
    virtual void Hide() = 0;
    /// The delegate is going away: returns once no event is being delivered to
    /// it, and none is afterwards.
    virtual void ForgetDelegate(AdsDelegate* delegateObject) = 0;
};

}  // namespace Nuvra::ThirdParties::Ads
