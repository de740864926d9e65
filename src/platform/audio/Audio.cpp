#include "platform/audio/Audio.h"

#include <cstdint>
#include <memory>

#include "platform/core/Engine.h"

namespace Nuvra::Platform {
namespace {

struct AudioState {
    HeadlessMixer headless;
    AudioMixer* installed = nullptr;
    bool paused = false;
    AudioSourceId nextSource = 1;
};

AudioState& State() {
    static std::unique_ptr<AudioState> state = std::make_unique<AudioState>();
    static std::uint64_t generation = 0;
    if (generation != Engine::Generation()) {
        generation = Engine::Generation();
        state = std::make_unique<AudioState>();
    }
    return *state;
}

}  // namespace

AudioMixer& Audio::Mixer() {
    AudioState& state = State();
    return state.installed ? *state.installed : state.headless;
}

void Audio::SetMixer(AudioMixer* mixer) {
    AudioState& state = State();
    state.installed = mixer;
    Mixer().SetPaused(state.paused);
}

HeadlessMixer& Audio::Headless() { return State().headless; }

AudioSourceId Audio::NewSourceId() { return State().nextSource++; }

bool AudioListener::Pause() { return State().paused; }

void AudioListener::SetPause(bool paused) {
    State().paused = paused;
    Audio::Mixer().SetPaused(paused);
}

}  // namespace Nuvra::Platform
