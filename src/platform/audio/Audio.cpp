/*
 * Keeps the mixer choice, pause flag and source counter in one shared state, and sends callers to
 * the installed mixer or, without one, to the headless one.
 */
#include "platform/audio/Audio.h"

#include <cstdint>
#include <memory>

#include "platform/core/RunState.h"

namespace Nuvra::Platform {
namespace {

struct AudioState {
    HeadlessMixer headless;
    AudioMixer* installed = nullptr;
    bool paused = false;
    AudioSourceId nextSource = 1;
};

AudioState& State() { return RunState<AudioState>(); }

}  // namespace

AudioMixer& Audio::Mixer() {
    AudioState& state = State();
    return state.installed ? *state.installed : state.headless;
}

void Audio::SetMixer(AudioMixer* mixer) {
    AudioState& state = State();
    state.installed = mixer;
    // SetPause reaches only the mixer in use at that moment, so the one now taking over may hold
    // an outdated flag.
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
