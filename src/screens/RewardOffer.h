#pragma once
// The game-over reward offer, ahead of the game-over screen that will show it:
// after a run the offer stands with an even chance; taking it shows a rewarded
// video, and only a video the network reports watched to the end pays the gems.

#include <cstdint>

#include "platform/core/Component.h"
#include "services/RewardedVideoWatch.h"

namespace Nuvra::Games::Rolvex {

class RewardOffer : public Nuvra::Platform::Behaviour {
public:
    /// Takes every offer as soon as it stands (the bot, headless runs).
    explicit RewardOffer(bool takeEveryOffer = false) : _takeEveryOffer(takeEveryOffer) {}

    bool Offered() const { return _offered; }
    /// Shows the video; nothing unless an offer stands.
    void Take();
    /// Videos asked for and rewards paid since the launch.
    std::uint64_t VideosAsked() const { return _videosAsked; }
    std::uint64_t RewardsPaid() const { return _rewardsPaid; }

protected:
    void Start() override;
    void Update() override;

private:
    void OnEndGame();
    void OnRunAgain();
    void OnRewardedFinished(bool isSuccess);
    void OnRewardPaid();

    bool _takeEveryOffer;
    bool _offered = false;
    // A video of this offer is under way: its payment or a failed load ends it, and
    // so does its end without an answer (a skipped video).
    bool _waiting = false;
    RewardedVideoWatch _videoWatch;
    std::uint64_t _videosAsked = 0;
    std::uint64_t _rewardsPaid = 0;
};

}  // namespace Nuvra::Games::Rolvex
