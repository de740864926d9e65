/*
 * Stores each entry as one file: a fixed header, followed by the raw pixels for a bitmap and by
 * nothing for a size. Name, hash and dimensions make up the file name, and the header repeats all
 * but the name, so a load can check what it opened. A load that finds anything amiss returns false
 * and a save reports nothing, which leaves the caller to render again. Both kinds of save go
 * through Write.
 */
#include "platform/backend/desktop/SpriteDiskCache.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace Nuvra::Platform::Desktop {
namespace {

constexpr std::array<char, 4> Magic{'R', 'V', 'X', 'S'};
// Not part of the file name, so an entry of another version fails ReadHeader and the next save
// replaces it in place.
constexpr std::uint32_t Version = 1;
// Larger pictures than this are not kept: no sprite is drawn bigger than the screen.
constexpr int MaxSide = 8192;

// Goes to disk byte for byte, so field order and types are the file format: 4 + 4 + 8 + 4 + 4 + 4
// + 4 = 32 bytes, with no padding between them.
struct Header {
    std::array<char, 4> magic = Magic;
    std::uint32_t version = Version;
    std::uint64_t hash = 0;
    std::int32_t width = 0;   // 0 for the size entry
    std::int32_t height = 0;
    float sizeX = 0.0f;       // the picture's own size, for the size entry
    float sizeY = 0.0f;
};

// Leaves the stream at the first byte after the header, where LoadBitmap goes on reading.
bool ReadHeader(std::ifstream& in, std::uint64_t hash, int width, int height, Header& header) {
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    return header.magic == Magic && header.version == Version && header.hash == hash && header.width == width &&
           header.height == height;
}

}  // namespace

std::uint64_t SpriteDiskCache::HashOf(std::string_view bytes) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : bytes) {
        // Without the cast, a byte such as 0xE9 would be sign-extended where char is signed and
        // flip the upper bits of the hash as well.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::filesystem::path SpriteDiskCache::EntryPath(std::string_view name, std::uint64_t hash, int width,
                                                 int height) const {
    // The longest suffix is 48 characters, with two eleven-character numbers, so it fits. A 64 by
    // 32 bitmap ends in "-64x32.sprite", a size entry in "-0x0.sprite".
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "-%016llx-%dx%d.sprite", static_cast<unsigned long long>(hash), width, height);
    // Names come from the game's own layout; a separator in one would leave the folder.
    std::string file(name);
    // "a/b" and "a_b" now share a prefix, but the hash keeps them apart unless their bytes are
    // equal, and then either entry serves both.
    for (char& c : file) {
        if (c == '/' || c == '\\') c = '_';
    }
    return folder_ / (file + suffix);
}

bool SpriteDiskCache::Write(const std::filesystem::path& path, const void* header, std::size_t headerBytes,
                            const void* body, std::size_t bodyBytes) const {
    std::error_code error;
    // The error code is tested rather than the result, which is also false when the folder already
    // exists.
    std::filesystem::create_directories(folder_, error);
    if (error) return false;
    // Written aside and moved in, so a reader never sees half an entry; aside under this process's
    // own name, as every game of the user shares the cache and two may draw the same picture at once.
    const std::filesystem::path partial = path.string() + "." + std::to_string(getpid()) + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out.write(static_cast<const char*>(header), static_cast<std::streamsize>(headerBytes)) ||
            (bodyBytes > 0 && !out.write(static_cast<const char*>(body), static_cast<std::streamsize>(bodyBytes)))) {
            out.close();
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    // The partial file sits in the same folder, so this is a rename within one file system, not a
    // copy.
    std::filesystem::rename(partial, path, error);
    if (error) std::filesystem::remove(partial, error);
    return !error;
}

bool SpriteDiskCache::LoadSize(std::string_view name, std::uint64_t hash, glm::vec2& size) const {
    if (!Enabled()) return false;
    std::ifstream in(EntryPath(name, hash, 0, 0), std::ios::binary);
    Header header;
    if (!in || !ReadHeader(in, hash, 0, 0, header)) return false;
    // NaN compares false with everything and would pass the sign tests, hence isfinite.
    // SpriteCache::Aspect divides by this height, so zero must not get through.
    if (!std::isfinite(header.sizeX) || !std::isfinite(header.sizeY) || header.sizeX <= 0.0f || header.sizeY <= 0.0f) {
        return false;
    }
    size = {header.sizeX, header.sizeY};
    return true;
}

void SpriteDiskCache::SaveSize(std::string_view name, std::uint64_t hash, const glm::vec2& size) const {
    if (!Enabled()) return;
    Header header;
    // Width and height keep their default 0, which is what LoadSize asks ReadHeader to match.
    header.hash = hash;
    header.sizeX = size.x;
    header.sizeY = size.y;
    Write(EntryPath(name, hash, 0, 0), &header, sizeof header, nullptr, 0);
}

bool SpriteDiskCache::LoadBitmap(std::string_view name, std::uint64_t hash, int width, int height,
                                 RgbaBitmap& bitmap) const {
    // The bound also caps the buffer below at 8192 x 8192 x 4 bytes, or 256 MiB.
    if (!Enabled() || width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) return false;
    std::ifstream in(EntryPath(name, hash, width, height), std::ios::binary);
    Header header;
    if (!in || !ReadHeader(in, hash, width, height, header)) return false;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // The pixels are overwritten before the read is known to succeed, while width and height
    // change only at the end, so after false the bitmap must be filled anew before use.
    bitmap.pixels.resize(bytes);
    if (!in.read(reinterpret_cast<char*>(bitmap.pixels.data()), static_cast<std::streamsize>(bytes))) return false;
    // Exactly the pixels, nothing after them: anything else is not an entry of ours.
    if (in.peek() != std::ifstream::traits_type::eof()) return false;
    bitmap.width = width;
    bitmap.height = height;
    return true;
}

void SpriteDiskCache::SaveBitmap(std::string_view name, std::uint64_t hash, const RgbaBitmap& bitmap) const {
    if (!Enabled() || bitmap.width <= 0 || bitmap.height <= 0 || bitmap.width > MaxSide || bitmap.height > MaxSide) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 4;
    // A buffer that disagrees with its dimensions would make a file LoadBitmap rejects each time.
    if (bitmap.pixels.size() != bytes) return;
    Header header;
    header.hash = hash;
    header.width = bitmap.width;
    header.height = bitmap.height;
    Write(EntryPath(name, hash, bitmap.width, bitmap.height), &header, sizeof header, bitmap.pixels.data(), bytes);
}

}  // namespace Nuvra::Platform::Desktop
