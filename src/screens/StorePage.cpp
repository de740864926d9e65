#include "screens/StorePage.h"

#include "platform/app/Application.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Application;
using Nuvra::Platform::RuntimePlatform;

std::string StorePageAddress() {
    const std::string_view identifier = Application::Identifier();
    // iOS has no market scheme; its store opens the itms-apps form. Every other
    // platform (the desktop too) gets the Android store's page.
    if (Application::Platform() == RuntimePlatform::IPhonePlayer) {
        return "itms-apps://itunes.apple.com/app/" + std::string(identifier);
    }
    return "market://details?id=" + std::string(identifier);
}

bool OpenStorePage() { return Application::OpenURL(StorePageAddress()); }

}  // namespace Nuvra::Games::Rolvex
