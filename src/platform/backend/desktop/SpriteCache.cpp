/*
 * Turns a sprite name and a pixel size into a texture through two bounded lists: pictures own the
 * parsed rasters, entries hold the textures rendered from them. Texture finds or reads the
 * picture, looks for an entry of exactly that size, and only on a miss evicts, renders and
 * creates. Both lists are stamped with the frame counter, and an element stamped in the current
 * frame is not evicted. Entries point at rasters the pictures own, so a picture's textures go
 * before the picture.
 */
#include "platform/backend/desktop/SpriteCache.h"

#include <algorithm>

#include "platform/app/Log.h"

namespace Nuvra::Platform::Desktop {

SpriteCache::SpriteCache(SpriteTextures& textures, std::size_t maxTextures, std::size_t maxPictures)
    : textures_(textures),
      maxTextures_(std::max<std::size_t>(maxTextures, 1)),
      maxPictures_(std::max<std::size_t>(maxPictures, 1)) {
    pictures_.reserve(maxPictures_);
    entries_.reserve(maxTextures_);
}

SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::SetFolder(const std::filesystem::path& folder) {
    Clear();
    folder_ = folder;
}

// The pointer holds only until the next Find or Clear, since an eviction shifts the elements. An
// unreadable picture comes back with a null raster, not as null.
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
        if (oldest->lastUse == frame_) return nullptr;
        // Entries are matched by raster address, so they go before erase frees it; a later raster
        // at that address could match stale textures. Texture stamps the picture too, so none of
        // these was handed out this frame.
        DropTexturesOf(oldest->raster.get());
        pictures_.erase(oldest);
    }
    Picture& picture = pictures_.emplace_back();
    picture.name.assign(name);
    picture.lastUse = frame_;
    auto raster = std::make_unique<SvgRaster>();
    // Open logs the one line about a picture that cannot be read; the name is remembered, so never again.
    if (raster->Open(folder_ / (picture.name + ".svg"))) picture.raster = std::move(raster);
    return &picture;
}

void SpriteCache::DropTexturesOf(const SvgRaster* raster) {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        if (entry->raster == raster) {
            textures_.Release(entry->texture);
            entry = entries_.erase(entry);
        } else {
            ++entry;
        }
    }
}

float SpriteCache::Aspect(std::string_view name) {
    const Picture* picture = Find(name);
    if (picture == nullptr || picture->raster == nullptr) return 0.0f;
    // Open accepts only positive sizes, so the division is defined: 200 by 100 gives 2.
    return picture->raster->Size().x / picture->raster->Size().y;
}

unsigned SpriteCache::Texture(std::string_view name, int width, int height) {
    Picture* picture = Find(name);
    if (picture == nullptr || picture->raster == nullptr || width <= 0 || height <= 0) return 0;
    for (Entry& entry : entries_) {
        if (entry.raster == picture->raster.get() && entry.width == width && entry.height == height) {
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
    if (!picture->raster->Render(width, height, bitmap_)) return 0;
    ++renders_;
    const unsigned texture = textures_.Create(bitmap_);
    // Nothing is stored on failure, so the next call renders again.
    if (texture == 0) return 0;
    entries_.push_back({picture->raster.get(), width, height, texture, frame_});
    return texture;
}

void SpriteCache::Clear() {
    for (const Entry& entry : entries_) textures_.Release(entry.texture);
    entries_.clear();
    pictures_.clear();
}

}  // namespace Nuvra::Platform::Desktop
