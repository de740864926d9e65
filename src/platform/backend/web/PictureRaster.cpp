// The browser has no librsvg: each SVG picture is drawn to PNG when the page is built
// (`FILE.svg` beside `FILE.svg.png`, its long side PictureSide pixels), and shown here at the
// size asked for, averaged down (or stretched up) from that drawing. Same interface as the
// desktop's SvgRaster, so the sprite cache above it is the same everywhere.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#include <stb_image.h>
#pragma clang diagnostic pop

#include "platform/app/Log.h"
#include "platform/backend/desktop/SvgRaster.h"

// The decoded drawing stands where the desktop keeps librsvg's handle.
struct _RsvgHandle {
    // Size of the PNG drawing in pixels, not the SVG's own size, which SvgRaster keeps in size_.
    int width = 0;
    int height = 0;
    std::vector<float> premultiplied;  // RGBA, 0..1
};

namespace Nuvra::Platform::Desktop {
namespace {

// An unreadable file and an empty one both come back as an empty string, and Open treats them
// alike.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The root element's own size, as librsvg reads it: width and height in pixels, else the view box.
glm::vec2 IntrinsicSize(const std::string& svg) {
    std::smatch root;
    // Only the opening svg tag is searched, so the width of a shape inside the picture is not
    // taken for the picture's own.
    if (!std::regex_search(svg, root, std::regex("<svg[^>]*>"))) return glm::vec2(0.0f);
    const std::string element = root.str();
    auto number = [&element](const char* attribute) {
        std::smatch found;
        // The leading space keeps `stroke-width` from matching `width`. The quote must follow the
        // number or px, so "48px" gives 48 while "100%" does not match and counts as 0.
        const std::regex pattern(std::string("\\s") + attribute + "=\"([0-9.]+)(px)?\"");
        return std::regex_search(element, found, pattern) ? std::stof(found[1].str()) : 0.0f;
    };
    glm::vec2 size{number("width"), number("height")};
    // Both sides are needed; with just one given, the view box decides the two together.
    if (size.x > 0.0f && size.y > 0.0f) return size;
    std::smatch box;
    // Skips the box's origin and takes its last two numbers: "0 0 24 12" gives 24 by 12.
    if (std::regex_search(element, box, std::regex("viewBox=\"[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+)\""))) {
        return {std::stof(box[1].str()), std::stof(box[2].str())};
    }
    return glm::vec2(0.0f);
}

// The drawing's value over [x0, x1) x [y0, y1) of its pixels, weighted by how much of each is covered.
void Average(const _RsvgHandle& picture, float x0, float x1, float y0, float y1, float out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    float total = 0.0f;
    // Whole pixels touched by the area, kept inside the drawing, since rounding in the caller's
    // products can reach slightly past its edge.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int right = std::min(picture.width, static_cast<int>(std::ceil(x1)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int bottom = std::min(picture.height, static_cast<int>(std::ceil(y1)));
    for (int y = top; y < bottom; ++y) {
        const float wy = std::min(y1, y + 1.0f) - std::max(y0, static_cast<float>(y));
        for (int x = left; x < right; ++x) {
            // The covered share of the pixel: for x from 1.5 to 3, pixel 1 weighs 0.5 and pixel 2
            // weighs 1, times the row's share.
            const float w = wy * (std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x)));
            const float* p = &picture.premultiplied[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            for (int c = 0; c < 4; ++c) out[c] += w * p[c];
            total += w;
        }
    }
    // Dividing by the weight actually gathered keeps edges cut off by the clamping at full
    // strength; an area that covers nothing stays transparent.
    if (total > 0.0f) {
        for (int c = 0; c < 4; ++c) out[c] /= total;
    }
}

// Bilinear, for sizes past the drawing's own.
void Sample(const _RsvgHandle& picture, float x, float y, float out[4]) {
    // Pixel centres lie at half coordinates, so 0.5 is taken off to get an index. The clamp
    // repeats the border pixels: x = 0.25 becomes 0 instead of -0.25.
    const float fx = std::clamp(x - 0.5f, 0.0f, picture.width - 1.0f);
    const float fy = std::clamp(y - 0.5f, 0.0f, picture.height - 1.0f);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // On the last column or row the neighbour is the pixel itself, which keeps the index within
    // the drawing.
    const int x1 = std::min(x0 + 1, picture.width - 1), y1 = std::min(y0 + 1, picture.height - 1);
    const float tx = fx - x0, ty = fy - y0;
    auto at = [&picture](int px, int py, int c) {
        return picture.premultiplied[(static_cast<std::size_t>(py) * picture.width + px) * 4 + c];
    };
    for (int c = 0; c < 4; ++c) {
        const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * tx;
        const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * tx;
        out[c] = top + (bottom - top) * ty;
    }
}

}  // namespace

