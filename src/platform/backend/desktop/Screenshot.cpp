/*
 * Turns a frame's rows over in memory and writes pixels out as PNG. The two functions are
 * independent, so a caller with bottom-up rows must flip them before writing.
 */
#include "platform/backend/desktop/Screenshot.h"

#include <algorithm>
#include <cstddef>

#include "platform/app/Log.h"
#include "platform/core/Assert.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace Nuvra::Platform::Desktop {

void FlipRows(std::vector<std::uint8_t>& pixels, int rowBytes, int height) {
    const bool fits = rowBytes >= 0 && height >= 0 &&
                      pixels.size() >= static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height);
    ROLVEX_ASSERT(fits, "fewer pixels than rows");
    if (!fits) return;
    const auto row = static_cast<std::size_t>(rowBytes);
    // Swaps from both ends inwards; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
    // stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        auto upper = pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(top));
        auto lower = pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(bottom));
        std::swap_ranges(upper, upper + static_cast<std::ptrdiff_t>(row), lower);
    }
}

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height) {
    // A negative side becomes a huge unsigned number here, but the sign checks below come first
    // and reject it.
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (width <= 0 || height <= 0 || rgba.size() < needed) {
        Log::Error("screenshot " + file.string() + ": no frame to write");
        return false;
    }
    // The last argument is the row stride in bytes: four per pixel, no padding.
    if (stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        Log::Error("screenshot " + file.string() + ": cannot write the file");
        return false;
    }
    return true;
}

}  // namespace Nuvra::Platform::Desktop
