#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Nuvra::Platform {

AudioSource::AudioSource() : id_(Audio::NewSourceId()) {}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (playing_) Audio::Mixer().SetVoiceVolume(voice_, Heard());
}

void AudioSource::SetMute(bool mute) {
    if (mute_ == mute) return;
    mute_ = mute;
    if (playing_) Audio::Mixer().SetVoiceVolume(voice_, Heard());
}

bool AudioSource::CanPlay(const AudioClipPtr& clip, const char* what) const {
    if (!IsActiveAndEnabled()) {
        Log::Warning(std::string(what) + " on \"" + GetGameObject().Name() + "\": the audio source is not active");
        return false;
    }
    if (!clip) {
        Log::Warning(std::string(what) + " on \"" + GetGameObject().Name() + "\": no clip");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay(clip_, "Play")) return;
    AudioMixer& mixer = Audio::Mixer();
    if (playing_) mixer.StopVoice(voice_);
    voice_ = mixer.StartVoice(id_, clip_, Heard(), loop_);
    startedVoices_ = true;
    playing_ = true;
    playingLoop_ = loop_;
    playingLength_ = clip_->Length();
    time_ = 0.0f;
    startFrame_ = Time::FrameCount();
}

void AudioSource::Stop() {
    // Disabling pooled objects stops their sources often; skip the mixer when nothing was started.
    if (startedVoices_) Audio::Mixer().StopSource(id_);
    startedVoices_ = false;
    playing_ = false;
    voice_ = 0;
    time_ = 0.0f;
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!CanPlay(clip, "PlayOneShot")) return;
    // Nothing tracks a one-shot after it starts, so one kept for the end of a
    // pause would only sound late, together with every other one kept.
    if (AudioListener::Pause() || mute_) return;
    Audio::Mixer().StartVoice(id_, clip, volume_ * std::max(0.0f, volumeScale), false);
    startedVoices_ = true;
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
    // The frame a clip starts in has not been heard yet.
    if (!playing_ || AudioListener::Pause() || Time::FrameCount() == startFrame_) return;
    time_ += Time::UnscaledDeltaTime();
    if (time_ < playingLength_) return;
    if (playingLoop_) {
        // A loop only ends when stopped.
        if (playingLength_ > 0.0f) time_ = std::fmod(time_, playingLength_);
        return;
    }
    playing_ = false;
    voice_ = 0;
    time_ = 0.0f;
}

}  // namespace Nuvra::Platform
