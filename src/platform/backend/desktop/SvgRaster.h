#pragma once
// SVG pictures through librsvg, rendered on the CPU to premultiplied RGBA at
// the size they are shown, so sprites stay sharp at any window size. Needs no
// window or GL context.

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <vector>

using RsvgHandle = struct _RsvgHandle;

namespace Nuvra::Platform::Desktop {

/// Four bytes per pixel, red first, colour premultiplied by alpha; rows top first, tightly packed.
struct RgbaBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class SvgRaster {
public:
    SvgRaster() = default;
    ~SvgRaster();
    SvgRaster(const SvgRaster&) = delete;
    SvgRaster& operator=(const SvgRaster&) = delete;

    /// Reads and parses a picture; false (one warning logged) when it is missing or broken.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return handle_ != nullptr; }

    /// The picture's own size in pixels (its view box when it gives no size); zero when closed.
    glm::vec2 Size() const { return size_; }

    /// Draws the whole picture stretched over `width` x `height` pixels into `bitmap` (its storage
    /// reused). False (logged) when closed, the size is not positive or too large, or librsvg fails.
    bool Render(int width, int height, RgbaBitmap& bitmap);

    /// Sides past this are refused rather than rasterised.
    static constexpr int MaxSide = 4096;

private:
    RsvgHandle* handle_ = nullptr;
    glm::vec2 size_{0.0f};
    std::filesystem::path file_;
};

}  // namespace Nuvra::Platform::Desktop
