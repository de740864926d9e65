/*
 * Turns game events and button calls into one-shot sounds and passes mute changes on. A request
 * goes through PlaySound, which picks a record from the Sounds singleton and hands it to
 * SoundManager, whose main source plays it. AudioController first copies the stored mute state to
 * the player, then subscribes to the run, lane and gem events. Toggling the effects writes both
 * the player and the save data, while the music's switch is left to MusicController.
 */
#include "gameplay/Audio.h"

#include "gameplay/GameManager.h"
#include "gameplay/MusicController.h"
#include "gameplay/PlayerController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "progress/SaveDataManager.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::AudioSource;
using Nuvra::Platform::GameObject;

namespace {
// Every sound call reaches both singletons at the moment of the call.
void PlaySound(SoundData SoundSet::*which) {
    // The argument names a field, so callers need no Sounds object: &Sounds::Tap selects the Tap
    // record here. With either singleton absent the request is dropped.
    SoundManager* player = SoundManager::Instance();
    Sounds* sounds = Sounds::Instance();
    if (player != nullptr && sounds != nullptr) player->Play(sounds->*which);
}
}  // namespace

void Sounds::Awake() {
    SceneSingleton::Awake();
    for (const SoundData* sound : {&ButtonClick, &GemObtained, &GameOver, &Error, &Tap, &LevelUp}) {
        Nuvra::Platform::Audio::Mixer().Prepare(sound->AudioClip);
    }
}

void SoundManager::Awake() {
    SceneSingleton::Awake();
    _mainAudioSource = InstantiateAudioSouce();
    _loopAudioSources.clear();
}

// Each source gets an object of its own, kept across scene loads.
AudioSource* SoundManager::InstantiateAudioSouce() {
    GameObject* object = GameObject::Create("AudioSource");
    GameObject::DontDestroyOnLoad(object);
    return object->AddComponent<AudioSource>();
}

void SoundManager::Play(const SoundData& sound) {
    if (_mainAudioSource != nullptr && sound.AudioClip) _mainAudioSource->PlayOneShot(sound.AudioClip, sound.VolumeScale);
}

void SoundManager::PlayLooped(const SoundData& sound) {
    AudioSource* source = InstantiateAudioSouce();
    // Muting before Play keeps a loop started while muted silent from its first moment; the list
    // lets later SetMuted calls reach it.
    source->SetMute(_muted);
    source->SetLoop(true);
    source->SetClip(sound.AudioClip);
    source->Play();
    _loopAudioSources.push_back(source);
}

void SoundManager::SetMuted(bool muted) {
    // Remembered because loops started later copy it.
    _muted = muted;
    if (_mainAudioSource != nullptr) _mainAudioSource->SetMute(muted);
    for (AudioSource* source : _loopAudioSources) source->SetMute(muted);
}

void AudioController::Start() {
    const SaveDataManager* save = SaveDataManager::Instance();
    if (SoundManager* player = SoundManager::Instance(); player != nullptr && save != nullptr) {
        player->SetMuted(save->AudioMuted());
    }
    Listen<&AudioController::PlayGameOverSound>(GameManager::OnEndGame);
    Listen<&AudioController::PlayTapSound>(GameManager::OnStartGame);
    if (GameManager* manager = GameManager::Instance()) {
        // The lane event belongs to the hero object, so only the hero the manager has at this
        // moment is heard.
        if (PlayerController* hero = manager->PlayerController()) {
            Listen<&AudioController::PlayTapSound>(hero->OnChangeLane);
        }
    }
    Listen<&AudioController::PlayGemSound>(SaveDataManager::OnGemsChange);
}

void AudioController::ToggleAudio() {
    // Worked out once, before either copy changes, so both get the same value: saved false gives
    // true for the player and the save.
    const bool muted = !EffectsMuted();
    if (SoundManager* player = SoundManager::Instance()) player->SetMuted(muted);
    if (SaveDataManager* save = SaveDataManager::Instance()) save->SetAudioMuted(muted);
}

void AudioController::ToggleMusic() {
    if (MusicController* music = MusicController::Instance()) music->SetMuted(!music->Muted());
}

bool AudioController::EffectsMuted() const {
    // The save data holds the switch; the player only follows it.
    if (const SaveDataManager* save = SaveDataManager::Instance()) return save->AudioMuted();
    // Without save data the player's flag answers, or false when there is no player either.
    const SoundManager* player = SoundManager::Instance();
    return player != nullptr && player->Muted();
}

bool AudioController::MusicMuted() const {
    const MusicController* music = MusicController::Instance();
    return music != nullptr && music->Muted();
}

void AudioController::PlayButtonSound() { PlaySound(&Sounds::ButtonClick); }
void AudioController::PlayGemSound() { PlaySound(&Sounds::GemObtained); }
void AudioController::PlayErrorSound() { PlaySound(&Sounds::Error); }
void AudioController::PlayLevelUpSound() { PlaySound(&Sounds::LevelUp); }
void AudioController::PlayTapSound() { PlaySound(&Sounds::Tap); }
void AudioController::PlayGameOverSound() { PlaySound(&Sounds::GameOver); }

}  // namespace Nuvra::Games::Rolvex
