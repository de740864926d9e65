/*
 * Fades three looping tracks toward targets that follow the run's events. The event handlers just
 * record which loop is wanted; Update then moves each gain, writes the volume and starts or stops
 * the sources. Muting and pausing cut straight to silence by zeroing the gains, while the wanted
 * loop is still tracked, so Update alone brings the right music back.
 */
#include "gameplay/MusicController.h"

#include <algorithm>

#include "gameplay/ScoreManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/storage/Preferences.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::AudioSource;
using Nuvra::Platform::GameObject;

MusicController::Track MusicController::MakeTrack(const char* name, const SoundData& sound) {
    Track track;
    // Points into _music, which lives as long as the tracks; a temporary passed here would dangle.
    track.sound = &sound;
    // Without a clip the source stays null, though Update still moves the gain.
    if (!sound.AudioClip) return track;
    track.source = GameObject::Create(name, &GetTransform())->AddComponent<AudioSource>();
    track.source->SetClip(sound.AudioClip);
    track.source->SetLoop(true);
    track.source->SetVolume(0.0f);
    Nuvra::Platform::Audio::Mixer().Prepare(sound.AudioClip);
    return track;
}

void MusicController::Awake() {
    SceneSingleton::Awake();
    _menu = MakeTrack("MenuMusic", _music.Menu);
    _run = MakeTrack("RunMusic", _music.Run);
    _layer = MakeTrack("RunMusicLayer", _music.RunIntense);
    _muted = Nuvra::Platform::Preferences::GetString(MutedPreference) == "true";
}

void MusicController::SetMuted(bool muted) {
    _muted = muted;
    Nuvra::Platform::Preferences::SetString(MutedPreference, muted ? "true" : "false");
    // A switch the player just flipped is kept even if the game is killed the next moment.
    Nuvra::Platform::Preferences::Save();
    // Switching on needs no call: the gains are zero, so Update fades the wanted loop in.
    if (muted) StopAll();
}

void MusicController::Start() {
    ListenToRunEvents(LifetimeSubscriptions());
    _current = Loop::Menu;
}

float MusicController::RunIntensity() const {
    const ScoreManager* score = ScoreManager::Instance();
    if (score == nullptr || _music.RunIntenseFullAtLevel <= 0) return 0.0f;
    const float level = static_cast<float>(score->Level());
    // With full volume at level 3, level 1 gives 0.33 and level 5 is held at 1.
    return std::clamp(level / static_cast<float>(_music.RunIntenseFullAtLevel), 0.0f, 1.0f);
}

bool MusicController::Approach(Track& track, float target, float step) {
    const float before = track.gain;
    // Clamping lands the gain exactly on its target, so a fade-out reaches the 0 that Update
    // compares with to stop a loop.
    track.gain = track.gain < target ? std::min(target, track.gain + step) : std::max(target, track.gain - step);
    return track.gain != before;
}

void MusicController::Apply(Track& track) {
    if (track.source == nullptr) return;
    track.source->SetVolume(track.gain * _music.Volume * track.sound->VolumeScale);
}

void MusicController::Update() {
    if (_applicationPaused || _muted) return;
    // Unscaled: the music goes on at its pace whatever the game's time does.
    const float dt = Nuvra::Platform::Time::UnscaledDeltaTime();
    // A frame of 0.02 s in a 1 s crossfade moves a gain by 0.02; a zero crossfade completes in one
    // frame.
    const float step = _music.CrossfadeSeconds > 0.0f ? dt / _music.CrossfadeSeconds : 1.0f;
    const float run = _current == Loop::Run ? 1.0f : 0.0f;
    if (Approach(_menu, _current == Loop::Menu ? 1.0f : 0.0f, step)) Apply(_menu);
    if (Approach(_run, run, step)) Apply(_run);
    // Bounded by the run gain just updated, so the layer never outweighs its loop and has faded
    // out by the time both sources stop.
    if (Approach(_layer, std::min(_run.gain, run * RunIntensity()), step)) Apply(_layer);

    // A loop that has faded out stops, and starts from its beginning when it is wanted again.
    if (_menu.source != nullptr) {
        if (_menu.gain > 0.0f && !_menu.source->IsPlaying()) _menu.source->Play();
        if (_menu.gain == 0.0f && _menu.source->IsPlaying()) _menu.source->Stop();
    }
    if (_run.source != nullptr) {
        if (_run.gain > 0.0f && !_run.source->IsPlaying()) {
            _run.source->Play();
            if (_layer.source != nullptr) _layer.source->Play();
        }
        if (_run.gain == 0.0f && _run.source->IsPlaying()) {
            _run.source->Stop();
            if (_layer.source != nullptr) _layer.source->Stop();
        }
    }
}

void MusicController::StopAll() {
    for (Track* track : {&_menu, &_run, &_layer}) {
        track->gain = 0.0f;
        if (track->source == nullptr) continue;
        track->source->Stop();
        Apply(*track);
    }
}

void MusicController::OnApplicationPause(bool paused) {
    _applicationPaused = paused;
    // No frame runs in the background to fade it out, so it stops at once.
    if (paused) StopAll();
}

}  // namespace Nuvra::Games::Rolvex
