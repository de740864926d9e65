#include "gameplay/ScoreManager.h"

#include "gameplay/Audio.h"
#include "gameplay/GameManager.h"
#include "gameplay/PathGenerator.h"
#include "platform/math/Mathf.h"
#include "progress/SaveDataManager.h"

namespace Nuvra::Games::Rolvex {

void ScoreManager::Start() {
    GameManager::OnStartGame.Subscribe<&ScoreManager::OnStartGame>(this);
    GameManager::OnEndGame.Subscribe<&ScoreManager::OnEndGame>(this);
    GameManager::OnContinueGame.Subscribe<&ScoreManager::OnContinueGame>(this);
    GameManager::OnResetGame.Subscribe<&ScoreManager::OnResetGame>(this);
}

void ScoreManager::OnStartGame() { PathGenerator::OnPathRotatedToEnd.Subscribe<&ScoreManager::OnPathRotatedToEndHandler>(this); }

void ScoreManager::OnContinueGame() { OnStartGame(); }

void ScoreManager::OnEndGame() {
    PathGenerator::OnPathRotatedToEnd.Unsubscribe<&ScoreManager::OnPathRotatedToEndHandler>(this);
    UpdateHighScore(_currentScore);
}

void ScoreManager::OnResetGame() {
    PathGenerator::OnPathRotatedToEnd.Unsubscribe<&ScoreManager::OnPathRotatedToEndHandler>(this);
    _currentScore = 0;
}

void ScoreManager::OnPathRotatedToEndHandler() {
    const int before = _currentScore;
    _currentScore = Nuvra::Platform::Mathf::SaturatingAdd(_currentScore, _pointsToAddOnNewPath);
    // A score held at its limit has reached no new level.
    if (_currentScore != before) CheckLevelUp();
    OnScoreChange.Raise();
}

void ScoreManager::CheckLevelUp() {
    if (_pointsToAddOnNewPath == 0 || _pointsFactorToLevelUp == 0) return;
    const int pieces = _currentScore / _pointsToAddOnNewPath;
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
