#include "screens/PanelGameOver.h"

#include "definitions/Game.h"
#include "foundation/ui/NuvraButton.h"
#include "gameplay/Audio.h"
#include "gameplay/GameManager.h"
#include "gameplay/ScoreManager.h"
#include "platform/core/GameObject.h"
#include "progress/SaveDataManager.h"
#include "screens/GameCanvas.h"
#include "screens/PanelMainMenu.h"
#include "screens/ScreenText.h"
#include "services/ThirdPartyAds.h"
#include "services/ThirdPartyManager.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::UI::NuvraButton;

PanelGameOver::PanelGameOver(const PanelGameOverParts& parts)
    : _scoreText(parts.Score),
      _bestScoreText(parts.BestScore),
      _gemsText(parts.Gems),
      _continueButton(parts.Continue),
      _goToMainMenuButton(parts.GoToMainMenu),
      _rewardButton(parts.Reward),
      _rewardGemText(parts.RewardGem) {}

void PanelGameOver::ActivatePanel() {
    ++_showings;
    AttachWhileShown<&PanelGameOver::OnGemsChangeHandler>(SaveDataManager::OnGemsChange);
    UpdateScore();
    UpdateGems();
    UpdateBestScore();
    ActivateRewardButton();
}

void PanelGameOver::ActivateControls() {
    DeactivateControls();
    if (NuvraButton* button = _goToMainMenuButton.Get()) {
        AttachWhileOpen<&PanelGameOver::OnGoToMainMenuButtonClick>(button->OnClick);
    }
    if (NuvraButton* button = _rewardButton.Get()) AttachWhileOpen<&PanelGameOver::RewardButtonClick>(button->OnClick);
}

void PanelGameOver::DeactivatePanel() { SetRewardButtonShown(false); }

void PanelGameOver::UpdateScore() {
    const ScoreManager* score = ScoreManager::Instance();
    WriteNumber(_scoreText.Get(), score != nullptr ? score->CurrentScore() : 0);
}

void PanelGameOver::UpdateBestScore() {
    const SaveDataManager* save = SaveDataManager::Instance();
    WriteNumber(_bestScoreText.Get(), save != nullptr ? save->HighestScore() : 0);
}

void PanelGameOver::UpdateGems() {
    const SaveDataManager* save = SaveDataManager::Instance();
    WriteNumber(_gemsText.Get(), save != nullptr ? save->Gems() : 0);
}

void PanelGameOver::ActivateRewardButton() {
    const ThirdPartyManager* services = ThirdPartyManager::Instance();
    const ThirdPartyAds* ads = services != nullptr ? services->Ads() : nullptr;
    if (ads == nullptr || !ads->ShouldShowRewardButton()) return;
    SetRewardButtonShown(true);
    UpdateRewardGemText();
}

void PanelGameOver::UpdateRewardGemText() { WriteNumber(_rewardGemText.Get(), Game::Ads().GemsPerAd, "+"); }

void PanelGameOver::RewardButtonClick() {
    // No button sound: the video has its own.
    ThirdPartyManager* services = ThirdPartyManager::Instance();
    if (ThirdPartyAds* ads = services != nullptr ? services->Ads() : nullptr) {
        // Paid even when the answer comes after this screen closed: the player watched it.
        Nuvra::Platform::WeakRef<PanelGameOver> self(this);
        const int showing = _showings;
        ads->ShowRewarded(Game::Ads().Admob().RewardedBaseHash, [self, showing] {
            // Added, not assigned: held at the largest balance instead of wrapping round. Raises
            // OnGemsChange, which writes the new balance while the screen is shown.
            if (SaveDataManager* save = SaveDataManager::Instance()) save->AddGems(Game::Ads().GemsPerAd);
            if (PanelGameOver* panel = self.Get()) panel->OnRewardedCallback(showing);
        });
    }
}

void PanelGameOver::OnRewardedCallback(int showing) {
    // The offer of a later game over is that one's own.
    if (showing == _showings) SetRewardButtonShown(false);
}

void PanelGameOver::OnGoToMainMenuButtonClick() {
    if (GameManager* manager = GameManager::Instance()) manager->ResetGame();
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelMainMenu* menu = canvas->PanelMainMenu()) menu->Open();
    }
    if (AudioController* audio = AudioController::Instance()) audio->PlayButtonSound();
    Close();
}

void PanelGameOver::SetRewardButtonShown(bool shown) {
    if (NuvraButton* button = _rewardButton.Get()) button->GetGameObject().SetActive(shown);
}

}  // namespace Nuvra::Games::Rolvex
