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
    if (_videoWatch.Over()) _waiting = false;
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
    _videoWatch.Reset();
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
