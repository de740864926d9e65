/*
 * Plays voices through SDL2_mixer functions looked up at run time, keeping one list of voices and
 * one cache of decoded clips by name. Open prepares library and device, then requests the clips
 * already known. ChunkFor decodes short clips on the spot and queues long ones for LoaderLoop, or
 * in the page for DecodeOnThisThread. Update collects what was decoded, lets waiting voices begin
 * through StartWaiting and Play, and forgets finished ones. The decoding queue, its results and
 * two flags are shared under loadMutex_; voices, cache and loading_ have no lock and stay off the
 * loading thread.
 */
#include "platform/backend/desktop/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/app/Log.h"
#if defined(__EMSCRIPTEN__)
#include "platform/backend/web/OggSlices.h"
#endif

namespace Nuvra::Platform::Desktop {
namespace {

// Play doubles the channels when all are busy: 16, 32, 64, then 128, where it stops.
constexpr int FirstChannels = 16;
constexpr int MostChannels = 128;

// The clamp also keeps negative values away from Mix_Volume, which takes them as a question and
// sets nothing. With a maximum of 128, 0.5 becomes 64.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

// The SDL2_mixer functions used, found in the library at run time; the header still gives their types.
struct MixLibrary {
    // The page's build fills these fields by position in LoadMixLibrary, so both orders must
    // change together.
    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV) LoadWAV = nullptr;
    decltype(&Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_PlayChannel) PlayChannel = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
};

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    // Only the first missing name is kept, so the caller must pass an empty error for the message
    // to name this library's gap.
    if (function == nullptr && error.empty()) error = std::string("no ") + name + " in it";
    return function != nullptr;
}

// Loaded once per process and kept: a device left open for the exit (CloseForExit) mixes
// on in the library's code until the very end.
const MixLibrary* LoadMixLibrary(const std::string& file, std::string& error) {
#if defined(__EMSCRIPTEN__)
    // The page links the library in: there is nothing to load at run time.
    (void)file;
    (void)error;
    static const MixLibrary linked{&Mix_OpenAudio, &Mix_CloseAudio,  &Mix_QuerySpec, &Mix_AllocateChannels,
                                   &Mix_LoadWAV,   &Mix_QuickLoad_RAW, &Mix_FreeChunk, &Mix_PlayChannel,
                                   &Mix_HaltChannel, &Mix_Playing,   &Mix_Volume,    &Mix_Pause,
                                   &Mix_Resume};
    return &linked;
#else
    // Map entries never move, so a pointer handed out stays valid when another library is added.
    // Failures are not stored, so a later Open tries the file again.
    static std::map<std::string, MixLibrary> loaded;
    const auto known = loaded.find(file);
    if (known != loaded.end()) return &known->second;
    void* library = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load it";
        return nullptr;
    }
    MixLibrary mix;
    bool ok = Resolve(library, "Mix_OpenAudio", mix.OpenAudio, error);
    // The call stands before `&& ok` so that every function is looked up even after one is
    // missing.
    ok = Resolve(library, "Mix_CloseAudio", mix.CloseAudio, error) && ok;
    ok = Resolve(library, "Mix_QuerySpec", mix.QuerySpec, error) && ok;
    ok = Resolve(library, "Mix_AllocateChannels", mix.AllocateChannels, error) && ok;
    ok = Resolve(library, "Mix_LoadWAV", mix.LoadWAV, error) && ok;
    ok = Resolve(library, "Mix_QuickLoad_RAW", mix.QuickLoad_RAW, error) && ok;
    ok = Resolve(library, "Mix_FreeChunk", mix.FreeChunk, error) && ok;
    ok = Resolve(library, "Mix_PlayChannel", mix.PlayChannel, error) && ok;
    ok = Resolve(library, "Mix_HaltChannel", mix.HaltChannel, error) && ok;
    ok = Resolve(library, "Mix_Playing", mix.Playing, error) && ok;
    ok = Resolve(library, "Mix_Volume", mix.Volume, error) && ok;
    ok = Resolve(library, "Mix_Pause", mix.Pause, error) && ok;
    ok = Resolve(library, "Mix_Resume", mix.Resume, error) && ok;
    if (!ok) {
        // Nothing of it has run, so it can go again.
        dlclose(library);
        return nullptr;
    }
    return &loaded.emplace(file, mix).first->second;
