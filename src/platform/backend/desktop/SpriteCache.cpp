/*
 * Turns a picture name and a pixel size into a texture, trying the cheapest source first: an entry
 * already held, then a bitmap on disk, then the SVG rasteriser. Aspect and Texture both start at
 * Find, which reads and hashes a picture's file once and keeps the record, failures included.
 * Textures point back at their picture by id, so evicting a picture takes its textures along. Both
 * lists are stamped with the frame number of their last use, so without BeginFrame between frames
 * nothing grows old enough to evict.
 */
#include "platform/backend/desktop/SpriteCache.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/app/Log.h"

namespace Nuvra::Platform::Desktop {

SpriteCache::SpriteCache(SpriteTextures& textures, std::size_t maxTextures, std::size_t maxPictures)
    : textures_(textures),
      maxTextures_(std::max<std::size_t>(maxTextures, 1)),
      maxPictures_(std::max<std::size_t>(maxPictures, 1)) {
    // Neither vector outgrows this, as both evict before adding at the limit.
    pictures_.reserve(maxPictures_);
    entries_.reserve(maxTextures_);
}

SpriteCache::~SpriteCache() { Clear(); }

// Pictures are looked up by bare name, so those of the old folder would answer for the new one if
// they stayed.
void SpriteCache::SetFolder(const std::filesystem::path& folder) {
    Clear();
    folder_ = folder;
}

// The pointer holds only until the next Find or Clear, since erasing a picture shifts those behind
// it.
SpriteCache::Picture* SpriteCache::Find(std::string_view name) {
    for (Picture& picture : pictures_) {
        if (picture.name == name) {
            picture.lastUse = frame_;
            return &picture;
        }
    }
    if (name.empty()) return nullptr;
    if (pictures_.size() >= maxPictures_) {
        // The least recently drawn picture makes room, with its textures.
        const auto oldest = std::min_element(pictures_.begin(), pictures_.end(),
                                             [](const Picture& a, const Picture& b) { return a.lastUse < b.lastUse; });
        // If even the smallest stamp is this frame's, every picture is in use: with a limit of 2
        // and stamps 7 and 7 in frame 7, a third name gets null and no record, so a later call
        // tries it again.
        if (oldest->lastUse == frame_) return nullptr;
        // Comes before the erase, which destroys the id read here.
        DropTexturesOf(oldest->id);
        pictures_.erase(oldest);
    }
    Picture& picture = pictures_.emplace_back();
    picture.name.assign(name);
    picture.id = nextId_++;
    picture.lastUse = frame_;
    const std::filesystem::path file = folder_ / (picture.name + ".svg");
    // A folder in its place makes the stream throw, a FIFO blocks the frame: neither is read.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        Log::Warning("picture " + file.string() + " is not drawn: not a regular file");
        return &picture;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    // The last chunk usually comes up short, which fails the stream yet still delivers bytes: 5000
    // bytes arrive as 4096, then 904, and the next read of none ends the loop.
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Reaching the end sets the fail bit too, so only bad() tells a real read error.
    const bool read = in.is_open() && !in.bad();
    picture.hash = SpriteDiskCache::HashOf(bytes);
    if (read && !bytes.empty() && disk_.LoadSize(picture.name, picture.hash, picture.size)) {
        picture.readable = true;
        return &picture;
    }
    // Open logs the one line about a picture that cannot be read; the name is remembered, so never again.
    picture.readable = OpenRaster(picture);
    if (picture.readable) {
        picture.size = picture.raster->Size();
        disk_.SaveSize(picture.name, picture.hash, picture.size);
    }
    return &picture;
}

bool SpriteCache::OpenRaster(Picture& picture) const {
    if (picture.raster != nullptr) return true;
    auto raster = std::make_unique<SvgRaster>();
    if (!raster->Open(folder_ / (picture.name + ".svg"))) return false;
    picture.raster = std::move(raster);
    return true;
}

void SpriteCache::DropTexturesOf(std::uint64_t picture) {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        if (entry->picture == picture) {
            textures_.Release(entry->texture);
            entry = entries_.erase(entry);
        } else {
            ++entry;
        }
    }
}

float SpriteCache::Aspect(std::string_view name) {
    const Picture* picture = Find(name);
    if (picture == nullptr || !picture->readable) return 0.0f;
    return picture->size.x / picture->size.y;
}

unsigned SpriteCache::Texture(std::string_view name, int width, int height) {
    Picture* picture = Find(name);
    if (picture == nullptr || !picture->readable || width <= 0 || height <= 0) return 0;
    for (Entry& entry : entries_) {
        if (entry.picture == picture->id && entry.width == width && entry.height == height) {
            entry.lastUse = frame_;
            return entry.texture;
        }
    }
    if (entries_.size() >= maxTextures_) {
        const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        // Every texture is drawn this frame: this one waits rather than pull one out from under it.
        if (oldest->lastUse == frame_) return 0;
        textures_.Release(oldest->texture);
        entries_.erase(oldest);
    }
    if (disk_.LoadBitmap(picture->name, picture->hash, width, height, bitmap_)) {
        ++rendersFromDisk_;
    } else {
        // Not drawn at this size before: the library draws it, and the disk keeps it.
        if (!OpenRaster(*picture)) {
            // Reached when the size came from disk but the SVG does not open. From here on the
            // picture counts as unreadable at every size, including those with a texture.
            picture->readable = false;
            return 0;
        }
        if (!picture->raster->Render(width, height, bitmap_)) return 0;
        disk_.SaveBitmap(picture->name, picture->hash, bitmap_);
    }
    // Counts bitmaps from disk as well, and before the texture is known to exist.
    ++renders_;
    const unsigned texture = textures_.Create(bitmap_);
    if (texture == 0) return 0;
    entries_.push_back({picture->id, width, height, texture, frame_});
    return texture;
}

void SpriteCache::Clear() {
    for (const Entry& entry : entries_) textures_.Release(entry.texture);
    entries_.clear();
    pictures_.clear();
}

}  // namespace Nuvra::Platform::Desktop
