/*
 * Answers sign-in with success from inside Authenticate itself, so the delegate runs before the
 * caller continues.
 */
#include "foundation/gameservices/GameServicesObjectEditor.h"

namespace Nuvra::ThirdParties::GameServices {

void GameServicesObjectEditor::Authenticate() {
    if (_delegate != nullptr) _delegate->OnGameServicesAuthenticated(true);
}

void GameServicesObjectEditor::ForgetDelegate(GameServicesDelegate* delegateObject) {
    // A call with some other delegate leaves the current one in place.
    if (_delegate == delegateObject) _delegate = nullptr;
}

}  // namespace Nuvra::ThirdParties::GameServices
