/*
 * Follows the run's events rather than being opened by another screen. Awake subscribes to the
 * pause and to the end and reset of a run, and the handlers check CurrentState, so a repeated
 * event does not open or close the panel twice. While it is open, its buttons resume the run,
 * leave it, or switch all sound. The sound icon is worked out from AudioController's two mute
 * flags on each update, so no copy of them is kept here.
 */
#include "screens/PanelPause.h"

#include "foundation/ui/NuvraButton.h"
#include "gameplay/Audio.h"
#include "gameplay/GameManager.h"
#include "gameplay/RunPause.h"
#include "platform/ui/Image.h"
#include "screens/GameCanvas.h"
#include "screens/PanelGame.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::UI::NuvraButton;

PanelPause::PanelPause(const PanelPauseParts& parts)
    : _resumeButton(parts.Resume),
      _menuButton(parts.Menu),
      _soundButton(parts.Sound),
      _soundIcon(parts.SoundIcon),
      _soundOnSprite(parts.SoundOnSprite),
      _soundOffSprite(parts.SoundOffSprite),
      _pause(parts.Pause) {}

void PanelPause::Awake() {
    NuvraPanel::Awake();
    // The pause object is looked up only here. If the reference is empty at this point, the
    // subscription is skipped and not tried again.
    if (RunPause* pause = _pause.Get()) Listen<&PanelPause::OnPaused>(pause->OnPaused);
    Listen<&PanelPause::OnRunOver>(GameManager::OnEndGame);
    Listen<&PanelPause::OnRunOver>(GameManager::OnResetGame);
}

void PanelPause::ActivatePanel() { UpdateSoundIcon(); }

void PanelPause::ActivateControls() {
    DeactivateControls();
    if (NuvraButton* button = _resumeButton.Get()) AttachWhileOpen<&PanelPause::OnResumeButtonClick>(button->OnClick);
    if (NuvraButton* button = _menuButton.Get()) AttachWhileOpen<&PanelPause::OnMenuButtonClick>(button->OnClick);
    if (NuvraButton* button = _soundButton.Get()) AttachWhileOpen<&PanelPause::OnSoundButtonClick>(button->OnClick);
}

void PanelPause::UpdateSoundIcon() {
    Nuvra::Platform::Image* icon = _soundIcon.Get();
    if (icon == nullptr) return;
    const AudioController* audio = AudioController::Instance();
    // The off icon needs both flags set: muted effects with music still playing show the on icon.
    // A missing AudioController also counts as not silent.
    const bool silent = audio != nullptr && audio->EffectsMuted() && audio->MusicMuted();
    const std::string& sprite = silent ? _soundOffSprite : _soundOnSprite;
    if (icon->Sprite() != sprite) icon->SetSprite(sprite);
}

void PanelPause::OnPaused() {
    // Paused again while it shows (the focus lost twice): it stays as it is.
    if (CurrentState() != State::Open) Open();
}

void PanelPause::OnRunOver() {
    // Nothing left to resume.
    if (CurrentState() == State::Open) Close();
}

void PanelPause::OnResumeButtonClick() {
    if (AudioController* audio = AudioController::Instance()) audio->PlayButtonSound();
    // Among the handlers here only this one resumes the run; the menu button hands the held run to
    // LeaveRun instead.
    if (RunPause* pause = _pause.Get()) pause->Resume();
    Close();
}

void PanelPause::OnMenuButtonClick() {
    if (AudioController* audio = AudioController::Instance()) audio->PlayButtonSound();
    // Closed before LeaveRun, so that if leaving raises the end or reset event, OnRunOver meets a
    // panel that has already been told to close.
    Close();
    if (GameCanvas* canvas = GameCanvas::Instance()) {
        if (Rolvex::PanelGame* game = canvas->PanelGame()) game->LeaveRun();
    }
}

void PanelPause::OnSoundButtonClick() {
    // One switch for all sound here (the settings hold one each): anything playing
    // silences everything, and from silence everything plays again. Played under the
    // new state: unmuting is heard, muting is not.
    if (AudioController* audio = AudioController::Instance()) {
        // The target is worked out first, and each channel is toggled only if it differs from it.
        // With effects on and music muted, silence is true: effects are toggled and music is left
        // alone. Toggling both blindly would merely swap such a mixed state. With both muted,
        // silence is false and both are toggled on.
        const bool silence = !audio->EffectsMuted() || !audio->MusicMuted();
        if (audio->EffectsMuted() != silence) audio->ToggleAudio();
        if (audio->MusicMuted() != silence) audio->ToggleMusic();
        audio->PlayButtonSound();
    }
    UpdateSoundIcon();
}

}  // namespace Nuvra::Games::Rolvex
