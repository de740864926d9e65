#pragma once
// Sprites by name: each name's SVG picture is read once, and rendered once per
// size it is shown at into a texture kept for the frames after. The textures
// are bounded; the least recently drawn goes first, never one drawn in the
// frame under way. A picture that cannot be read is reported once and then
// left out. No GL here: the textures come from an interface.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/desktop/SpriteDiskCache.h"
#include "platform/backend/desktop/SvgRaster.h"

namespace Nuvra::Platform::Desktop {

/// The textures behind the sprites.
class SpriteTextures {
public:
    virtual ~SpriteTextures() = default;
    /// A texture holding `bitmap` (premultiplied, rows top first); 0 when none can be made.
    virtual unsigned Create(const RgbaBitmap& bitmap) = 0;
    virtual void Release(unsigned texture) = 0;
};

class SpriteCache {
public:
    /// At most `maxTextures` (at least one) textures and `maxPictures` pictures at a time.
    SpriteCache(SpriteTextures& textures, std::size_t maxTextures, std::size_t maxPictures = 64);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// Where the pictures are: `name` is `folder/name.svg`. Forgets everything read before.
    void SetFolder(const std::filesystem::path& folder);
    /// Where pictures already drawn are kept between starts; empty keeps none.
    void SetDiskFolder(const std::filesystem::path& folder) { disk_.SetFolder(folder); }

    /// Starts a frame: textures handed out from now on are kept until the next one.
    void BeginFrame() { ++frame_; }

    /// The picture's width over its height; 0 when it cannot be drawn.
    float Aspect(std::string_view name);
    /// The texture of `name` rendered at `width` x `height` pixels; 0 when it cannot be drawn.
    unsigned Texture(std::string_view name, int width, int height);

    /// Pictures rendered so far (each a new size or a new picture), and those of them read back from disk.
    std::size_t Renders() const { return renders_; }
    std::size_t RendersFromDisk() const { return rendersFromDisk_; }
    std::size_t TextureCount() const { return entries_.size(); }

    /// Releases every texture and forgets every picture (the textures' context must still be usable).
    void Clear();

private:
    struct Picture {
        std::string name;
        std::uint64_t id = 0;
        bool readable = false;  // false: it could not be read, and is not tried again
        std::uint64_t hash = 0;  // of the file's bytes
        glm::vec2 size{0.0f};
        std::unique_ptr<SvgRaster> raster;  // opened only when a size is drawn that the disk lacks
        std::uint64_t lastUse = 0;
    };
    struct Entry {
        std::uint64_t picture = 0;
        int width = 0, height = 0;
        unsigned texture = 0;
        std::uint64_t lastUse = 0;
    };

    Picture* Find(std::string_view name);
    bool OpenRaster(Picture& picture) const;
    void DropTexturesOf(std::uint64_t picture);

    SpriteTextures& textures_;
    std::size_t maxTextures_;
    std::size_t maxPictures_;
    std::filesystem::path folder_;
    std::vector<Picture> pictures_;
    std::vector<Entry> entries_;
    RgbaBitmap bitmap_;
    std::uint64_t frame_ = 1;
    std::size_t renders_ = 0;
    std::size_t rendersFromDisk_ = 0;
    std::uint64_t nextId_ = 1;
    SpriteDiskCache disk_;
};

}  // namespace Nuvra::Platform::Desktop
