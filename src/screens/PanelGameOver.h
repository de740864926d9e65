#pragma once
// The game-over screen: the run's score, the best score (the run included,
// with a flash and a sound when the run beat it) and the gem balance; back to
// the main menu, or a new run at once; on half of the showings, a reward
// button that pays Game::Ads GemsPerAd for a rewarded video watched to its
// end; and, once per run, the revive: a video watched to its end continues
// the run from where it ended. The payment goes with the video's request, so
// it comes whether or not the screen is still shown when the network's
// answer arrives; a revive comes only to the showing that asked for it.

#include <glm/vec2.hpp>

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
    /// The run that ended beat the best score it started with.
    bool ShowsNewBest() const { return _newBestShown; }

protected:
    /// Notes the best score each run starts with, for the screen's whole life.
    void Awake() override;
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
    void OnPlayAgainButtonClick();
    void SetRewardButtonShown(bool shown);
    void ActivateContinueButton();
    void ContinueButtonClick();
    /// The revive's video asked for on showing `showing` was watched to its end.
    void OnContinueVideoWatched(int showing);
    void SetContinueButtonShown(bool shown);
    void OnRunBegins();
    void ShowNewBest();

    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _scoreText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _bestScoreText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _gemsText;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _continueButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _goToMainMenuButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _rewardButton;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _rewardGemText;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _playAgainButton;
    Nuvra::Platform::WeakRef<Nuvra::Platform::GameObject> _newBest;
    SoundData _newBestSound;
    Nuvra::Platform::WeakRef<const RunRevive> _revive;
    // The reward takes the continue's place when no continue is offered.
    glm::vec2 _rewardPlace{0.0f};
    glm::vec2 _continuePlace{0.0f};
    int _showings = 0;  // counts openings, so a late payment leaves a later offer alone
    int _bestAtRunStart = 0;
    bool _newBestShown = false;
};

}  // namespace Nuvra::Games::Rolvex
