#include "economy/DailyGemsController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "definitions/Game.h"
#include "foundation/ui/NuvraButton.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataManager.h"
#include "services/ThirdPartyAds.h"
#include "services/ThirdPartyManager.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Clock;
using Nuvra::Platform::GameObject;
using Nuvra::Platform::Text;
using Nuvra::Platform::WeakRef;

namespace {

ThirdPartyAds* TheAds() {
    ThirdPartyManager* manager = ThirdPartyManager::Instance();
    return manager != nullptr ? manager->Ads() : nullptr;
}

// "+N" through a stack buffer: short enough to stay in the string's own storage.
void WriteAmount(Text* text, int gems) {
    if (text == nullptr) return;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "+%d", gems);
    text->SetContent(buffer);
}

// The designers' hours as ticks. The loader keeps them within a year; tiers made in code
// are held to a million hours, far inside 64 bits.
Clock::Ticks HoursAsTicks(float hours) {
    const double held = hours >= 0.0f ? std::min(static_cast<double>(hours), 1e6) : 0.0;
    return static_cast<Clock::Ticks>(std::llround(held * Clock::TicksPerHour));
}

}  // namespace

DailyGemsController::DailyGemsController(std::vector<Tier> tiers, EnumMode mode, const DailyGemsParts& parts)
    : Tiers(std::move(tiers)),
      _mode(mode),
      _activeGameObject(parts.Active),
      _inactiveGameObject(parts.Inactive),
      _animGameObject(parts.Anim),
      _activeButton(parts.ActiveButton),
      _gemsActiveText(parts.GemsActiveText),
      _gemsInactiveText(parts.GemsInactiveText),
      _gemsAnimText(parts.GemsAnimText),
      _timeText(parts.TimeText) {
    ROLVEX_ASSERT(!Tiers.empty(), "the daily reward needs at least one tier");
}

void DailyGemsController::Start() {
    LoadData();
    Show(_animGameObject, false);
    _start = true;
    OnEnable();
}

void DailyGemsController::OnEnable() {
    if (!_start || Tiers.empty()) return;
    if (Nuvra::UI::NuvraButton* button = _activeButton.Get()) {
        _clickConnection = button->OnClick.Connect<&DailyGemsController::OnActiveButtonClick>(this);
    }
    Show(_animGameObject, false);
    if (IsRewardActive()) {
        SetActive();
    } else {
        SetInactive();
    }
    SetGems();
}

void DailyGemsController::OnDisable() {
    // The engine ends the countdown with the object; a video answer after this is no claim of this view.
    StopCoroutine(_countdown);
    _countdown = {};
    _rewardedConnection.Disconnect();
}

void DailyGemsController::Update() {
    if (!_rewardedConnection.Connected()) return;
    // Once a video is over without an answer the claim stops waiting, so no later video of
    // another offer pays it.
    if (_videoWatch.Over()) _rewardedConnection.Disconnect();
}

const DailyGemsController::Tier& DailyGemsController::TierToPay() const {
    return Tiers[static_cast<std::size_t>(_currentTier)];
}

Clock::Ticks DailyGemsController::NowAfterLastClaim() {
    const Clock::Ticks now = Clock::UtcNow();
    if (_lastClaimDate > now) {
        // The clock went back past the last claim: the claim counts as made now, kept in
        // the record (saved with the next save) so a restart goes on waiting from here.
        _lastClaimDate = now;
        if (SaveDataManager* save = SaveDataManager::Instance()) save->SetDailyGemsLastClaimDate(now);
    }
    return now;
}

bool DailyGemsController::IsRewardActive() {
    if (Tiers.empty()) return false;
    const Clock::Ticks now = NowAfterLastClaim();
    const double elapsedHours = static_cast<double>(Nuvra::Platform::TicksBetween(now, _lastClaimDate)) /
                                static_cast<double>(Clock::TicksPerHour);
    return elapsedHours >= static_cast<double>(TierToPay().Hours);
}

void DailyGemsController::SetActive() {
    Show(_activeGameObject, true);
    Show(_inactiveGameObject, false);
    Show(_animGameObject, false);
}

