#pragma once
// The platform ad object of the phones, over the ad network of this run: one
// banner view, one interstitial (also the video interstitial), one rewarded
// slot per ad unit, and the network's events turned into delegate calls on the
// thread that raised them. Android and iOS differ only in the banner's edge.
//
// Both threads reach this object: requests from the main thread and, through
// the delegate's handlers, from the network's thread. Its state is under one
// lock that is never held while the network or the delegate is called (a
// destroy may wait for the ad's listener, and a handler may call back here).

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "foundation/ads/AdsObject.h"
#include "foundation/ads/NuvraRewardedAd.h"
#include "platform/services/AdService.h"

namespace Nuvra::ThirdParties::Ads {

class AdsObjectMobile : public AdsObject {
public:
    explicit AdsObjectMobile(Nuvra::Platform::Services::AdEdge bannerEdge);
    ~AdsObjectMobile() override;

    /// Keeps the delegate and starts the network installed now; without one every call does nothing.
    void InitWithAppId(const std::string& appId, AdsDelegate* delegateObject) override;
    /// Loads the current banner view, which shows itself once loaded; the zone is not used.
    void ShowBannerWithZoneId(const std::string& zoneId) override;
    void ShowInterstitialWithZoneId(const std::string& zoneId) override;
    void ShowVideoInterstitialWithZoneId(const std::string& zoneId) override;
    void ShowVideoRewardedWithZoneId(const std::string& zoneId) override;
    /// A fresh banner view for the unit; nothing is requested until it is shown.
    void FetchBannerAd(const std::string& adUnit) override;
    /// Replaces the interstitial, loaded or not, and requests the new one.
    void FetchInterstitialAd(const std::string& adUnit) override;
    void FetchVideoAd(const std::string& adUnit) override;
    /// Nothing while the unit's slot is loading or loaded.
    void FetchRewardedVideoAd(const std::string& adUnit) override;
    /// True whenever a network is there, even before any banner exists.
    bool IsBannerReady() override;
    bool IsInterstitialReady() override;
    bool IsVideoReady() override;
    bool IsRewardedVideoReady(const std::string& zoneId) override;
    void SetLogging(bool status) override;
    void InitTest(const std::string& appId) override;
    void Hide() override;
    void ForgetDelegate(AdsDelegate* delegateObject) override;

    Nuvra::Platform::Services::AdEdge BannerEdge() const { return bannerEdge_; }

    // The delegate, the ads and the count of delegate calls under way, under
    // one lock (defined with the object's code). The network's listeners hold
    // it weakly, so a listener that outlives this object does nothing.
    struct State;

private:
    void FetchInterstitialOfType(const std::string& adUnit, AdTypes loadedType);
    std::shared_ptr<Nuvra::Platform::Services::InterstitialAd> CurrentInterstitial() const;
    Nuvra::Platform::Services::AdSize BannerSize();

    const Nuvra::Platform::Services::AdEdge bannerEdge_;
    // Set on the main thread by InitWithAppId, before any other call.
    Nuvra::Platform::Services::AdService* service_ = nullptr;
    std::thread::id mainThread_;
    // The screen is sized on the main thread; a banner made on the network's thread uses the last width seen.
    std::atomic<int> screenWidth_{0};
    std::shared_ptr<State> state_;
};

}  // namespace Nuvra::ThirdParties::Ads
