/*
 * Builds clips whose length is either given, with negatives raised to zero, or worked out from the
 * samples.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace Nuvra::Platform {

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : name_(std::move(name)), length_(std::max(0.0f, lengthSeconds)) {}

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(std::max(1, channels)),
      frequency_(std::max(1, frequency)) {
    // 88200 samples in 2 channels are 44100 frames, or 1 second at 44100 per second.
    const double frames = static_cast<double>(samples_.size()) / channels_;
    length_ = static_cast<float>(frames / frequency_);
}

}  // namespace Nuvra::Platform
