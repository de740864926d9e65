/*
 * Shows the result of an ended run and carries out the player's next step: the menu, a new run, a
 * continue or a gem reward. Between showings it still listens for runs that start or continue and
 * notes the best score stored at that moment, which ShowNewBest compares with later. A showing
 * gets its own number, and a video request carries that number along, so that a late answer can be
 * matched to the showing that asked. The steps that leave the screen go through GameManager, open
 * the next screen and then close this one.
 */
#include "screens/PanelGameOver.h"

#include "definitions/Game.h"
#include "foundation/ui/NuvraButton.h"
#include "gameplay/Audio.h"
#include "gameplay/GameManager.h"
#include "gameplay/RunRevive.h"
#include "gameplay/ScoreManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "progress/SaveDataManager.h"
#include "screens/GameCanvas.h"
#include "screens/PanelGame.h"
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
      _rewardGemText(parts.RewardGem),
      _playAgainButton(parts.PlayAgain),
      _newBest(parts.NewBest),
      _newBestSound(parts.NewBestSound),
      _revive(parts.Revive) {
    // Reads the places the buttons were laid out at, before ActivateRewardButton first moves the
    // reward button. A missing button or rect gives (0, 0).
    const auto placeOf = [](const NuvraButton* button) {
        const auto* rect = button != nullptr ? button->GetComponent<Nuvra::Platform::RectTransform>() : nullptr;
        return rect != nullptr ? rect->AnchoredPosition() : glm::vec2(0.0f);
    };
    _rewardPlace = placeOf(parts.Reward);
    // With no continue button both places are the same, so the reward button stays where it was
    // laid out.
    _continuePlace = parts.Continue != nullptr ? placeOf(parts.Continue) : _rewardPlace;
}

void PanelGameOver::Awake() {
    NuvraPanel::Awake();
    Listen<&PanelGameOver::OnRunBegins>(GameManager::OnStartGame);
    Listen<&PanelGameOver::OnRunBegins>(GameManager::OnContinueGame);
    // Loaded now, not at the first new best.
    Nuvra::Platform::Audio::Mixer().Prepare(_newBestSound.AudioClip);
}

// Runs on a continue as well, so a revived run has to beat what it had already reached. If it
// began with a best of 40 and crashed at 55, the best noted at the revive is 55: ending at 55
// again shows no badge, ending at 60 does.
void PanelGameOver::OnRunBegins() {
    const SaveDataManager* save = SaveDataManager::Instance();
    _bestAtRunStart = save != nullptr ? save->HighestScore() : 0;
}

// The count goes up first, so answers to videos asked for on earlier showings no longer match. The
// continue button must be settled before the reward button, whose place depends on it.
void PanelGameOver::ActivatePanel() {
    ++_showings;
    AttachWhileShown<&PanelGameOver::OnGemsChangeHandler>(SaveDataManager::OnGemsChange);
    UpdateScore();
    UpdateGems();
    UpdateBestScore();
    ShowNewBest();
    ActivateContinueButton();
    ActivateRewardButton();
}

// With a best of 40 at the start, a run of 55 that is now stored as 55 passes both tests. A run of
// 40 fails the first, as a tie is no new best; if a best of 90 was loaded meanwhile, 55 fails the
// second.
void PanelGameOver::ShowNewBest() {
    const ScoreManager* score = ScoreManager::Instance();
    const SaveDataManager* save = SaveDataManager::Instance();
    const int points = score != nullptr ? score->CurrentScore() : 0;
    // The stored best already holds the run; a best loaded from the leaderboard meanwhile may stand above it.
    _newBestShown = save != nullptr && points > _bestAtRunStart && points >= save->HighestScore();
    // Shown before the opening plays, so the badge's pop and the flash play with it.
    if (Nuvra::Platform::GameObject* badge = _newBest.Get()) badge->SetActive(_newBestShown);
    if (!_newBestShown) return;
    if (SoundManager* sounds = SoundManager::Instance()) sounds->Play(_newBestSound);
}

void PanelGameOver::ActivateControls() {
    DeactivateControls();
    if (NuvraButton* button = _goToMainMenuButton.Get()) {
        AttachWhileOpen<&PanelGameOver::OnGoToMainMenuButtonClick>(button->OnClick);
    }
    if (NuvraButton* button = _rewardButton.Get()) AttachWhileOpen<&PanelGameOver::RewardButtonClick>(button->OnClick);
    if (NuvraButton* button = _continueButton.Get()) {
        AttachWhileOpen<&PanelGameOver::ContinueButtonClick>(button->OnClick);
    }
    if (NuvraButton* button = _playAgainButton.Get()) {
        AttachWhileOpen<&PanelGameOver::OnPlayAgainButtonClick>(button->OnClick);
    }
}

