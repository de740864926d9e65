#pragma once
// Saving a rendered frame. OpenGL reads rows bottom-up; images store them top-down.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Nuvra::Platform::Desktop {

/// Reverses the order of `height` rows of `rowBytes` bytes each, in place.
void FlipRows(std::vector<std::uint8_t>& pixels, int rowBytes, int height);

/// Writes tightly packed 8-bit RGBA pixels, top row first, as PNG; false (and a logged error) on failure.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace Nuvra::Platform::Desktop
