/*
 * Records voice requests instead of playing them. StartVoice numbers every voice and stores it
 * while the record has room; later stops and volume changes mark the stored entry and pass over
 * voices that have none.
 */
#include "platform/audio/HeadlessMixer.h"

#include "platform/core/Time.h"

namespace Nuvra::Platform {

VoiceId HeadlessMixer::StartVoice(AudioSourceId source, const AudioClipPtr& clip, float volume, bool loop) {
    const VoiceId voice = nextVoice_++;
    ++started_;
    if (played_.size() < RecordLimit) {
        PlayedSound& sound = played_.emplace_back();
        sound.frame = Time::FrameCount();
        sound.clipRef = clip;
        // This view points into the clip's own name, so clipRef must hold the clip as long as the
        // entry exists.
        sound.clip = clip ? std::string_view(clip->Name()) : std::string_view();
        sound.volume = volume;
        sound.currentVolume = volume;
        sound.loop = loop;
        sound.pausedAtStart = paused_;
        sound.voice = voice;
        sound.source = source;
    }
    return voice;
}

PlayedSound* HeadlessMixer::Find(VoiceId voice) {
    // Voice ids are handed out in order, so a recorded voice sits at a known index.
    if (voice < firstRecorded_) return nullptr;
    // With firstRecorded_ at 5, voice 7 is entry 2. Ids past a full record give an index beyond
    // its end, hence null.
    const VoiceId index = voice - firstRecorded_;
    return index < played_.size() ? &played_[index] : nullptr;
}

void HeadlessMixer::StopVoice(VoiceId voice) {
    PlayedSound* sound = Find(voice);
    if (sound == nullptr || sound->stopped) return;
    sound->stopped = true;
    sound->stoppedFrame = Time::FrameCount();
}

void HeadlessMixer::StopSource(AudioSourceId source) {
    for (PlayedSound& sound : played_) {
        if (sound.source != source || sound.stopped) continue;
        sound.stopped = true;
        sound.stoppedFrame = Time::FrameCount();
    }
}

void HeadlessMixer::SetVoiceVolume(VoiceId voice, float volume) {
    if (PlayedSound* sound = Find(voice)) sound->currentVolume = volume;
}

void HeadlessMixer::Clear() {
    played_.clear();
    // Numbering continues across a clear, so an older id falls below this mark and cannot reach a
    // new entry.
    firstRecorded_ = nextVoice_;
    started_ = 0;
}

}  // namespace Nuvra::Platform
