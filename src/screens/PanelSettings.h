#pragma once
// The settings, over the main menu: the music's switch and the effects' switch,
// each with its icon, the store page, the privacy policy and the application's
// version. Back closes it and leaves the main menu as it was.

#include <string>

#include "foundation/ui/NuvraPanel.h"
#include "platform/core/Object.h"
#include "screens/ScreenParts.h"

namespace Nuvra::Games::Rolvex {

class PanelSettings : public Nuvra::UI::NuvraPanel {
public:
    explicit PanelSettings(const PanelSettingsParts& parts);

    /// The effects' switch.
    void UpdateSoundIcon();
    void UpdateMusicIcon();
    void UpdateVersionText();

protected:
    void ActivatePanel() override;
    void ActivateControls() override;
    /// The base detaches what ActivateControls attached.
    void DeactivateControls() override {}
    void DeactivatePanel() override {}

private:
    void OnSoundButtonClick();
    void OnMusicButtonClick();
    void OnRateUsButtonClick();
    void OnTermsButtonClick();
    void OnBackButtonClick();

    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _soundButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _rateUsButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _termsButton;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _backButton;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Text> _versionText;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Image> _soundIcon;
    std::string _soundOnSprite;
    std::string _soundOffSprite;
    Nuvra::Platform::WeakRef<Nuvra::UI::NuvraButton> _musicButton;
    Nuvra::Platform::WeakRef<Nuvra::Platform::Image> _musicIcon;
    std::string _musicOnSprite;
    std::string _musicOffSprite;
};

}  // namespace Nuvra::Games::Rolvex
