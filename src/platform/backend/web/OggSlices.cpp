/*
 * Decodes an Ogg Vorbis file held in memory and converts it to the device's format in calls
 * limited by time. The constructor reads the file and opens decoder and converter; Decode then
 * moves slices from one to the other until the decoder runs dry, flushes the converter, and on the
 * following call gathers the result into one buffer for TakeSamples. A failure at any step is kept
 * as text and ends the work, so a caller polling Decode needs no separate check to stop.
 */
#include "platform/backend/web/OggSlices.h"

#include <SDL.h>

#include <fstream>
#include <iterator>

// Debian's header carries the decoder itself. SDL_mixer links in a copy of its own, changed
// to read through SDL (its memory reader does not work), under the same names: this one is
// renamed, so the two stand side by side.
#define stb_vorbis_close rolvex_stb_vorbis_close
#define stb_vorbis_decode_filename rolvex_stb_vorbis_decode_filename
#define stb_vorbis_decode_frame_pushdata rolvex_stb_vorbis_decode_frame_pushdata
#define stb_vorbis_decode_memory rolvex_stb_vorbis_decode_memory
#define stb_vorbis_flush_pushdata rolvex_stb_vorbis_flush_pushdata
#define stb_vorbis_get_comment rolvex_stb_vorbis_get_comment
#define stb_vorbis_get_error rolvex_stb_vorbis_get_error
#define stb_vorbis_get_file_offset rolvex_stb_vorbis_get_file_offset
#define stb_vorbis_get_frame_float rolvex_stb_vorbis_get_frame_float
#define stb_vorbis_get_frame_short rolvex_stb_vorbis_get_frame_short
#define stb_vorbis_get_frame_short_interleaved rolvex_stb_vorbis_get_frame_short_interleaved
#define stb_vorbis_get_info rolvex_stb_vorbis_get_info
#define stb_vorbis_get_sample_offset rolvex_stb_vorbis_get_sample_offset
#define stb_vorbis_get_samples_float rolvex_stb_vorbis_get_samples_float
#define stb_vorbis_get_samples_float_interleaved rolvex_stb_vorbis_get_samples_float_interleaved
#define stb_vorbis_get_samples_short rolvex_stb_vorbis_get_samples_short
#define stb_vorbis_get_samples_short_interleaved rolvex_stb_vorbis_get_samples_short_interleaved
#define stb_vorbis_open_file rolvex_stb_vorbis_open_file
#define stb_vorbis_open_file_section rolvex_stb_vorbis_open_file_section
#define stb_vorbis_open_filename rolvex_stb_vorbis_open_filename
#define stb_vorbis_open_memory rolvex_stb_vorbis_open_memory
#define stb_vorbis_open_pushdata rolvex_stb_vorbis_open_pushdata
#define stb_vorbis_seek rolvex_stb_vorbis_seek
#define stb_vorbis_seek_frame rolvex_stb_vorbis_seek_frame
#define stb_vorbis_seek_start rolvex_stb_vorbis_seek_start
#define stb_vorbis_stream_length_in_samples rolvex_stb_vorbis_stream_length_in_samples
#define stb_vorbis_stream_length_in_seconds rolvex_stb_vorbis_stream_length_in_seconds
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#include <stb_vorbis.h>
#pragma clang diagnostic pop

namespace Nuvra::Platform::Desktop {
namespace {
// Sample frames decoded between two looks at the clock: a fraction of a millisecond each.
constexpr int FramesPerStep = 1024;
}  // namespace

OggSlices::OggSlices(const std::string& file, int frequency, std::uint16_t format, int channels) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Fail("cannot open it");
        return;
    }
    // The decoder reads straight from these bytes without copying them, so file_ must stay
    // unchanged until the decoder is closed.
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int error = 0;
    vorbis_ = stb_vorbis_open_memory(file_.data(), static_cast<int>(file_.size()), &error, nullptr);
    if (vorbis_ == nullptr) {
        Fail("not an Ogg Vorbis file (error " + std::to_string(error) + ")");
        return;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    // The file's own channel count, which sizes the decoded slices; the parameter `channels` is
    // the device's and matters only to the converter.
    channels_ = info.channels;
    stream_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info.channels), static_cast<int>(info.sample_rate),
                                 format, static_cast<Uint8>(channels), frequency);
    if (stream_ == nullptr) {
        Fail(SDL_GetError());
        return;
    }
    // Room for one step in shorts, all channels interleaved: a stereo file gets 1024 * 2 = 2048.
    slice_.resize(static_cast<std::size_t>(FramesPerStep) * static_cast<std::size_t>(channels_));
}

// Frees the samples only if nobody took them, since TakeSamples leaves null here. The decoder is
// closed in the body, before the member file_ it reads from goes.
OggSlices::~OggSlices() {
    SDL_free(buffer_);
    if (stream_ != nullptr) SDL_FreeAudioStream(stream_);
    if (vorbis_ != nullptr) stb_vorbis_close(vorbis_);
}

// Setting done_ makes later Decode calls answer true at once; size_ is still 0, as it is set only
// on success.
void OggSlices::Fail(std::string reason) {
    error_ = std::move(reason);
    done_ = true;
}

bool OggSlices::Decode(double seconds) {
    if (done_) return true;
    // The converted samples are collected in a call of their own, after the last slice.
    if (flushed_) {
        const int available = SDL_AudioStreamAvailable(stream_);
        // Asks for at least one byte, because a zero-size allocation may return null and a clip
        // without samples would then pass for out of memory.
        buffer_ = static_cast<std::uint8_t*>(SDL_malloc(static_cast<std::size_t>(available > 0 ? available : 1)));
        const int got = buffer_ == nullptr ? -1 : SDL_AudioStreamGet(stream_, buffer_, available);
        if (got < 0) {
            Fail(buffer_ == nullptr ? "out of memory" : SDL_GetError());
            return true;
        }
        size_ = static_cast<std::size_t>(got);
        done_ = true;
        return true;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    // The time allowed in counter ticks: 0.004 s at 1,000,000 ticks a second is 4000. The clock is
    // read after each step, so even a budget of 0 decodes one step and a call can overrun by about
    // one.
    const auto budget = static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    do {
        // Takes the buffer's length in shorts but returns frames per channel, hence the
        // multiplication by channels_ further down.
        const int frames = stb_vorbis_get_samples_short_interleaved(vorbis_, channels_, slice_.data(),
                                                                    static_cast<int>(slice_.size()));
        if (frames <= 0) {
            // The converter holds back some samples while it waits for more input; without the
            // flush the end of the clip would be lost.
            if (SDL_AudioStreamFlush(stream_) != 0) {
                Fail(SDL_GetError());
                return true;
            }
            flushed_ = true;
            return false;
        }
        // The length is in bytes: 1024 stereo frames are 1024 * 2 * 2 = 4096.
        if (SDL_AudioStreamPut(stream_, slice_.data(), frames * channels_ * static_cast<int>(sizeof(short))) != 0) {
            Fail(SDL_GetError());
            return true;
        }
    } while (SDL_GetPerformanceCounter() - start < budget);
    return false;
}

// Hands the buffer over and forgets it, so the destructor does not free it too; a second call
// returns null and size 0.
std::uint8_t* OggSlices::TakeSamples(std::size_t& size) {
    std::uint8_t* taken = buffer_;
    size = size_;
    buffer_ = nullptr;
    size_ = 0;
    return taken;
}

}  // namespace Nuvra::Platform::Desktop
