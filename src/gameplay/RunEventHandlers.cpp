/*
 * Connects GameManager's four run events to the virtual handlers of one object, so a derived class
 * reacts by overriding a handler and the rest do nothing.
 */
#include "gameplay/RunEventHandlers.h"

#include "gameplay/GameManager.h"

namespace Nuvra::Games::Rolvex {

void RunEventHandlers::ListenToRunEvents(Nuvra::Platform::Subscriptions& into) {
    into.Listen<&RunEventHandlers::OnStartGame>(GameManager::OnStartGame, this);
    into.Listen<&RunEventHandlers::OnEndGame>(GameManager::OnEndGame, this);
    into.Listen<&RunEventHandlers::OnContinueGame>(GameManager::OnContinueGame, this);
    into.Listen<&RunEventHandlers::OnResetGame>(GameManager::OnResetGame, this);
}

}  // namespace Nuvra::Games::Rolvex