// Both offers are hidden here so that the next showing starts without them. ActivateRewardButton
// relies on it: when no reward is offered it returns early and hides nothing.
void PanelGameOver::DeactivatePanel() {
    SetRewardButtonShown(false);
    SetContinueButtonShown(false);
    if (Nuvra::Platform::GameObject* badge = _newBest.Get()) badge->SetActive(false);
}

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
    const NuvraButton* continueButton = _continueButton.Get();
    // Reads back what ActivateContinueButton has just set, so that call has to come first.
    const bool continueShown = continueButton != nullptr && continueButton->GetGameObject().ActiveSelf();
    NuvraButton* reward = _rewardButton.Get();
    if (auto* rect = reward != nullptr ? reward->GetComponent<Nuvra::Platform::RectTransform>() : nullptr) {
        // Set on each offer, not just when it differs, because an earlier showing may have left
        // the button in the other place.
        rect->SetAnchoredPosition(continueShown ? _rewardPlace : _continuePlace);
    }
}

void PanelGameOver::UpdateRewardGemText() {
    WriteNumber(_rewardGemText.Get(), Game::Ads().GemsPerAd, "WATCH VIDEO +");
}

void PanelGameOver::ActivateContinueButton() {
    const RunRevive* revive = _revive.Get();
    // With no revive object the button is hidden, not left as it was.
    SetContinueButtonShown(revive != nullptr && revive->CanContinue());
}

void PanelGameOver::ContinueButtonClick() {
    // No button sound: the video has its own.
    ThirdPartyManager* services = ThirdPartyManager::Instance();
    ThirdPartyAds* ads = services != nullptr ? services->Ads() : nullptr;
    if (ads == nullptr) return;
    // A video not watched to its end, or none to show, answers nothing: the run stays over.
    Nuvra::Platform::WeakRef<PanelGameOver> self(this);
    // The number is copied at the press and the screen is held weakly, since the answer may come
    // after another showing has begun or after the screen is gone.
    const int showing = _showings;
    ads->ShowRewarded(Game::Ads().Admob().RewardedBaseHash, [self, showing] {
        if (PanelGameOver* panel = self.Get()) panel->OnContinueVideoWatched(showing);
    });
}

void PanelGameOver::OnContinueVideoWatched(int showing) {
    // Only the run this screen shows goes on, and only once.
    const RunRevive* revive = _revive.Get();
    // A video asked for on showing 3 is ignored once showing 4 has begun. The state test covers a
    // screen that closed and has not been shown again, whose number still matches. CanContinue is
    // asked again because the revive may have been used since the press.
    if (showing != _showings || CurrentState() != State::Open || revive == nullptr || !revive->CanContinue()) return;
    GameManager* manager = GameManager::Instance();
    // Without a manager the screen stays open, rather than closing on a run that did not go on.
    if (manager == nullptr) return;
    manager->ContinueGame();
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelGame* game = canvas->PanelGame()) game->Open();
    }
    Close();
}

// The button object's active switch is the only record here of whether a continue is offered.
void PanelGameOver::SetContinueButtonShown(bool shown) {
    if (NuvraButton* button = _continueButton.Get()) button->GetGameObject().SetActive(shown);
}

void PanelGameOver::RewardButtonClick() {
    // No button sound: the video has its own.
    ThirdPartyManager* services = ThirdPartyManager::Instance();
    if (ThirdPartyAds* ads = services != nullptr ? services->Ads() : nullptr) {
        // Paid even when the answer comes after this screen closed: the player watched it.
        Nuvra::Platform::WeakRef<PanelGameOver> self(this);
        const int showing = _showings;
        // Nothing is paid at the press, only in this callback. The payment needs just the save
        // manager; the screen and the showing number matter only for hiding the button.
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

// The run is reset but not started. A missing manager, canvas or menu skips its own step, and the
// screen still closes.
void PanelGameOver::OnGoToMainMenuButtonClick() {
    if (GameManager* manager = GameManager::Instance()) manager->ResetGame();
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelMainMenu* menu = canvas->PanelMainMenu()) menu->Open();
    }
    if (AudioController* audio = AudioController::Instance()) audio->PlayButtonSound();
    Close();
}

void PanelGameOver::OnPlayAgainButtonClick() {
    // No button sound: the start of a run plays its own.
    if (GameManager* manager = GameManager::Instance()) {
        // The reset clears the ended run before the new one starts. OnRunBegins then notes the
        // best afresh at the start event, with the run just ended included.
        manager->ResetGame();
        manager->StartGame();
    }
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelGame* game = canvas->PanelGame()) game->Open();
    }
    Close();
}

void PanelGameOver::SetRewardButtonShown(bool shown) {
    if (NuvraButton* button = _rewardButton.Get()) button->GetGameObject().SetActive(shown);
}

}  // namespace Nuvra::Games::Rolvex