#endif
}

}  // namespace

SdlMixer::~SdlMixer() { Close(); }

bool SdlMixer::Open(const std::filesystem::path& assetsFolder) {
    assets_ = assetsFolder;
    // On an open mixer only the folder changes: clips already in the cache keep the sound they
    // were loaded with.
    if (open_) return true;
    // Long clips' voices wait for the first Open; when it fails they would wait for ever.
    const bool first = !tried_;
    tried_ = true;
    auto dropWaiting = [this, first] {
        if (first) voices_.clear();
    };
    if (mix_ == nullptr) {
        std::string error;
        mix_ = LoadMixLibrary(library_, error);
        if (mix_ == nullptr) {
            Log::Warning("no sound library (" + library_ + ": " + error + "); the game runs silent");
            dropWaiting();
            return false;
        }
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
        dropWaiting();
        return false;
    }
    if (mix_->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("no sound device (") + SDL_GetError() + "); the game runs silent");
        // Gives back the subsystem started above, since Close does nothing while open_ is false.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        dropWaiting();
        return false;
    }
    // Room for the most voices there can be, so starting one never allocates mid-run.
    voices_.reserve(MostChannels);
    channelOwners_.reserve(MostChannels);
    // Voice ids start at 1, so an owner of 0 marks a channel no voice holds. The list takes its
    // length from what the mixer really allocated.
    channelOwners_.assign(static_cast<std::size_t>(mix_->AllocateChannels(FirstChannels)), 0);
    open_ = true;
    if (paused_) mix_->Pause(-1);
    {
        // An earlier Close left the flag set; it must be cleared before the thread starts, or
        // LoaderLoop would end at once.
        const std::lock_guard<std::mutex> lock(loadMutex_);
        stopLoader_ = false;
    }
#if !defined(__EMSCRIPTEN__)
    loader_ = std::thread([this] { LoaderLoop(); });
#endif
    // The results are not needed here: short clips land in the cache and long ones in the queue. A
    // clip named twice is requested once, because ChunkFor checks the cache and loading_ first.
    for (const AudioClipPtr& clip : prepared_) ChunkFor(*clip);
    for (const Voice& voice : voices_) ChunkFor(*voice.clip);
    StartWaiting();
    return true;
}

// Holds the lock except while decoding, so the main thread can queue and collect clips in the
// meantime. Files are taken in the order they were asked for.
void SdlMixer::LoaderLoop() {
    std::unique_lock<std::mutex> lock(loadMutex_);
    for (;;) {
        loadWake_.wait(lock, [this] { return stopLoader_ || !toLoad_.empty(); });
        // A stop wins over a filled queue; StopLoader discards what is left in it.
        if (stopLoader_) break;
        Load load = std::move(toLoad_.front());
        toLoad_.erase(toLoad_.begin());
        // Set under the same lock that emptied the queue, so WaitForLoads cannot see an empty
        // queue and miss the clip in hand.
        loaderBusy_ = true;
        lock.unlock();
        // The decoders were set up by the device's opening; decoding one file touches
        // nothing that the main thread's calls change.
        load.chunk = mix_->LoadWAV(load.file.c_str());
        // The text has to be copied on this thread, because the main thread's SDL_GetError would
        // not return it.
        if (load.chunk == nullptr) load.error = SDL_GetError();
        lock.lock();
        loaded_.push_back(std::move(load));
        loaderBusy_ = false;
        if (toLoad_.empty()) loadIdle_.notify_all();
    }
    lock.unlock();
    // SDL keeps its error text per thread; a thread it did not start must free it itself.
    SDL_TLSCleanup();
}

void SdlMixer::WaitForLoads() {
    std::unique_lock<std::mutex> lock(loadMutex_);
    // A stop ends the wait as well, since queued clips would then never be decoded.
    loadIdle_.wait(lock, [this] { return stopLoader_ || (toLoad_.empty() && !loaderBusy_); });
}

