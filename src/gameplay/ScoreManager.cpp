/*
 * Adds points for each piece passed while a run is on, then checks for a level-up and raises
 * OnScoreChange. The end of a run offers its score to the stored best, as a loaded score does.
 * Starting leaves the score alone and reset zeroes it, so a continued run adds to what it had.
 */
#include "gameplay/ScoreManager.h"

#include "gameplay/Audio.h"
#include "gameplay/GameManager.h"
#include "gameplay/PathGenerator.h"
#include "platform/math/Mathf.h"
#include "progress/SaveDataManager.h"

namespace Nuvra::Games::Rolvex {

void ScoreManager::Start() {
    ListenToRunEvents(LifetimeSubscriptions());
    Listen<&ScoreManager::OnPiecePassed>(PathGenerator::OnPathRotatedToEnd);
    // HearLoadedHighScores must come before Start, or loaded scores go unheard.
    if (_onHighScoreLoaded != nullptr) Listen<&ScoreManager::UpdateHighScore>(*_onHighScoreLoaded);
}

void ScoreManager::OnStartGame() { _inRun = true; }

void ScoreManager::OnContinueGame() { OnStartGame(); }

void ScoreManager::OnEndGame() {
    _inRun = false;
    UpdateHighScore(_currentScore);
}

void ScoreManager::OnResetGame() {
    _inRun = false;
    _currentScore = 0;
}

void ScoreManager::OnPiecePassed() {
    if (_inRun) OnPathRotatedToEndHandler();
}

void ScoreManager::OnPathRotatedToEndHandler() {
    const int before = _currentScore;
    _currentScore = Nuvra::Platform::Mathf::SaturatingAdd(_currentScore, _pointsToAddOnNewPath);
    // A score held at its limit has reached no new level.
    if (_currentScore != before) CheckLevelUp();
    OnScoreChange.Raise();
}

int ScoreManager::Level() const {
    if (_pointsToAddOnNewPath <= 0 || _pointsFactorToLevelUp <= 0) return 0;
    // With 1 point a piece and 500 pieces a level, 1250 points give 1250 / 1 / 500 = 2.
    return _currentScore / _pointsToAddOnNewPath / _pointsFactorToLevelUp;
}

void ScoreManager::CheckLevelUp() {
    if (_pointsToAddOnNewPath == 0 || _pointsFactorToLevelUp == 0) return;
    const int pieces = _currentScore / _pointsToAddOnNewPath;
    // Piece 500 plays the sound; 501 leaves remainder 1 and stays silent.
    if (pieces % _pointsFactorToLevelUp == 0) {
        if (AudioController* audio = AudioController::Instance()) audio->PlayLevelUpSound();
    }
}

void ScoreManager::UpdateHighScore(int score) {
    SaveDataManager* save = SaveDataManager::Instance();
    if (save == nullptr || save->HighestScore() >= score) return;
    save->SetHighestScore(score);
    OnHighScoreChange.Raise();
}

}  // namespace Nuvra::Games::Rolvex
