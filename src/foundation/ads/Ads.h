#pragma once
// The static face of the ad network: one instance per application run, owning
// the platform object the factory picks. Calls made before Init do nothing and
// queries then answer false.

#include <memory>
#include <string>

#include "foundation/ads/AdTypes.h"
#include "foundation/ads/AdsDelegate.h"
#include "foundation/ads/AdsObject.h"

namespace Nuvra::ThirdParties::Ads {

class Ads {
public:
    using AdTypes = Nuvra::ThirdParties::Ads::AdTypes;

    /// The facade of this run, or null before Init (or HideBanner, InitTest).
    /// Main thread only: it is looked up in the run state.
    static Ads* Instance();
    /// The facade of this run, made (without a platform object) if there is
    /// none. Code that the network's thread enters takes it here, on the main
    /// thread before Init, and calls the forwarders below on it.
    static Ads& Facade();

    static void Init(const std::string& appId, AdsDelegate* delegateObject);
    static void ShowBannerWithZone(const std::string& extra);
    static void ShowInterstitialWithZone(const std::string& extra);
    static void ShowVideoInterstitialWithZone(const std::string& extra);
    static void ShowVideoRewardedWithZone(const std::string& extra);
    static void FetchBannerAd(const std::string& adUnit);
    static void FetchInterstitialAd(const std::string& adUnit);
    static void FetchVideoAd(const std::string& adUnit);
    static void FetchRewardedVideoAd(const std::string& adUnit);
    static bool isBannerReady();
    static bool isInterstitialReady();
    static bool isVideoReady();
    static bool isRewardedVideoReady(const std::string& zoneId);
    static void SetLogging(bool status);
    static void InitTest(const std::string& appId);
    static void HideBanner();
    /// See AdsObject::ForgetDelegate; nothing without a platform object.
    static void ForgetDelegate(AdsDelegate* delegateObject);

    // The forwarders of the statics, for a facade in hand; safe from the network's
    // thread once Init has run. Without a platform object they do nothing.
    void ShowBanner(const std::string& extra);
    void ShowInterstitial(const std::string& extra);
    void ShowVideo(const std::string& extra);
    void ShowVideoRewarded(const std::string& extra);
    void FetchBannerAdMediation(const std::string& adUnit);
    void FetchInterstitialAdMediation(const std::string& adUnit);
    void FetchVideoAdMediation(const std::string& adUnit);
    void FetchRewardedVideoAdMediation(const std::string& adUnit);
    bool isBannerReadyMediation();
    bool isInterstitialReadyMediation();
    bool isVideoReadyMediation();
    bool isRewardedVideoReadyMediation(const std::string& zoneId);

private:
    void InitWithAppId(const std::string& appId, AdsDelegate* delegateObject);
    void SetLoggingStatus(bool status);
    void Test(const std::string& appId);
    void Hide();

    std::unique_ptr<AdsObject> ads;
};

/// Picks the platform object for the running platform: Android, iOS, or the
/// editor substitute elsewhere (desktop and development runs).
class AdsFactory {
public:
    static std::unique_ptr<AdsObject> InitAdsObject();
};

}  // namespace Nuvra::ThirdParties::Ads
