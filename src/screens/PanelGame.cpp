/*
 * Keeps the in-run numbers current, passes presses on to the steering and hands over to another
 * screen when the run ends. The score, gem and end-of-run subscriptions last while the screen is
 * shown, the button ones while it is open. Both ways out of a run pass through OnEndGameHandler:
 * after a crash it opens the game-over screen, while LeaveRun raises a flag that holds that screen
 * back and opens the main menu itself.
 */
#include "screens/PanelGame.h"

#include "foundation/ui/NuvraButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/RunPause.h"
#include "gameplay/ScoreManager.h"
#include "progress/SaveDataManager.h"
#include "screens/GameCanvas.h"
#include "screens/PanelGameOver.h"
#include "screens/PanelMainMenu.h"
#include "screens/ScreenText.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::UI::NuvraButton;

PanelGame::PanelGame(const PanelGameParts& parts)
    : _tapScreenLeftButton(parts.TapScreenLeft),
      _tapScreenRightButton(parts.TapScreenRight),
      _currentScoreText(parts.CurrentScore),
      _currentGemsText(parts.CurrentGems),
      _pause(parts.Pause),
      _pauseButton(parts.PauseButton) {}

void PanelGame::ActivatePanel() {
    // Both numbers are written on showing, as the events tell only of changes that come after it.
    UpdateCurrentScore();
    UpdateCurrentGems();
    AttachWhileShown<&PanelGame::OnEndGameHandler>(GameManager::OnEndGame);
    AttachWhileShown<&PanelGame::OnScoreChangeHandler>(ScoreManager::OnScoreChange);
    AttachWhileShown<&PanelGame::OnGemsChangeHandler>(SaveDataManager::OnGemsChange);
}

// Each button is optional: one that is missing is passed over and the others still work.
void PanelGame::ActivateControls() {
    DeactivateControls();
    if (NuvraButton* left = _tapScreenLeftButton.Get()) AttachWhileOpen<&PanelGame::OnLeftDownHandler>(left->OnDown);
    if (NuvraButton* right = _tapScreenRightButton.Get()) {
        AttachWhileOpen<&PanelGame::OnRightDownHandler>(right->OnDown);
    }
    if (NuvraButton* pause = _pauseButton.Get()) AttachWhileOpen<&PanelGame::OnPauseButtonClick>(pause->OnClick);
}

void PanelGame::UpdateCurrentScore() {
    const ScoreManager* score = ScoreManager::Instance();
    WriteNumber(_currentScoreText.Get(), score != nullptr ? score->CurrentScore() : 0);
}

void PanelGame::UpdateCurrentGems() {
    const SaveDataManager* save = SaveDataManager::Instance();
    WriteNumber(_currentGemsText.Get(), save != nullptr ? save->Gems() : 0);
}

// A held run takes no steps, a tap's lane change included.
bool PanelGame::Steers() const {
    // Without a pause object nothing can hold the run, so the halves steer.
    const RunPause* pause = _pause.Get();
    return pause == nullptr || !pause->IsHeld();
}

void PanelGame::OnLeftDownHandler() {
    if (!Steers()) return;
    if (InputManager* input = InputManager::Instance()) input->TapLeftButton();
}

void PanelGame::OnRightDownHandler() {
    if (!Steers()) return;
    if (InputManager* input = InputManager::Instance()) input->TapRightButton();
}

void PanelGame::OnPauseButtonClick() {
    // The pause screen opens on the pause's own word, with its sound.
    if (RunPause* pause = _pause.Get()) pause->Pause();
}

void PanelGame::OnEndGameHandler() {
    if (GameCanvas* canvas = GameCanvas::Instance(); canvas != nullptr && !_leaving) {
        if (Rolvex::PanelGameOver* gameOver = canvas->PanelGameOver()) gameOver->Open();
    }
    // Closes on both paths, even with no canvas to open a next screen from; this is why LeaveRun
    // has no Close of its own.
    Close();
}

void PanelGame::LeaveRun() {
    GameManager* manager = GameManager::Instance();
    if (manager == nullptr) return;
    // Ended as a crash ends it, so the best score, the save and the ad pacing count it;
    // then straight back to the menu, as the game-over screen's menu button goes.
    _leaving = true;
    // The flag spans just this call and counts on OnEndGame being raised before it returns. Left
    // set, it would keep the game-over screen away after the next crash too.
    manager->EndGame();
    _leaving = false;
    manager->ResetGame();
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelMainMenu* menu = canvas->PanelMainMenu()) menu->Open();
    }
}

}  // namespace Nuvra::Games::Rolvex
