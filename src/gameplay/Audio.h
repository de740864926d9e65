#pragma once
// The game's sounds: the records of the six clips, the player that plays
// them, and the hub that plays the right one for each game event and keeps
// the two switches, one for the effects and one for the music.

#include <memory>
#include <vector>

#include "foundation/SceneSingleton.h"

namespace Nuvra::Platform {
class AudioClip;
class AudioSource;
}  // namespace Nuvra::Platform

namespace Nuvra::Games::Rolvex {

struct SoundData {
    std::shared_ptr<const Nuvra::Platform::AudioClip> AudioClip;
    /// Factor applied to the player's volume for this sound.
    float VolumeScale = 1.0f;
};

/// The six sounds, set by the designers.
struct SoundSet {
    SoundData ButtonClick;
    SoundData GemObtained;
    SoundData GameOver;
    SoundData Error;
    SoundData Tap;
    SoundData LevelUp;
};

/// The scene's six sounds; the fields are those of SoundSet.
class Sounds : public Nuvra::DesignPatterns::SceneSingleton<Sounds>, public SoundSet {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    explicit Sounds(SoundSet set) : SoundSet(std::move(set)) {}

protected:
    /// Hands the six clips to the mixer to load before any is played.
    void Awake() override;
};

class SoundManager : public Nuvra::DesignPatterns::SceneSingleton<SoundManager> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    /// Plays once on the main source; sounds started while others play mix with
    /// them. While muted it is neither heard nor kept for later.
    void Play(const SoundData& sound);
    /// Starts a looped sound on a new source of its own; the volume scale is not applied.
    void PlayLooped(const SoundData& sound);
    /// Silences every sound it plays, and those it plays later, leaving the music alone.
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }

    Nuvra::Platform::AudioSource* MainAudioSource() const { return _mainAudioSource; }
    std::size_t LoopSourceCount() const { return _loopAudioSources.size(); }

protected:
    void Awake() override;

private:
    Nuvra::Platform::AudioSource* InstantiateAudioSouce();

    Nuvra::Platform::AudioSource* _mainAudioSource = nullptr;
    std::vector<Nuvra::Platform::AudioSource*> _loopAudioSources;
    bool _muted = false;
};

class AudioController : public Nuvra::DesignPatterns::SceneSingleton<AudioController> {
public:
    /// The main scene always builds it (see SceneSingleton.h).
    static constexpr bool AlwaysInScene = true;

    /// Flips the effects' switch and stores it in the save data (`AudioMuted`); the music plays on.
    void ToggleAudio();
    /// Flips the music's switch, a preference of its own (MusicController); the effects play on.
    void ToggleMusic();
    bool EffectsMuted() const;
    bool MusicMuted() const;
    void PlayButtonSound();
    void PlayGemSound();
    void PlayErrorSound();
    void PlayLevelUpSound();

protected:
    /// Sets the effects' switch as the save data left it.
    void Start() override;

private:
    void PlayTapSound();
    void PlayGameOverSound();
};

}  // namespace Nuvra::Games::Rolvex