// The clip being decoded is finished; the ones still queued are not started.
void SdlMixer::StopLoader() {
    if (loader_.joinable()) {
        {
            // Setting the flag under the lock keeps the loader from missing the wake-up between
            // testing its condition and falling asleep.
            const std::lock_guard<std::mutex> lock(loadMutex_);
            stopLoader_ = true;
        }
        loadWake_.notify_all();
        loadIdle_.notify_all();
        loader_.join();
    }
#if defined(__EMSCRIPTEN__)
    slices_.reset();
#endif
    // These chunks were decoded but never reached chunks_, so ReleaseVoicesAndClips would not free
    // them. The thread has been joined by now, so no lock is needed.
    for (Load& load : loaded_) {
        if (load.chunk != nullptr) mix_->FreeChunk(load.chunk);
    }
    loaded_.clear();
    toLoad_.clear();
    // Without this, ChunkFor would take the dropped clips for still loading after the next Open
    // and never queue them again.
    loading_.clear();
}

bool SdlMixer::IsLoading(const std::string& name) const {
    return std::find(loading_.begin(), loading_.end(), name) != loading_.end();
}

void SdlMixer::CollectLoads() {
    if (loading_.empty()) return;
    {
        const std::lock_guard<std::mutex> lock(loadMutex_);
        if (loaded_.empty()) return;
        for (Load& load : loaded_) {
            if (load.chunk == nullptr) {
                Log::Warning("sound " + load.file + ": " + load.error + "; it stays silent");
            }
            // A null chunk is stored too: it marks the clip as failed, and StartWaiting then drops
            // its voices.
            chunks_.emplace(load.name, load.chunk);
            // The name is there exactly once, because ChunkFor adds it only when IsLoading says
            // no; erasing a name not found would be undefined.
            loading_.erase(std::find(loading_.begin(), loading_.end(), load.name));
        }
        loaded_.clear();
    }
    StartWaiting();
}