void DailyGemsController::SetInactive() {
    Show(_activeGameObject, false);
    Show(_inactiveGameObject, true);
    // One countdown at a time, however often the view is entered.
    StopCoroutine(_countdown);
    ++_countdownsStarted;
    _countdown = StartCoroutine(CheckTimeCoroutine());
}

Nuvra::Platform::Coroutine DailyGemsController::CheckTimeCoroutine() {
    while (true) {
        if (IsRewardActive()) {
            SetActive();
            co_return;
        }
        WriteRemaining(Clock::UtcNow());
        co_await _timerWait;
    }
}

void DailyGemsController::WriteRemaining(Clock::Ticks now) {
    Text* text = _timeText.Get();
    if (text == nullptr) return;
    // Not yet available: the claim lies at most the tier's hours back, so this stays small.
    const Clock::Ticks remaining =
        HoursAsTicks(TierToPay().Hours) - Nuvra::Platform::TicksBetween(now, _lastClaimDate);
    const long long seconds = remaining > 0 ? static_cast<long long>(remaining / Clock::TicksPerSecond) : 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    text->SetContent(buffer);
}

void DailyGemsController::OnActiveButtonClick() {
    // A press that reaches a hidden button (queued before a claim) pays nothing.
    if (!IsRewardActive()) return;
    const Tier& tier = TierToPay();
    if (!tier.ShowAd) {
        GiveReward();
        return;
    }
    ThirdPartyAds* ads = TheAds();
    if (ads == nullptr) return;
    // Heard for a failed load only: a watched video pays through its own request below.
    _rewardedConnection =
        ThirdPartyManager::OnRewardedFinishedCallback.Connect<&DailyGemsController::OnVideoFailed>(this);
    _videoWatch.Reset();
    WeakRef<DailyGemsController> self(this);
    ads->ShowRewarded(Game::Ads().Admob().RewardedBaseHash, [self] {
        if (DailyGemsController* daily = self.Get()) daily->OnRewardedCallback(true);
    });
}

void DailyGemsController::OnVideoFailed(bool isSuccess) {
    if (!isSuccess) OnRewardedCallback(false);
}

void DailyGemsController::OnRewardedCallback(bool isSuccess) {
    _rewardedConnection.Disconnect();
    // A video not watched to its end pays nothing; the claim button stays. A watched one
    // pays even after the wait ended or the menu closed: the player watched it.
    if (isSuccess) GiveReward();
}

void DailyGemsController::GiveReward() {
    if (Tiers.empty()) return;
    const int gems = TierToPay().Gems;
    if (SaveDataManager* save = SaveDataManager::Instance()) save->AddGems(gems);
    WriteAmount(_gemsAnimText.Get(), gems);
    Show(_animGameObject, true);
    ++_currentTier;
    if (_currentTier >= static_cast<int>(Tiers.size())) {
        _currentTier = _mode == EnumMode::LOOP ? 0 : static_cast<int>(Tiers.size()) - 1;
    }
    _lastClaimDate = Clock::UtcNow();
    SetInactive();
    SetGems();
    SaveData();
}

void DailyGemsController::SetGems() {
    if (Tiers.empty()) return;
    WriteAmount(_gemsActiveText.Get(), TierToPay().Gems);
    WriteAmount(_gemsInactiveText.Get(), TierToPay().Gems);
}

void DailyGemsController::LoadData() {
    const SaveDataManager* save = SaveDataManager::Instance();
    if (save == nullptr) return;
    _currentTier = save->DailyGemsCurrentTier();
    _lastClaimDate = save->DailyGemsLastClaimDate();
    // A record from before the tier list shrank, or a damaged one: the nearest tier.
    const int last = static_cast<int>(Tiers.size()) - 1;
    if (_currentTier > last) _currentTier = last;
    if (_currentTier < 0) _currentTier = 0;
}

void DailyGemsController::SaveData() {
    SaveDataManager* save = SaveDataManager::Instance();
    if (save == nullptr) return;
    save->SetDailyGemsCurrentTier(_currentTier);
    save->SetDailyGemsLastClaimDate(_lastClaimDate);
    save->Save();
}

void DailyGemsController::Show(const WeakRef<GameObject>& object, bool shown) {
    if (GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace Nuvra::Games::Rolvex
