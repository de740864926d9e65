#pragma once
// The audio state of the current engine: the mixer sources talk to and the
// global pause flag. A new engine starts with a fresh recording mixer, unpaused.

#include "platform/audio/AudioMixer.h"
#include "platform/audio/HeadlessMixer.h"

namespace Nuvra::Platform {

class Audio {
public:
    /// The installed mixer, else the recording one.
    static AudioMixer& Mixer();
    /// Installs a backend's mixer (not owned) for the current engine; null goes back to recording.
    static void SetMixer(AudioMixer* mixer);
    /// The recording mixer of the current engine.
    static HeadlessMixer& Headless();
    /// A fresh source id; ids are not reused within an engine's run.
    static AudioSourceId NewSourceId();
};

class AudioListener {
public:
    /// The global pause flag: paused voices hold, a clip started with Play while
    /// paused waits for the resume, and one-shots asked for while paused are dropped.
    static bool Pause();
    static void SetPause(bool paused);
};

}  // namespace Nuvra::Platform
