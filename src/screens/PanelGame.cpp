/*
 * Shows the running score and gem balance and turns presses on the two screen halves into
 * steering. Values are read once on activation and then follow the managers' events, while the
 * buttons are attached separately, with the controls. The end-of-game event hands over to the
 * game-over panel and closes this one.
 */
#include "screens/PanelGame.h"

#include "foundation/ui/NuvraButton.h"
#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/ScoreManager.h"
#include "progress/SaveDataManager.h"
#include "screens/GameCanvas.h"
#include "screens/PanelGameOver.h"
#include "screens/ScreenText.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::UI::NuvraButton;

// The parts are held as weak references, so each use fetches the pointer again and copes with
// null.
PanelGame::PanelGame(const PanelGameParts& parts)
    : _tapScreenLeftButton(parts.TapScreenLeft),
      _tapScreenRightButton(parts.TapScreenRight),
      _currentScoreText(parts.CurrentScore),
      _currentGemsText(parts.CurrentGems) {}

void PanelGame::ActivatePanel() {
    // Written before subscribing, since a change made while the panel was hidden raised no handler
    // here.
    UpdateCurrentScore();
    UpdateCurrentGems();
    AttachWhileShown<&PanelGame::OnEndGameHandler>(GameManager::OnEndGame);
    AttachWhileShown<&PanelGame::OnScoreChangeHandler>(ScoreManager::OnScoreChange);
    AttachWhileShown<&PanelGame::OnGemsChangeHandler>(SaveDataManager::OnGemsChange);
}

void PanelGame::ActivateControls() {
    DeactivateControls();
    // Bound to OnDown rather than OnClick, which would wait for the finger to lift. A missing
    // button leaves the other half working.
    if (NuvraButton* left = _tapScreenLeftButton.Get()) AttachWhileOpen<&PanelGame::OnLeftDownHandler>(left->OnDown);
    if (NuvraButton* right = _tapScreenRightButton.Get()) {
        AttachWhileOpen<&PanelGame::OnRightDownHandler>(right->OnDown);
    }
}

void PanelGame::UpdateCurrentScore() {
    const ScoreManager* score = ScoreManager::Instance();
    WriteNumber(_currentScoreText.Get(), score != nullptr ? score->CurrentScore() : 0);
}

void PanelGame::UpdateCurrentGems() {
    const SaveDataManager* save = SaveDataManager::Instance();
    WriteNumber(_currentGemsText.Get(), save != nullptr ? save->Gems() : 0);
}

void PanelGame::OnLeftDownHandler() {
    if (InputManager* input = InputManager::Instance()) input->TapLeftButton();
}

void PanelGame::OnRightDownHandler() {
    if (InputManager* input = InputManager::Instance()) input->TapRightButton();
}

void PanelGame::OnEndGameHandler() {
    // The next panel is opened before this one closes. Close stays outside the checks, so the
    // run's screen goes away even without a canvas or game-over panel.
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelGameOver* gameOver = canvas->PanelGameOver()) gameOver->Open();
    }
    Close();
}

}  // namespace Nuvra::Games::Rolvex
