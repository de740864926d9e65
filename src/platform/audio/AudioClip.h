#pragma once
// A sound: a name, a length and, when loaded, its samples. Clips are shared
// and never change, so a mixer may keep one alive while it plays.

#include <memory>
#include <string>
#include <vector>

namespace Nuvra::Platform {

class AudioClip {
public:
    /// A clip known by name and length only (the mixer finds its sound by name).
    AudioClip(std::string name, float lengthSeconds);
    /// Interleaved samples in -1..1; the length follows from their count.
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

    const std::string& Name() const { return name_; }
    /// Seconds.
    float Length() const { return length_; }
    bool HasSamples() const { return !samples_.empty(); }
    const std::vector<float>& Samples() const { return samples_; }
    int Channels() const { return channels_; }
    /// Samples per second per channel.
    int Frequency() const { return frequency_; }

private:
    std::string name_;
    float length_ = 0.0f;
    std::vector<float> samples_;
    int channels_ = 1;
    int frequency_ = 44100;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Nuvra::Platform