// Voices without a chunk are held until loading_ is empty. When two new layers A and B load and A
// arrives first, both stay because B is still listed; once B is collected, one pass starts them
// both.
void SdlMixer::StartWaiting() {
    if (!open_ || paused_) return;
    for (std::size_t i = 0; i < voices_.size();) {
        Voice& voice = voices_[i];
        if (voice.channel >= 0 || (voice.chunk == nullptr && !loading_.empty())) {
            ++i;
            continue;
        }
        if (voice.chunk == nullptr) {
            const auto known = chunks_.find(voice.clip->Name());
            if (known != chunks_.end()) voice.chunk = known->second;
        }
        // A voice whose clip failed to load, or that finds no channel, is dropped.
        if (voice.chunk == nullptr || !Play(voice)) {
            // An ordered erase, unlike the swap with the last entry used elsewhere, so the
            // remaining voices are tried in their stored order.
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void SdlMixer::Prepare(const AudioClipPtr& clip) {
    if (clip == nullptr) return;
    // Kept even after loading, because Close empties the cache and the next Open fills it again
    // from this list.
    prepared_.push_back(clip);
    if (open_) ChunkFor(*clip);
}

void SdlMixer::Close() {
    if (!open_) return;
    // The loader goes first, as it may be inside the library's decoder; then voices and clips,
    // which need the device; the device last. prepared_ and mix_ survive, so Open can be called
    // again.
    StopLoader();
    ReleaseVoicesAndClips();
    mix_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlMixer::CloseForExit() {
    if (!open_) return;
    StopLoader();
    ReleaseVoicesAndClips();
    // Makes the destructor's Close return at once, so the device is left alone there too.
    open_ = false;
}

// Halting takes the device's lock, so once it returns the mixing thread touches no clip.
void SdlMixer::ReleaseVoicesAndClips() {
    mix_->HaltChannel(-1);
    voices_.clear();
    std::fill(channelOwners_.begin(), channelOwners_.end(), 0);
    // Chunks go before the raw buffers they point into. FreeChunk leaves such borrowed memory
    // alone, so each buffer is freed once, by SDL_free.
    for (auto& [name, chunk] : chunks_) {
        if (chunk != nullptr) mix_->FreeChunk(chunk);
    }
    chunks_.clear();
    for (std::uint8_t* buffer : rawBuffers_) SDL_free(buffer);
    rawBuffers_.clear();
}

// The name is the whole key, so clips with equal names share one chunk. Null means failed or still
// loading; StartVoice tells them apart with IsLoading.
Mix_Chunk* SdlMixer::ChunkFor(const AudioClip& clip) {
    const auto known = chunks_.find(clip.Name());
    if (known != chunks_.end()) return known->second;
    if (IsLong(clip)) {
        if (!IsLoading(clip.Name())) {
            loading_.push_back(clip.Name());
            {
                // Only the queue needs the lock; the loader never touches loading_.
                const std::lock_guard<std::mutex> lock(loadMutex_);
                toLoad_.push_back(Load{clip.Name(), (assets_ / clip.Name()).string(), nullptr, {}});
            }
            loadWake_.notify_one();
        }
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    if (clip.HasSamples()) {
        chunk = ChunkFromSamples(clip);
    } else {
        const std::filesystem::path file = assets_ / clip.Name();
        // Blocks the caller until the file is decoded, which is why only clips under
        // LongClipSeconds come here.
        chunk = mix_->LoadWAV(file.string().c_str());
        if (chunk == nullptr) Log::Warning("sound " + file.string() + ": " + SDL_GetError() + "; it stays silent");
    }
    // Failures are remembered too, so a missing file is reported once.
    chunks_.emplace(clip.Name(), chunk);
    return chunk;
}

Mix_Chunk* SdlMixer::ChunkFromSamples(const AudioClip& clip) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // QuickLoad_RAW takes bytes as they are, so the samples must first be brought to the device's
    // own rate, format and channel count.
    mix_->QuerySpec(&frequency, &format, &channels);
    SDL_AudioCVT convert;
    if (SDL_BuildAudioCVT(&convert, AUDIO_F32SYS, static_cast<Uint8>(clip.Channels()), clip.Frequency(), format,
                          static_cast<Uint8>(channels), frequency) < 0) {
        Log::Warning("sound " + clip.Name() + ": " + SDL_GetError() + "; it stays silent");
        return nullptr;
    }
    const std::vector<float>& samples = clip.Samples();
    convert.len = static_cast<int>(samples.size() * sizeof(float));
    // SDL converts in place and may need more room on the way than at the start: 100 mono floats
    // are 400 bytes, and with a len_mult of 2 the buffer gets 800.
    const auto bytes = static_cast<std::size_t>(convert.len) * static_cast<std::size_t>(convert.len_mult);
    auto* buffer = static_cast<std::uint8_t*>(SDL_malloc(bytes));
    if (buffer == nullptr) return nullptr;
    std::memcpy(buffer, samples.data(), static_cast<std::size_t>(convert.len));
    convert.buf = buffer;
    Mix_Chunk* chunk = nullptr;
    // len_cvt is the length after conversion, often less than what was allocated.
    if (SDL_ConvertAudio(&convert) == 0) chunk = mix_->QuickLoad_RAW(buffer, static_cast<Uint32>(convert.len_cvt));
    if (chunk == nullptr) {
        Log::Warning("sound " + clip.Name() + ": cannot convert its samples; it stays silent");
        SDL_free(buffer);
        return nullptr;
    }
    // The chunk borrows the buffer; it is freed after the chunk in Close.
    rawBuffers_.push_back(buffer);
    return chunk;
}

// A finished voice keeps its channel number until Update removes it, and the channel may be reused
// before that. If voice 5 ended on channel 3 and voice 9 began there, the owner is 9, so stopping
// 5 leaves 9 sounding.
bool SdlMixer::Owns(const Voice& voice) const {
    return voice.channel >= 0 && static_cast<std::size_t>(voice.channel) < channelOwners_.size() &&
           channelOwners_[static_cast<std::size_t>(voice.channel)] == voice.id;
}

void SdlMixer::Halt(const Voice& voice) {
    if (!Owns(voice)) return;
    mix_->HaltChannel(voice.channel);
    channelOwners_[static_cast<std::size_t>(voice.channel)] = 0;
}

// The pointer holds only until voices_ next changes.
const SdlMixer::Voice* SdlMixer::Find(VoiceId voice) const {
    for (const Voice& entry : voices_) {
        if (entry.id == voice) return &entry;
    }
    return nullptr;
}

bool SdlMixer::Play(Voice& voice) {
    // Only this thread starts channels, so a channel found idle stays idle until used here.
    int channel = -1;
    // The first pass searches the channels there are; if all are busy they are doubled and the
    // second pass finds a new one. With 16 busy, 32 are allocated and channel 16 is taken. Paused
    // channels count as busy.
    for (int attempt = 0; attempt < 2 && channel < 0; ++attempt) {
        const int count = static_cast<int>(channelOwners_.size());
        for (int c = 0; c < count; ++c) {
            if (mix_->Playing(c) == 0) {
                channel = c;
                break;
            }
        }
        if (channel < 0 && count < MostChannels) {
            channelOwners_.resize(static_cast<std::size_t>(mix_->AllocateChannels(std::min(count * 2, MostChannels))), 0);
        }
    }
    if (channel < 0) {
        if (!warnedFull_) Log::Warning("every sound channel is busy; new sounds are dropped");
        warnedFull_ = true;
        return false;
    }
    // The volume goes first so the voice never starts loud.
    mix_->Volume(channel, MixVolume(voice.volume));
    // The loop count is the number of repeats: -1 repeats for ever, 0 plays once. On failure the
    // voice keeps channel -1 and no owner is recorded.
    if (mix_->PlayChannel(channel, voice.chunk, voice.loop ? -1 : 0) < 0) return false;
    voice.channel = channel;
    channelOwners_[static_cast<std::size_t>(channel)] = voice.id;
    return true;
}

VoiceId SdlMixer::StartVoice(AudioSourceId source, const AudioClipPtr& clip, float volume, bool loop) {
    // An id is used up even when nothing will sound; it then matches no voice, and later calls
    // with it do nothing.
    const VoiceId id = nextVoice_++;
    if (!clip) return id;
    if (!open_) {
        if (!tried_ && IsLong(*clip)) voices_.push_back(Voice{id, source, nullptr, -1, volume, loop, clip});
        return id;
    }
    Mix_Chunk* chunk = ChunkFor(*clip);
    if (chunk == nullptr && !IsLoading(clip->Name())) return id;
    Update();
    Voice voice{id, source, chunk, -1, volume, loop, clip};
    // While one long clip loads, the others wait with it, to begin in step.
    const bool wait = paused_ || chunk == nullptr || (IsLong(*clip) && !loading_.empty());
    if (!wait && !Play(voice)) return id;
    voices_.push_back(std::move(voice));
    return id;
}

void SdlMixer::StopVoice(VoiceId voice) {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].id != voice) continue;
        // Does nothing for a voice still waiting; removing its entry is what keeps it from
        // starting later.
        Halt(voices_[i]);
        voices_[i] = voices_.back();
        voices_.pop_back();
        return;
    }
}

void SdlMixer::StopSource(AudioSourceId source) {
    for (std::size_t i = 0; i < voices_.size();) {
        if (voices_[i].source != source) {
            ++i;
            continue;
        }
        Halt(voices_[i]);
        // The index stays, because the last entry has moved into this place and must be tested
        // too. With sources 1, 2, 1, stopping 1 brings the third voice to the front, where the
        // next round removes it.
        voices_[i] = voices_.back();
        voices_.pop_back();
    }
}

void SdlMixer::SetVoiceVolume(VoiceId voice, float volume) {
    for (Voice& entry : voices_) {
        if (entry.id != voice) continue;
        // Stored for waiting voices as well, since Play sets the channel's volume from it.
        entry.volume = volume;
        if (Owns(entry)) mix_->Volume(entry.channel, MixVolume(volume));
        return;
    }
}

void SdlMixer::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Set before StartWaiting below, which returns at once while paused_ is true. With no device
    // open the flag alone is kept, and Open reads it.
    paused_ = paused;
    if (!open_) return;
    if (paused) {
        mix_->Pause(-1);
        return;
    }
    mix_->Resume(-1);
    // Voices started during the pause begin now.
    StartWaiting();
}

