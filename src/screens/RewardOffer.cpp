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
    // Paid by its own answer, however late: the wait may have ended, or a run begun, by then.
    Nuvra::Platform::WeakRef<RewardOffer> self(this);
    ads->ShowRewarded(Game::Ads().Admob().RewardedBaseHash, [self] {
        if (SaveDataManager* save = SaveDataManager::Instance()) save->AddGems(Game::Ads().GemsPerAd);
        if (RewardOffer* offer = self.Get()) offer->OnRewardPaid();
    });
}

void RewardOffer::OnRewardPaid() {
    _waiting = false;
    ++_rewardsPaid;
}

void RewardOffer::OnRewardedFinished(bool isSuccess) {
    // A video that failed to load ends the wait; a watched one's own action ends it.
    if (!isSuccess) _waiting = false;
}

}  // namespace Nuvra::Games::Rolvex
