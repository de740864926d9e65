#pragma once
// Pictures already drawn, kept on disk between starts: a picture's size and its
// pixels at each size it was drawn at, under the hash of the SVG file's bytes, so
// a changed picture is drawn afresh. Reading one back is a file read, where
// drawing it again would load the SVG library and rasterise: the difference is
// felt at start-up, when the splash shows the logo. A damaged or foreign entry
// is ignored (and written again); a folder that cannot be written only means
// the next start draws again.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/backend/desktop/SvgRaster.h"

namespace Nuvra::Platform::Desktop {

class SpriteDiskCache {
public:
    /// Keeps its entries in `folder` (made when first written); an empty path keeps nothing.
    void SetFolder(const std::filesystem::path& folder) { folder_ = folder; }
    bool Enabled() const { return !folder_.empty(); }

    /// The hash entries are kept under: FNV-1a over the file's bytes.
    static std::uint64_t HashOf(std::string_view bytes);

    bool LoadSize(std::string_view name, std::uint64_t hash, glm::vec2& size) const;
    void SaveSize(std::string_view name, std::uint64_t hash, const glm::vec2& size) const;
    /// True with `bitmap` holding exactly `width` x `height` pixels.
    bool LoadBitmap(std::string_view name, std::uint64_t hash, int width, int height, RgbaBitmap& bitmap) const;
    void SaveBitmap(std::string_view name, std::uint64_t hash, const RgbaBitmap& bitmap) const;

private:
    std::filesystem::path EntryPath(std::string_view name, std::uint64_t hash, int width, int height) const;
    bool Write(const std::filesystem::path& path, const void* header, std::size_t headerBytes, const void* body,
               std::size_t bodyBytes) const;

    std::filesystem::path folder_;
};

}  // namespace Nuvra::Platform::Desktop
