#pragma once
// Plays the game's voices with SDL2_mixer: each voice gets a channel of its
// own, clips are loaded once by name (a path under the assets folder) and
// kept. The library is loaded at run time by Open, not linked: its dependencies
// (synthesisers, sound servers, decoders) cost milliseconds of start-up that
// the first frame does not need. Without the library or a sound device every
// call still answers, and nothing sounds.
//
// Long clips (music) take tens of milliseconds to decode, so a loading thread
// of the mixer's own decodes them (in the page, which has no threads, the frames
// do, a few milliseconds each). Their voices wait for it, and for the
// device when asked for before Open, and then begin together, so layers of
// one piece started in one frame stay in step. Short clips load at once and a
// voice of one asked for before Open is dropped: an effect heard late is wrong.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio/AudioMixer.h"
#if defined(__EMSCRIPTEN__)
#include "platform/backend/web/OggSlices.h"
#endif

struct Mix_Chunk;

namespace Nuvra::Platform::Desktop {

struct MixLibrary;

class SdlMixer final : public AudioMixer {
public:
    /// The shared library Open loads by default.
    static constexpr const char* DefaultLibrary = "libSDL2_mixer-2.0.so.0";
    /// Clips from files at least this long (seconds) are decoded on the loading thread.
    static constexpr float LongClipSeconds = 2.0f;

    /// `library` is a file name as dlopen takes it.
    explicit SdlMixer(std::string library = DefaultLibrary) : library_(std::move(library)) {}
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    /// Loads the library and opens the default sound device; false (with one warning)
    /// leaves the mixer silent. Until it has succeeded, voices asked for are dropped.
    bool Open(const std::filesystem::path& assetsFolder);
    /// Stops every voice, frees the clips and closes the device; idempotent. A clip being
    /// decoded is finished first.
    void Close();
    /// Right before the process ends: stops every voice and frees the clips at once, but
    /// leaves the device, mixing silence, to the exit. Closing it would wait for SDL to
    /// drain two buffers (about 60 ms). The mixer is silent afterwards.
    void CloseForExit();
    /// A long clip is being decoded or waits for it.
    bool Loading() const { return !loading_.empty(); }
    /// Blocks until the loading thread has decoded every long clip asked for; the next
    /// Update takes them in (tests).
    void WaitForLoads();
    bool Silent() const { return !open_; }

    VoiceId StartVoice(AudioSourceId source, const AudioClipPtr& clip, float volume, bool loop) override;
    /// Loads the clip now when the device is open, else as soon as it opens.
    void Prepare(const AudioClipPtr& clip) override;
    void StopVoice(VoiceId voice) override;
    void StopSource(AudioSourceId source) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetPaused(bool paused) override;

    /// Takes in decoded long clips, starting the voices that waited for them, and forgets
    /// voices that have finished by themselves; once a frame.
    void Update();
    /// Voices sounding, held by the pause, or waiting for it to end.
    std::size_t VoiceCount() const { return voices_.size(); }
    /// The voice is on a channel now (playing or held), as opposed to waiting or gone.
    bool OnChannel(VoiceId voice) const;
    /// The channel volume of a voice on a channel, 0..1; -1 otherwise.
    float ChannelVolume(VoiceId voice) const;

private:
    struct Voice {
        VoiceId id = 0;
        AudioSourceId source = 0;
        Mix_Chunk* chunk = nullptr;
        int channel = -1;  // -1 while waiting for the pause to end
        float volume = 1.0f;
        bool loop = false;
        AudioClipPtr clip;  // a long clip's voice may wait for its chunk
    };

    // A long clip on its way through the loading thread.
    struct Load {
        std::string name;
        std::string file;
        Mix_Chunk* chunk = nullptr;
        std::string error;
    };

    static bool IsLong(const AudioClip& clip) { return !clip.HasSamples() && clip.Length() >= LongClipSeconds; }
    /// The clip's chunk, loaded now when short; null when it failed, or while a long one loads.
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    bool IsLoading(const std::string& name) const;
    void LoaderLoop();
    void StopLoader();
    void CollectLoads();
    /// Starts waiting voices that can begin: not while paused, long ones once nothing loads.
    void StartWaiting();
    Mix_Chunk* ChunkFromSamples(const AudioClip& clip);
    bool Play(Voice& voice);
    void ReleaseVoicesAndClips();
    bool Owns(const Voice& voice) const;
    void Halt(const Voice& voice);
    const Voice* Find(VoiceId voice) const;

    std::string library_;
    const MixLibrary* mix_ = nullptr;  // set by the first Open that loads the library; never unloaded
    std::filesystem::path assets_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: the clip failed to load
    std::vector<AudioClipPtr> prepared_;                  // loaded again whenever the device opens
    std::vector<Voice> voices_;
    std::vector<std::uint8_t*> rawBuffers_;  // samples of clips made in memory, borrowed by their chunks
    std::vector<VoiceId> channelOwners_;
    VoiceId nextVoice_ = 1;
    bool open_ = false;
    bool tried_ = false;  // Open was called; voices of long clips wait only before that
    bool paused_ = false;
    bool warnedFull_ = false;

    std::vector<std::string> loading_;  // long clips asked of the loading thread, not yet taken in
#if defined(__EMSCRIPTEN__)
    // The page has no loading thread: the clip being decoded a slice a frame.
    static constexpr double SliceSeconds = 0.004;
    void DecodeOnThisThread();
    std::unique_ptr<OggSlices> slices_;
    Load slicing_;
#endif
    std::thread loader_;
    std::mutex loadMutex_;
    std::condition_variable loadWake_;  // work for the loader, or its stop
    std::condition_variable loadIdle_;  // the loader has nothing left
    std::vector<Load> toLoad_;          // guarded by loadMutex_
    std::vector<Load> loaded_;          // guarded by loadMutex_
    bool loaderBusy_ = false;           // guarded by loadMutex_
    bool stopLoader_ = false;           // guarded by loadMutex_
};

}  // namespace Nuvra::Platform::Desktop
