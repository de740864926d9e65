#pragma once
// The daily gem reward: a list of tiers, each paying its gems a number of
// hours after the previous claim. The component shows a claim button while a
// claim is available and a countdown while it waits; a tier can ask for a
// rewarded video first and then pays only for a video watched to its end.
// The tier to pay and the moment of the last claim live in the save record
// (as a UTC file time), and every claim is written at once.
//
// Wall time comes from Platform::Clock. Where the stored record cannot be
// trusted the component stays safe: a claim stamped in the future (the clock
// was moved back) counts as made now, so the tier's hours are waited from now
// and nothing pays twice; a tier index outside the list is brought to the
// nearest tier.

#include <cstdint>
#include <vector>

#include "definitions/GameDefinitions.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/events/Connection.h"
#include "platform/tasks/Coroutine.h"
#include "services/RewardedVideoWatch.h"

namespace Nuvra::Platform {
class GameObject;
class Text;
}  // namespace Nuvra::Platform

namespace Nuvra::UI {
class NuvraButton;
}

namespace Nuvra::Games::Rolvex {

/// What the designers place for the daily reward. The button and the texts may be null.
struct DailyGemsParts {
    /// Shown while a claim is available; holds the claim button.
    Nuvra::Platform::GameObject* Active = nullptr;
    /// Shown while waiting; holds the countdown.
    Nuvra::Platform::GameObject* Inactive = nullptr;
    /// Shown after a claim: the gems received.
    Nuvra::Platform::GameObject* Anim = nullptr;
    Nuvra::UI::NuvraButton* ActiveButton = nullptr;
    Nuvra::Platform::Text* GemsActiveText = nullptr;
    Nuvra::Platform::Text* GemsInactiveText = nullptr;
    Nuvra::Platform::Text* GemsAnimText = nullptr;
    Nuvra::Platform::Text* TimeText = nullptr;
};

class DailyGemsController : public Nuvra::Platform::Behaviour {
public:
    using Tier = DailyGemsTierDef;
    using EnumMode = DailyGemsMode;

    /// `tiers` must hold at least one tier.
    DailyGemsController(std::vector<Tier> tiers, EnumMode mode, const DailyGemsParts& parts);

    /// The tiers in claim order.
    std::vector<Tier> Tiers;

    /// The hours since the last claim reach those of the tier the next claim pays.
    bool IsRewardActive();
    void SetActive();
    /// Shows the countdown and starts it (the one running countdown).
    void SetInactive();
    void OnActiveButtonClick();
    /// The answer to a claim's video: only a completed one pays. The claim's own
    /// request brings the completed one, once, whether or not the claim still waits.
    void OnRewardedCallback(bool isSuccess);
    /// Pays the tier, moves to the next one and writes the claim at once.
    void GiveReward();
    /// The next claim's amount into the available and waiting views.
    void SetGems();
    void LoadData();
    /// Writes the tier and the claim moment into the record and saves it.
    void SaveData();

    int CurrentTier() const { return _currentTier; }
    /// UTC file time of the last claim (0: 1601-01-01, never claimed).
    Nuvra::Platform::Clock::Ticks LastClaimDate() const { return _lastClaimDate; }
    /// A claim's video is on its way and its answer not yet in.
    bool WaitingForVideo() const { return _rewardedConnection.Connected(); }
    /// Countdowns started; one runs at a time, however often the view is shown.
    std::uint64_t CountdownsStarted() const { return _countdownsStarted; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Nuvra::Platform::Coroutine CheckTimeCoroutine();
    /// The static result while a claim waits: a failed load ends the claim's wait.
    void OnVideoFailed(bool isSuccess);
    const Tier& TierToPay() const;
    /// Now, with a claim stamped later than now moved back to now.
    Nuvra::Platform::Clock::Ticks NowAfterLastClaim();
    void WriteRemaining(Nuvra::Platform::Clock::Ticks now);
    static void Show(const Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject>& object, bool shown);

    EnumMode _mode;
    Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject> _activeGameObject;
    Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject> _inactiveGameObject;
    Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject> _animGameObject;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _activeButton;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _gemsActiveText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _gemsInactiveText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _gemsAnimText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _timeText;
    int _currentTier = 0;
    Nuvra::Platform::Clock::Ticks _lastClaimDate = 0;
    const Nuvra::Platform::WaitForSeconds _timerWait{1.0};
    bool _start = false;

    Nuvra::Platform::CoroutineHandle _countdown;
    std::uint64_t _countdownsStarted = 0;
    // Reassigning either drops the old handler first, so each is attached once.
    Nuvra::Platform::Connection _clickConnection;
    Nuvra::Platform::Connection _rewardedConnection;
    // A video closed early gets no answer: once the zone has nothing to show, the wait ends.
    RewardedVideoWatch _videoWatch;
};

}  // namespace Nuvra::Games::Rolvex
