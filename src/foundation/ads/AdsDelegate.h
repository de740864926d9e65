/*
 * Brings load, failure and screen events back to whoever requested an ad, sometimes before the
 * request itself returns, since the editor object answers from inside the fetch or show call.
 */
#pragma once
// Where the platform ad object reports: called on the ad network's thread.

#include <string>

#include "foundation/ads/AdTypes.h"

namespace Nuvra::ThirdParties::Ads {

class AdsDelegate {
public:
    virtual ~AdsDelegate() = default;
    virtual void OnAdsLoaded(AdTypes adType, const std::string& zoneId) = 0;
    // From the mobile object only rewarded errors name their ad unit; banner and interstitial
    // errors carry no zone.
    virtual void OnError(const std::string& description, AdTypes type, const std::string& zoneId) = 0;
    virtual void OnClick(AdTypes adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnClose(AdTypes adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnShow(AdTypes adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnReward(AdTypes adType, const std::string& provider, const std::string& zoneId) = 0;
};

}  // namespace Nuvra::ThirdParties::Ads
