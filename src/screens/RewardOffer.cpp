#include "screens/RewardOffer.h"

#include "definitions/Game.h"
#include "gameplay/GameManager.h"
#include "progress/SaveDataManager.h"
#include "services/ThirdPartyAds.h"
#include "services/ThirdPartyManager.h"

namespace Nuvra::Games::Rolvex {

namespace {
ThirdPartyAds* TheAds() {
    ThirdPartyManager* manager = ThirdPartyManager::Instance();
    return manager != nullptr ? manager->Ads() : nullptr;
}
}  // namespace

void RewardOffer::Start() {
    Listen<&RewardOffer::OnEndGame>(GameManager::OnEndGame);
    Listen<&RewardOffer::OnRunAgain>(GameManager::OnStartGame);
    Listen<&RewardOffer::OnRunAgain>(GameManager::OnResetGame);
    Listen<&RewardOffer::OnRewardedFinished>(ThirdPartyManager::OnRewardedFinishedCallback);
}

void RewardOffer::Update() {
    if (!_waiting) return;
    // A video closed before its end gets no answer. Once the zone has no video loaded or
    // to show, one more frame lets an answer queued before that be delivered; then the
    // wait is over, or one skipped video would stop every later offer.
    const ThirdPartyAds* ads = TheAds();
    bool over = ads == nullptr;
    if (!over) {
        const ThirdPartyAds::RewardedInfo zone = ads->RewardedState(Game::Ads().Admob().RewardedBaseHash);
        over = !zone.IsLoaded && !zone.ShowOnFetched && !zone.ShouldGiveReward;
    }
    if (!over) {
        _videoOverSeen = false;
    } else if (_videoOverSeen) {
        _waiting = false;
        _videoOverSeen = false;
    } else {
        _videoOverSeen = true;
    }
}

void RewardOffer::OnEndGame() {
    const ThirdPartyAds* ads = TheAds();
    _offered = ads != nullptr && ads->ShouldShowRewardButton();
    if (_offered && _takeEveryOffer) Take();
}

void RewardOffer::OnRunAgain() { _offered = false; }

void RewardOffer::Take() {
    ThirdPartyAds* ads = TheAds();
    if (!_offered || _waiting || ads == nullptr) return;
    _offered = false;
    _waiting = true;
    _videoOverSeen = false;
    ++_videosAsked;
    ads->ShowRewarded(Game::Ads().Admob().RewardedBaseHash, {});
}

void RewardOffer::OnRewardedFinished(bool isSuccess) {
    if (!_waiting) return;
    _waiting = false;
    if (!isSuccess) return;
    if (SaveDataManager* save = SaveDataManager::Instance()) save->AddGems(Game::Ads().GemsPerAd);
    ++_rewardsPaid;
}

}  // namespace Nuvra::Games::Rolvex
