/*
 * Stands in for an ad network by answering each supported request with delegate calls made before
 * the request returns. The set of fetched rewarded zones is its only memory besides the delegate:
 * a fetch adds a zone, a show takes it out and reports shown, rewarded and closed in that order.
 */
#include "foundation/ads/AdsObjectEditor.h"

namespace Nuvra::ThirdParties::Ads {

namespace {
const std::string Provider = "Editor";
}

void AdsObjectEditor::InitWithAppId(const std::string& /*appId*/, AdsDelegate* delegateObject) {
    _adsDelegate = delegateObject;
}

void AdsObjectEditor::ShowInterstitialWithZoneId(const std::string& /*zoneId*/) {
    if (_adsDelegate != nullptr) _adsDelegate->OnClose(AdTypes::INTERSTITIAL, "", "");
}

void AdsObjectEditor::FetchInterstitialAd(const std::string& adUnit) {
    if (_adsDelegate != nullptr) _adsDelegate->OnAdsLoaded(AdTypes::INTERSTITIAL, adUnit);
}

void AdsObjectEditor::FetchRewardedVideoAd(const std::string& adUnit) {
    // Recorded before the report, so a handler that shows the zone from inside OnAdsLoaded finds
    // it.
    _loadedRewarded.insert(adUnit);
    if (_adsDelegate != nullptr) _adsDelegate->OnAdsLoaded(AdTypes::VIDEOREWARDED, adUnit);
}

void AdsObjectEditor::ShowVideoRewardedWithZoneId(const std::string& zoneId) {
    // Taken out first: the handlers may fetch the zone again from inside these calls.
    if (_loadedRewarded.erase(zoneId) == 0) return;
    // The pointer is tested again before each event because a handler may call ForgetDelegate in
    // between.
    if (_adsDelegate != nullptr) _adsDelegate->OnShow(AdTypes::VIDEOREWARDED, Provider, zoneId);
    if (_adsDelegate != nullptr) _adsDelegate->OnReward(AdTypes::VIDEOREWARDED, Provider, zoneId);
    if (_adsDelegate != nullptr) _adsDelegate->OnClose(AdTypes::VIDEOREWARDED, Provider, zoneId);
}

bool AdsObjectEditor::IsRewardedVideoReady(const std::string& zoneId) { return _loadedRewarded.count(zoneId) != 0; }

void AdsObjectEditor::ForgetDelegate(AdsDelegate* delegateObject) {
    if (_adsDelegate == delegateObject) _adsDelegate = nullptr;
}

}  // namespace Nuvra::ThirdParties::Ads
