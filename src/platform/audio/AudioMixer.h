#pragma once
// What audio sources ask of a mixer. The headless mixer records the requests;
// a desktop mixer plays them. Each call maps to one operation of a channel mixer.

#include <cstdint>

#include "platform/audio/AudioClip.h"

namespace Nuvra::Platform {

/// Names one playing sound; 0 is none.
using VoiceId = std::uint64_t;
/// Names the source that started voices, so they can be stopped together.
using AudioSourceId = std::uint64_t;

class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    /// Starts `clip` at `volume` (0..1) as a new voice; voices of one source overlap.
    virtual VoiceId StartVoice(AudioSourceId source, const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    /// Stops every voice `source` started.
    virtual void StopSource(AudioSourceId source) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    /// Holds every voice, and voices started while held, until resumed.
    virtual void SetPaused(bool paused) = 0;
    /// Loads `clip` ahead of its first play, so that playing it costs no loading then.
    virtual void Prepare(const AudioClipPtr& /*clip*/) {}
};

}  // namespace Nuvra::Platform
