/*
 * Turns game events into one-shot sounds and keeps the mute flag in step with the save data.
 * AudioController's handlers go through PlaySound, which hands a record from Sounds to
 * SoundManager, whose Awake must have made the main source before anything is heard. Muting acts
 * on the listener's global pause flag, so no handler checks it.
 */
#include "gameplay/Audio.h"

#include "gameplay/GameManager.h"
#include "gameplay/PlayerController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "progress/SaveDataManager.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::AudioListener;
using Nuvra::Platform::AudioSource;
using Nuvra::Platform::GameObject;

namespace {
// Every sound call reaches both singletons at the moment of the call.
void PlaySound(SoundData SoundSet::*which) {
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

AudioSource* SoundManager::InstantiateAudioSouce() {
    GameObject* object = GameObject::Create("AudioSource");
    // Lets the source outlast the scene that was loaded when it was made.
    GameObject::DontDestroyOnLoad(object);
    return object->AddComponent<AudioSource>();
}

void SoundManager::Play(const SoundData& sound) {
    // A record without a clip is skipped, and so is a call made before Awake has created the
    // source.
    if (_mainAudioSource != nullptr && sound.AudioClip) _mainAudioSource->PlayOneShot(sound.AudioClip, sound.VolumeScale);
}

// Loop flag and clip belong to the source, so a source per call lets several loops run side by
// side.
void SoundManager::PlayLooped(const SoundData& sound) {
    AudioSource* source = InstantiateAudioSouce();
    source->SetLoop(true);
    source->SetClip(sound.AudioClip);
    source->Play();
    _loopAudioSources.push_back(source);
}

void AudioController::Start() {
    // The stored choice is applied before any event is heard; without a save manager the listener
    // keeps its present flag.
    if (const SaveDataManager* save = SaveDataManager::Instance()) AudioListener::SetPause(save->AudioMuted());
    Listen<&AudioController::PlayGameOverSound>(GameManager::OnEndGame);
    Listen<&AudioController::PlayTapSound>(GameManager::OnStartGame);
    if (GameManager* manager = GameManager::Instance()) {
        if (PlayerController* hero = manager->PlayerController()) {
            // This event belongs to one hero object, unlike the static game events, so it can only
            // be joined if the hero exists by now.
            Listen<&AudioController::PlayTapSound>(hero->OnChangeLane);
        }
    }
    Listen<&AudioController::PlayGemSound>(SaveDataManager::OnGemsChange);
}

void AudioController::ToggleAudio() {
    // The new state comes from the listener, not the save data, so the switch still works when
    // there is no save manager to store it.
    const bool muted = !AudioListener::Pause();
    AudioListener::SetPause(muted);
    if (SaveDataManager* save = SaveDataManager::Instance()) save->SetAudioMuted(muted);
}

void AudioController::PlayButtonSound() { PlaySound(&Sounds::ButtonClick); }
void AudioController::PlayGemSound() { PlaySound(&Sounds::GemObtained); }
void AudioController::PlayErrorSound() { PlaySound(&Sounds::Error); }
void AudioController::PlayLevelUpSound() { PlaySound(&Sounds::LevelUp); }
void AudioController::PlayTapSound() { PlaySound(&Sounds::Tap); }
void AudioController::PlayGameOverSound() { PlaySound(&Sounds::GameOver); }

}  // namespace Nuvra::Games::Rolvex
