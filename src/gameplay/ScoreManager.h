#pragma once
// Counts the run's score from passed pieces, plays a sound at each level and
// keeps the stored best score up to date.

#include "gameplay/RunEventHandlers.h"
#include "foundation/SceneSingleton.h"
#include "platform/events/StaticEvent.h"

namespace Nuvra::Games::Rolvex {

/// Designer values of the score.
struct ScoreSettings {
    int PointsToAddOnNewPath = 1;
    int PointsFactorToLevelUp = 500;
};

class ScoreManager : public Nuvra::DesignPatterns::SceneSingleton<ScoreManager>, private RunEventHandlers {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    static inline Nuvra::Platform::StaticEvent<> OnScoreChange;
    static inline Nuvra::Platform::StaticEvent<> OnHighScoreChange;

    ScoreManager() = default;
    explicit ScoreManager(ScoreSettings settings)
        : _pointsToAddOnNewPath(settings.PointsToAddOnNewPath), _pointsFactorToLevelUp(settings.PointsFactorToLevelUp) {}

    int CurrentScore() const { return _currentScore; }
    /// Levels reached in this run: 0 until the first level-up.
    int Level() const;

    void OnPathRotatedToEndHandler();
    void CheckLevelUp();
    /// Raises the stored best to `score` when it is higher; an equal score changes nothing.
    void UpdateHighScore(int score);
    /// Scores loaded from the leaderboard raise the best through UpdateHighScore from the
    /// first frame on; set by the scene, as the service glue lives on a higher floor.
    void HearLoadedHighScores(Nuvra::Platform::Event<int>& onHighScoreLoaded) { _onHighScoreLoaded = &onHighScoreLoaded; }

protected:
    void Start() override;

private:
    void OnStartGame() override;
    void OnEndGame() override;
    void OnContinueGame() override;
    void OnResetGame() override;
    void OnPiecePassed();

    int _pointsToAddOnNewPath = 1;
    int _pointsFactorToLevelUp = 500;
    int _currentScore = 0;
    // Passed pieces are heard for the manager's life and counted during a run only:
    // subscribing at every run start would rebuild the event's handler list.
    bool _inRun = false;
    Nuvra::Platform::Event<int>* _onHighScoreLoaded = nullptr;
};

}  // namespace Nuvra::Games::Rolvex