SvgRaster::~SvgRaster() { Close(); }

bool SvgRaster::Open(const std::filesystem::path& file) {
    // Drops the previous picture first, so after a failed Open there is nothing to render and the
    // size is zero.
    Close();
    file_ = file;
    const std::string svg = ReadAll(file);
    if (svg.empty()) {
        Log::Warning("picture " + file.string() + " is not drawn: it cannot be read");
        return false;
    }
    const glm::vec2 size = IntrinsicSize(svg);
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        Log::Warning("picture " + file.string() + " is not drawn: it has no size and no view box");
        return false;
    }
    const std::string png = ReadAll(file.string() + ".png");
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the PNG holds, so the loop below can step four bytes at a
    // time; `channels` only receives the file's own count.
    stbi_uc* pixels = png.empty() ? nullptr
                                  : stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                                          static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        Log::Warning("picture " + file.string() + " is not drawn: its drawing " + file.string() + ".png is missing or broken");
        return false;
    }
    auto* picture = new _RsvgHandle{width, height, {}};
    picture->premultiplied.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < picture->premultiplied.size(); i += 4) {
        const float alpha = pixels[i + 3] / 255.0f;
        // Colour is multiplied by alpha before any averaging, so the hidden colour of transparent
        // pixels does not bleed into the edges. Render writes the values out still premultiplied.
        for (int c = 0; c < 3; ++c) picture->premultiplied[i + c] = pixels[i + c] / 255.0f * alpha;
        picture->premultiplied[i + 3] = alpha;
    }
    stbi_image_free(pixels);
    handle_ = picture;
    // The size reported is the SVG's, so layout does not depend on how large the PNG was drawn.
    size_ = size;
    return true;
}

// Works on an empty raster too, as deleting null does nothing; Open and the destructor rely on
// that.
void SvgRaster::Close() {
    delete handle_;
    handle_ = nullptr;
    size_ = glm::vec2(0.0f);
}

bool SvgRaster::Render(int width, int height, RgbaBitmap& bitmap) {
    if (handle_ == nullptr) return false;
    // Checked before the bitmap is touched, so a refused size leaves the caller's bitmap as it
    // was.
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) {
        Log::Error("picture " + file_.string() + ": cannot draw it at " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    const _RsvgHandle& picture = *handle_;
    // Drawing pixels per output pixel on each axis: a 512 wide drawing shown at 128 gives 4.
    const float sx = static_cast<float>(picture.width) / width, sy = static_cast<float>(picture.height) / height;
    // Averaging needs both axes to shrink or stay equal; if either one grows, both are sampled.
    const bool down = sx >= 1.0f && sy >= 1.0f;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::uint8_t* out = bitmap.pixels.data();
    float value[4];
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (down) {
                // The output pixel's whole footprint: with sx = 4, x = 1 averages columns 4 to 8,
                // so no detail is skipped.
                Average(picture, x * sx, (x + 1) * sx, y * sy, (y + 1) * sy, value);
            } else {
                // The output pixel's centre: a drawing 2 wide shown at 4 has sx = 0.5, so x = 1
                // lands on 0.75 and mixes three quarters of column 0 with one quarter of column 1.
                Sample(picture, (x + 0.5f) * sx, (y + 0.5f) * sy, value);
            }
            // Rounds to the nearest byte instead of cutting off: 0.5 becomes 127.5 and is stored
            // as 128.
            for (float channel : value) *out++ = static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        }
    }
    return true;
}

}  // namespace Nuvra::Platform::Desktop
