#pragma once
// The game-over screen: the run's score, the best score (the run included)
// and the gem balance; back to the main menu; and, on half of the showings,
// a reward button that pays Game::Ads GemsPerAd for a rewarded video watched
// to its end. The payment goes with the video's request, so it comes whether
// or not the screen is still shown when the network's answer arrives.

#include "foundation/ui/NuvraPanel.h"
#include "platform/core/Object.h"
#include "screens/ScreenParts.h"

namespace Nuvra::Games::Rolvex {

class PanelGameOver : public Nuvra::UI::NuvraPanel {
public:
    explicit PanelGameOver(const PanelGameOverParts& parts);

    void UpdateScore();
    void UpdateBestScore();
    void UpdateGems();

protected:
    void ActivatePanel() override;
    void ActivateControls() override;
    /// The base detaches what ActivateControls attached.
    void DeactivateControls() override {}
    /// Hides the reward button; the base ends what ActivatePanel subscribed.
    void DeactivatePanel() override;

private:
    /// Shows the reward button on the ad scheduler's draw.
    void ActivateRewardButton();
    void UpdateRewardGemText();
    void OnGemsChangeHandler() { UpdateGems(); }
    void RewardButtonClick();
    /// The video asked for on showing `showing` was watched to its end and paid: its offer goes.
    void OnRewardedCallback(int showing);
    void OnGoToMainMenuButtonClick();
    void SetRewardButtonShown(bool shown);

    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _scoreText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _bestScoreText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _gemsText;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _continueButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _goToMainMenuButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _rewardButton;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _rewardGemText;
    int _showings = 0;  // counts openings, so a late payment leaves a later offer alone
};

}  // namespace Nuvra::Games::Rolvex
