#pragma once
// The game's music: the menu loop on the menu, the run loop during a run with
// a layer over it that rises with the level, and a crossfade between them. It
// follows the run's events only. It has a switch of its own, apart from the
// effects', kept in the preferences (not the save record): off, the music
// stops at once and nothing of it plays; on again, the loop that fits the
// moment fades in from its start. The application's pause silences it the
// same way, and the loop fades in again on the way back.

#include "foundation/SceneSingleton.h"
#include "gameplay/Audio.h"
#include "gameplay/RunEventHandlers.h"

namespace Nuvra::Platform {
class AudioSource;
}  // namespace Nuvra::Platform

namespace Nuvra::Games::Rolvex {

/// The music, set by the designers.
struct MusicSet {
    SoundData Menu;
    SoundData Run;
    /// No clip: the run loop plays alone.
    SoundData RunIntense;
    /// The level at which the layer is at full volume; it rises to it level by level.
    int RunIntenseFullAtLevel = 3;
    /// Factor on every loop's VolumeScale, so the music stays under the effects.
    float Volume = 0.7f;
    float CrossfadeSeconds = 1.0f;
};

class MusicController : public Nuvra::DesignPatterns::SceneSingleton<MusicController>, private RunEventHandlers {
public:
    enum class Loop { None, Menu, Run };

    /// The preference that holds the switch: "true" while the music is off.
    static constexpr const char* MutedPreference = "MusicMuted";

    explicit MusicController(MusicSet music) : _music(std::move(music)) {}

    /// Switches the music off or on and stores the choice at once.
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }

    /// The loop playing or fading in.
    Loop Current() const { return _current; }
    /// The layer's share of its full volume, 0..1, as the level asks for it.
    float RunIntensity() const;

protected:
    /// Makes the sources, hands the clips to the mixer to load and reads the switch.
    void Awake() override;
    /// Listens to the run's events and starts the menu loop.
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Track {
        Nuvra::Platform::AudioSource* source = nullptr;
        const SoundData* sound = nullptr;
        float gain = 0.0f;  // 0..1 of the track's volume
    };

    void OnStartGame() override { _current = Loop::Run; }
    void OnEndGame() override { _current = Loop::Menu; }
    void OnContinueGame() override { _current = Loop::Run; }
    void OnResetGame() override { _current = Loop::Menu; }

    Track MakeTrack(const char* name, const SoundData& sound);
    /// Moves the gain toward `target` by at most `step`; true when it changed.
    static bool Approach(Track& track, float target, float step);
    void Apply(Track& track);
    void StopAll();

    MusicSet _music;
    Track _menu;
    Track _run;
    Track _layer;  // plays whenever the run loop plays, so the two stay in step
    Loop _current = Loop::None;
    bool _applicationPaused = false;
    bool _muted = false;
};

}  // namespace Nuvra::Games::Rolvex
