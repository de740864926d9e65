#pragma once
// The mixer of headless runs: plays nothing, records the first voices started
// and counts them all, so tests can tell what would have been heard.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"

namespace Nuvra::Platform {

struct PlayedSound {
    std::uint64_t frame = 0;  // engine frame the voice started in
    std::string_view clip;  // the clip's name; the clip is kept alive below
    AudioClipPtr clipRef;
    float volume = 0.0f;  // at the start
    bool loop = false;
    bool pausedAtStart = false;
    VoiceId voice = 0;
    AudioSourceId source = 0;
    float currentVolume = 0.0f;  // after later volume changes
    bool stopped = false;        // a stop reached the voice (the recorder keeps no playback clock)
    std::uint64_t stoppedFrame = 0;
};

class HeadlessMixer final : public AudioMixer {
public:
    /// Voices kept in the record; later ones are only counted. Tests read a
    /// few dozen; long runs must not grow with their sounds.
    static constexpr std::size_t RecordLimit = 256;

    HeadlessMixer() { played_.reserve(RecordLimit); }

    VoiceId StartVoice(AudioSourceId source, const AudioClipPtr& clip, float volume, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void StopSource(AudioSourceId source) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetPaused(bool paused) override { paused_ = paused; }

    bool Paused() const { return paused_; }
    /// Voices started since the last Clear, in order.
    const std::vector<PlayedSound>& Played() const { return played_; }
    /// Voices started since the last Clear, recorded or not.
    std::size_t StartedCount() const { return started_; }
    /// Forgets the record; voices started before cannot be looked up afterwards.
    void Clear();

private:
    PlayedSound* Find(VoiceId voice);

    std::vector<PlayedSound> played_;
    VoiceId nextVoice_ = 1;
    VoiceId firstRecorded_ = 1;  // voice of played_[0]
    std::size_t started_ = 0;
    bool paused_ = false;
};

}  // namespace Nuvra::Platform
