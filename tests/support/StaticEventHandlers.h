#pragma once
// Handlers held by every static event of the game, the no-op ones included:
// the figure that must come back level when subscribers come and go.

#include <cstddef>

#include "gameplay/GameManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/ScoreManager.h"
#include "progress/SaveDataManager.h"
#include "services/ThirdPartyManager.h"

namespace RolvexTest {

/// The number of static events, each with its one no-op handler when nothing listens.
inline constexpr std::size_t StaticEventCount = 17;

inline std::size_t HandlersOfEveryStaticEvent() {
    using namespace Nuvra::Games::Rolvex;
    return GameManager::OnStartGame.Count() + GameManager::OnEndGame.Count() + GameManager::OnContinueGame.Count() +
           GameManager::OnResetGame.Count() + GameManager::OnGameOverShowInterstitial.Count() +
           InputManager::OnInputLeft.Count() + InputManager::OnInputRight.Count() +
           PathGenerator::OnPathRotatedToEnd.Count() + ScoreManager::OnScoreChange.Count() +
           ScoreManager::OnHighScoreChange.Count() + SaveDataManager::OnGemsChange.Count() +
           GameManager::OnAdsBlockOpen.Count() + GameManager::OnAdsBlockClose.Count() +
           ThirdPartyManager::OnInterstitialClosedCallback.Count() +
           ThirdPartyManager::OnRewardedFinishedCallback.Count() +
           ThirdPartyManager::OnHighScoreLoadedCallback.Count() + ThirdPartyManager::OnThirdPartiesLoaded.Count();
}

}  // namespace RolvexTest
