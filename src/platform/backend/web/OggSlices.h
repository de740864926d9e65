#pragma once
// An Ogg Vorbis file decoded a slice at a time, into the sound device's own format, for a
// page with no thread to decode on: each call works until its time is up, so a long clip
// spreads over frames instead of stalling one.
//
//   OggSlices clip(file, deviceFrequency, deviceFormat, deviceChannels);
//   each frame: if (clip.Decode(0.004)) { samples = clip.TakeSamples(size); }

#include <cstdint>
#include <string>
#include <vector>

struct stb_vorbis;
struct _SDL_AudioStream;  // SDL's own name of its SDL_AudioStream, so no SDL header comes with this one

namespace Nuvra::Platform::Desktop {

class OggSlices {
public:
    OggSlices(const std::string& file, int frequency, std::uint16_t format, int channels);
    ~OggSlices();
    OggSlices(const OggSlices&) = delete;
    OggSlices& operator=(const OggSlices&) = delete;

    /// Decodes for about `seconds`; true once the whole file is decoded (or failed).
    bool Decode(double seconds);
    /// Why it failed; empty while all is well.
    const std::string& Error() const { return error_; }
    /// The samples in the device's format, once Decode has answered true without an error:
    /// a buffer of SDL_malloc that the caller now owns (SDL_free), and its size in bytes.
    std::uint8_t* TakeSamples(std::size_t& size);

private:
    void Fail(std::string reason);

    std::vector<std::uint8_t> file_;
    stb_vorbis* vorbis_ = nullptr;
    _SDL_AudioStream* stream_ = nullptr;
    int channels_ = 0;
    std::vector<short> slice_;
    std::uint8_t* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::string error_;
    bool flushed_ = false;
    bool done_ = false;
};

}  // namespace Nuvra::Platform::Desktop