// Without threads (the page) the long clips are decoded here, a few milliseconds a frame, so
// no frame waits for a whole piece of music.
#if defined(__EMSCRIPTEN__)
void SdlMixer::DecodeOnThisThread() {
    // A null slices_ means no clip is half decoded, so the next one is taken from the queue.
    if (slices_ == nullptr) {
        {
            const std::lock_guard<std::mutex> lock(loadMutex_);
            if (toLoad_.empty()) return;
            slicing_ = std::move(toLoad_.front());
            toLoad_.erase(toLoad_.begin());
        }
        // Only Vorbis takes long to decode; anything else loads at once.
        const std::string_view file = slicing_.file;
        // The size test comes first because size() - 4 would wrap round for a shorter name.
        if (file.size() < 4 || file.substr(file.size() - 4) != ".ogg") {
            slicing_.chunk = mix_->LoadWAV(slicing_.file.c_str());
            if (slicing_.chunk == nullptr) slicing_.error = SDL_GetError();
            const std::lock_guard<std::mutex> lock(loadMutex_);
            loaded_.push_back(std::move(slicing_));
            // Moving a Load copies its raw chunk pointer, so it is cleared here now that loaded_
            // holds the chunk.
            slicing_ = Load{};
            return;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        mix_->QuerySpec(&frequency, &format, &channels);
        // Slices are decoded straight to the device's format, as QuickLoad_RAW below does not
        // convert.
        slices_ = std::make_unique<OggSlices>(slicing_.file, frequency, format, channels);
    }
    // While this is false slices_ stays, and the next Update goes on with the same clip.
    if (!slices_->Decode(SliceSeconds)) return;
    if (!slices_->Error().empty()) {
        slicing_.error = slices_->Error();
    } else {
        std::size_t size = 0;
        std::uint8_t* buffer = slices_->TakeSamples(size);
        slicing_.chunk = mix_->QuickLoad_RAW(buffer, static_cast<Uint32>(size));
        if (slicing_.chunk == nullptr) {
            slicing_.error = "cannot keep its samples";
            SDL_free(buffer);
        } else {
            // The chunk borrows the buffer; it is freed after the chunk.
            rawBuffers_.push_back(buffer);
        }
    }
    slices_.reset();
    const std::lock_guard<std::mutex> lock(loadMutex_);
    loaded_.push_back(std::move(slicing_));
    slicing_ = Load{};
}
#endif

void SdlMixer::Update() {
    if (!open_) return;
#if defined(__EMSCRIPTEN__)
    DecodeOnThisThread();
#endif
    CollectLoads();
    for (std::size_t i = 0; i < voices_.size();) {
        const Voice& voice = voices_[i];
        // Waiting voices stay; a voice whose channel went idle, or went to a newer voice, is over.
        const bool over = voice.channel >= 0 && (!Owns(voice) || mix_->Playing(voice.channel) == 0);
        if (!over) {
            ++i;
            continue;
        }
        // A channel taken over by a newer voice keeps its owner; clearing it would make that voice
        // look finished too.
        if (Owns(voice)) channelOwners_[static_cast<std::size_t>(voice.channel)] = 0;
        voices_[i] = voices_.back();
        voices_.pop_back();
    }
}

bool SdlMixer::OnChannel(VoiceId voice) const {
    const Voice* entry = Find(voice);
    return entry != nullptr && Owns(*entry) && mix_->Playing(entry->channel) != 0;
}

float SdlMixer::ChannelVolume(VoiceId voice) const {
    const Voice* entry = Find(voice);
    if (entry == nullptr || !Owns(*entry)) return -1.0f;
    // A volume of -1 asks without changing anything. The answer is in whole steps: 0.3 was set as
    // 38 of 128 and reads back as about 0.297.
    return static_cast<float>(mix_->Volume(entry->channel, -1)) / MIX_MAX_VOLUME;
}

}  // namespace Nuvra::Platform::Desktop
