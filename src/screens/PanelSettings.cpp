/*
 * Shows the two sound switches in their current state and passes changes on to AudioController.
 * ActivatePanel fills the icons and the version text, and ActivateControls attaches the buttons.
 * Each switch handler toggles first and redraws its own icon afterwards, so the icon shows the
 * result. The effects icon reads the saved flag in SaveDataManager, while the music icon asks
 * AudioController.
 */
#include "screens/PanelSettings.h"

#include "definitions/Game.h"
#include "foundation/ui/NuvraButton.h"
#include "gameplay/Audio.h"
#include "platform/app/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataManager.h"
#include "screens/StorePage.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::Application;
using Nuvra::UI::NuvraButton;

PanelSettings::PanelSettings(const PanelSettingsParts& parts)
    : _soundButton(parts.Sound),
      _rateUsButton(parts.RateUs),
      _termsButton(parts.Terms),
      _backButton(parts.Back),
      _versionText(parts.Version),
      _soundIcon(parts.SoundIcon),
      _soundOnSprite(parts.SoundOnSprite),
      _soundOffSprite(parts.SoundOffSprite),
      _musicButton(parts.Music),
      _musicIcon(parts.MusicIcon),
      _musicOnSprite(parts.MusicOnSprite),
      _musicOffSprite(parts.MusicOffSprite) {}

// Both icons are read again on each activation, because the pause screen's single switch can
// change either mute while this panel is closed.
void PanelSettings::ActivatePanel() {
    UpdateSoundIcon();
    UpdateMusicIcon();
    UpdateVersionText();
}

void PanelSettings::ActivateControls() {
    DeactivateControls();
    if (NuvraButton* button = _soundButton.Get()) AttachWhileOpen<&PanelSettings::OnSoundButtonClick>(button->OnClick);
    if (NuvraButton* button = _musicButton.Get()) AttachWhileOpen<&PanelSettings::OnMusicButtonClick>(button->OnClick);
    if (NuvraButton* button = _rateUsButton.Get()) {
        AttachWhileOpen<&PanelSettings::OnRateUsButtonClick>(button->OnClick);
    }
    if (NuvraButton* button = _termsButton.Get()) AttachWhileOpen<&PanelSettings::OnTermsButtonClick>(button->OnClick);
    if (NuvraButton* button = _backButton.Get()) AttachWhileOpen<&PanelSettings::OnBackButtonClick>(button->OnClick);
}

void PanelSettings::UpdateSoundIcon() {
    Nuvra::Platform::Image* icon = _soundIcon.Get();
    if (icon == nullptr) return;
    const SaveDataManager* save = SaveDataManager::Instance();
    // Without save data the effects count as on. Since the flag comes from the save and not from
    // AudioController, ToggleAudio has to have updated it by the time it returns, or the icon lags
    // one click behind.
    const bool muted = save != nullptr && save->AudioMuted();
    const std::string& sprite = muted ? _soundOffSprite : _soundOnSprite;
    if (icon->Sprite() != sprite) icon->SetSprite(sprite);  // a copy only when it changes
}

void PanelSettings::UpdateMusicIcon() {
    Nuvra::Platform::Image* icon = _musicIcon.Get();
    if (icon == nullptr) return;
    const AudioController* audio = AudioController::Instance();
    // The whole && expression is the condition of the choice, so a missing AudioController gives
    // the on sprite.
    const std::string& sprite = audio != nullptr && audio->MusicMuted() ? _musicOffSprite : _musicOnSprite;
    if (icon->Sprite() != sprite) icon->SetSprite(sprite);
}

void PanelSettings::UpdateVersionText() {
    if (Nuvra::Platform::Text* text = _versionText.Get()) text->SetContent(std::string(Application::Version()));
}

void PanelSettings::OnSoundButtonClick() {
    // Played under the new state: unmuting is heard, muting is not.
    if (AudioController* audio = AudioController::Instance()) {
        audio->ToggleAudio();
        audio->PlayButtonSound();
    }
    UpdateSoundIcon();
}

void PanelSettings::OnMusicButtonClick() {
    // The click is an effect: heard unless the effects are off, whatever the music does.
    if (AudioController* audio = AudioController::Instance()) {
        audio->ToggleMusic();
        audio->PlayButtonSound();
    }
    UpdateMusicIcon();
}

// Unlike the two switches, this plays no button sound and changes nothing on the panel, which
// stays open behind the store page.
void PanelSettings::OnRateUsButtonClick() { OpenStorePage(); }

void PanelSettings::OnTermsButtonClick() { Application::OpenURL(Game::PrivacyPolicyURL()); }

// Closing is enough to return: the main menu was not closed when the settings opened, so it needs
// no Open call, unlike on the way back from the shop.
void PanelSettings::OnBackButtonClick() { Close(); }

}  // namespace Nuvra::Games::Rolvex
