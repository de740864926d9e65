#pragma once
// Plays clips from an object: one clip at a time with Play (optionally looped)
// and any number of overlapping one-shots. Playback runs on unscaled time and
// holds while the listener is paused; one-shots asked for then are dropped.
// A muted source plays on unheard, and drops its one-shots, so one group of
// sounds can be silenced while the others play.

#include <cstdint>

#include "platform/audio/Audio.h"  // AudioListener, which sources obey
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace Nuvra::Platform {

class AudioSource : public Behaviour {
public:
    AudioSource();

    const AudioClipPtr& Clip() const { return clip_; }
    /// The next Play uses it; a clip already playing goes on.
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    bool Loop() const { return loop_; }
    /// Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    float Volume() const { return volume_; }
    /// Clamped to 0..1; reaches the playing clip at once, one-shots keep theirs.
    void SetVolume(float volume);
    /// While set, the clip plays at no volume and one-shots asked for are dropped.
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return playOnAwake_; }
    /// Plays the clip each time the source becomes active and enabled.
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    /// Plays the clip from its start, restarting it if it plays already.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    /// Plays `clip` once at Volume() * `volumeScale`, over whatever plays already;
    /// while the listener is paused it is dropped, neither heard nor kept.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

    /// The clip started by Play still sounds (a paused one counts); one-shots do not count.
    bool IsPlaying() const { return playing_; }
    /// Seconds into the clip started by Play.
    float PlaybackTime() const { return time_; }
    AudioSourceId Id() const { return id_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool CanPlay(const AudioClipPtr& clip, const char* what) const;
    float Heard() const { return mute_ ? 0.0f : volume_; }

    AudioClipPtr clip_;
    AudioSourceId id_;
    VoiceId voice_ = 0;
    std::uint64_t startFrame_ = 0;
    float volume_ = 1.0f;
    float time_ = 0.0f;
    float playingLength_ = 0.0f;
    bool loop_ = false;
    bool playingLoop_ = false;
    bool playOnAwake_ = false;
    bool mute_ = false;
    bool playing_ = false;
    bool startedVoices_ = false;  // since the last Stop
};

}  // namespace Nuvra::Platform
