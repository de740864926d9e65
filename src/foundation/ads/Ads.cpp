/*
 * Passes ad requests from static calls to one platform ad object, through two optional layers: the
 * facade kept in the run state and the object that facade owns. A static call finds the facade and
 * calls a member on it, which in turn calls the platform object. If either layer is absent, a
 * request is dropped, not queued, and a readiness query answers false. Init fills both layers, so
 * fetches and shows have an effect only after it.
 */
#include "foundation/ads/Ads.h"

#include "foundation/ads/AdsObjectAndroid.h"
#include "foundation/ads/AdsObjectEditor.h"
#include "foundation/ads/AdsObjectIOS.h"
#include "platform/app/Application.h"
#include "platform/core/RunState.h"

namespace Nuvra::ThirdParties::Ads {

namespace {
// Owns the facade of this application run; it goes with the engine. Main
// thread only: the network's thread is handed the facade (see Ads.h).
struct Holder {
    // Destroying the holder destroys the facade and, through its own unique_ptr, the platform
    // object.
    std::unique_ptr<Ads> ads;
};

}  // namespace

Ads* Ads::Instance() {
    // Looks up without creating, so a readiness query or a show request leaves no facade behind.
    const Holder* holder = Nuvra::Platform::FindRunState<Holder>();
    return holder != nullptr ? holder->ads.get() : nullptr;
}

Ads& Ads::Facade() {
    Holder& holder = Nuvra::Platform::RunState<Holder>();
    // Later calls return the same object, so a reference taken before Init sees the platform
    // object that Init adds to it.
    if (!holder.ads) holder.ads = std::make_unique<Ads>();
    return *holder.ads;
}

void Ads::Init(const std::string& appId, AdsDelegate* delegateObject) {
    // A facade that HideBanner made early (a run started before the services did)
    // has no platform object yet; it gets one here, or the launch would have no ads.
    Facade().InitWithAppId(appId, delegateObject);
}

void Ads::InitWithAppId(const std::string& appId, AdsDelegate* delegateObject) {
    // The first initialisation wins: a repeated call returns here, and its app id and delegate are
    // ignored.
    if (ads) return;
    // The member is set before the object's own init runs, so a forwarder called from within that
    // init already finds it.
    ads = AdsFactory::InitAdsObject();
    if (ads) ads->InitWithAppId(appId, delegateObject);
}

// The text called extra here reaches the platform object as its zone id.
void Ads::ShowBannerWithZone(const std::string& extra) {
    if (Ads* instance = Instance()) instance->ShowBanner(extra);
}
void Ads::ShowInterstitialWithZone(const std::string& extra) {
    if (Ads* instance = Instance()) instance->ShowInterstitial(extra);
}
void Ads::ShowVideoInterstitialWithZone(const std::string& extra) {
    if (Ads* instance = Instance()) instance->ShowVideo(extra);
}
void Ads::ShowVideoRewardedWithZone(const std::string& extra) {
    if (Ads* instance = Instance()) instance->ShowVideoRewarded(extra);
}
void Ads::FetchBannerAd(const std::string& adUnit) {
    if (Ads* instance = Instance()) instance->FetchBannerAdMediation(adUnit);
}
void Ads::FetchInterstitialAd(const std::string& adUnit) {
    if (Ads* instance = Instance()) instance->FetchInterstitialAdMediation(adUnit);
}
void Ads::FetchVideoAd(const std::string& adUnit) {
    if (Ads* instance = Instance()) instance->FetchVideoAdMediation(adUnit);
}
void Ads::FetchRewardedVideoAd(const std::string& adUnit) {
    if (Ads* instance = Instance()) instance->FetchRewardedVideoAdMediation(adUnit);
}
// False can mean no facade, no platform object or no ad ready; the caller can't tell which.
bool Ads::isBannerReady() {
    Ads* instance = Instance();
    return instance != nullptr && instance->isBannerReadyMediation();
}
bool Ads::isInterstitialReady() {
    Ads* instance = Instance();
    return instance != nullptr && instance->isInterstitialReadyMediation();
}
bool Ads::isVideoReady() {
    Ads* instance = Instance();
    return instance != nullptr && instance->isVideoReadyMediation();
}
bool Ads::isRewardedVideoReady(const std::string& zoneId) {
    Ads* instance = Instance();
    return instance != nullptr && instance->isRewardedVideoReadyMediation(zoneId);
}
void Ads::SetLogging(bool status) {
    if (Ads* instance = Instance()) instance->SetLoggingStatus(status);
}
void Ads::InitTest(const std::string& appId) { Facade().Test(appId); }
// Goes through Facade(), not Instance(), so it may create an empty facade; Hide then does nothing,
// and a later Init still adds the platform object.
void Ads::HideBanner() { Facade().Hide(); }
void Ads::ForgetDelegate(AdsDelegate* delegateObject) {
    Ads* instance = Instance();
    // Reads the member directly, having no forwarder. With no platform object, no delegate was
    // ever handed over, so there is nothing to forget.
    if (instance != nullptr && instance->ads) instance->ads->ForgetDelegate(delegateObject);
}

// A facade made by HideBanner or InitTest before Init has no platform object:
// its forwarders do nothing rather than reach a missing one.
void Ads::ShowBanner(const std::string& extra) {
    if (ads) ads->ShowBannerWithZoneId(extra);
}
void Ads::ShowInterstitial(const std::string& extra) {
    if (ads) ads->ShowInterstitialWithZoneId(extra);
}
void Ads::ShowVideo(const std::string& extra) {
    if (ads) ads->ShowVideoInterstitialWithZoneId(extra);
}
void Ads::ShowVideoRewarded(const std::string& extra) {
    if (ads) ads->ShowVideoRewardedWithZoneId(extra);
}
void Ads::FetchBannerAdMediation(const std::string& adUnit) {
    if (ads) ads->FetchBannerAd(adUnit);
}
void Ads::FetchInterstitialAdMediation(const std::string& adUnit) {
    if (ads) ads->FetchInterstitialAd(adUnit);
}
void Ads::FetchVideoAdMediation(const std::string& adUnit) {
    if (ads) ads->FetchVideoAd(adUnit);
}
void Ads::FetchRewardedVideoAdMediation(const std::string& adUnit) {
    if (ads) ads->FetchRewardedVideoAd(adUnit);
}
// The && stops at a null pointer, so the platform object is asked only when it exists.
bool Ads::isBannerReadyMediation() { return ads && ads->IsBannerReady(); }
bool Ads::isInterstitialReadyMediation() { return ads && ads->IsInterstitialReady(); }
bool Ads::isVideoReadyMediation() { return ads && ads->IsVideoReady(); }
bool Ads::isRewardedVideoReadyMediation(const std::string& zoneId) { return ads && ads->IsRewardedVideoReady(zoneId); }
void Ads::SetLoggingStatus(bool status) {
    if (ads) ads->SetLogging(status);
}
void Ads::Test(const std::string& appId) {
    if (ads) ads->InitTest(appId);
}
void Ads::Hide() {
    if (ads) ads->Hide();
}

std::unique_ptr<AdsObject> AdsFactory::InitAdsObject() {
    using Nuvra::Platform::RuntimePlatform;
    switch (Nuvra::Platform::Application::Platform()) {
        case RuntimePlatform::Android: return std::make_unique<AdsObjectAndroid>();
        case RuntimePlatform::IPhonePlayer: return std::make_unique<AdsObjectIOS>();
        // Leaves the switch for the editor object below, as does a value with no case, so the
        // result is never null.
        case RuntimePlatform::Other: break;
    }
    return std::make_unique<AdsObjectEditor>();
}

}  // namespace Nuvra::ThirdParties::Ads
