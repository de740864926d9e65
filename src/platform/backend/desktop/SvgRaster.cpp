#include "platform/backend/desktop/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstring>
#include <string>

#include "platform/app/Log.h"

namespace Nuvra::Platform::Desktop {
namespace {

std::string Message(GError* error) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr) g_error_free(error);
    return message;
}

}  // namespace

SvgRaster::~SvgRaster() { Close(); }

bool SvgRaster::Open(const std::filesystem::path& file) {
    Close();
    file_ = file;
    GError* error = nullptr;
    handle_ = rsvg_handle_new_from_file(file.string().c_str(), &error);
    if (handle_ == nullptr) {
        Log::Warning("picture " + file.string() + " is not drawn: " + Message(error));
        return false;
    }
    gdouble width = 0.0, height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_, &width, &height)) {
        // Sizes in percent: the view box gives the proportions.
        gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
        RsvgLength w, h;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle_, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        if (hasViewBox) {
            width = viewBox.width;
            height = viewBox.height;
        }
    }
    if (!(width > 0.0 && height > 0.0)) {
        Log::Warning("picture " + file.string() + " is not drawn: it has no size and no view box");
        Close();
        return false;
    }
    size_ = {static_cast<float>(width), static_cast<float>(height)};
    return true;
}

void SvgRaster::Close() {
    if (handle_ != nullptr) g_object_unref(handle_);
    handle_ = nullptr;
    size_ = glm::vec2(0.0f);
}

bool SvgRaster::Render(int width, int height, RgbaBitmap& bitmap) {
    if (handle_ == nullptr) return false;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) {
        Log::Error("picture " + file_.string() + ": cannot draw it at " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        Log::Error("picture " + file_.string() + ": " + cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cairo = cairo_create(surface);
    // Stretched, not letterboxed as a viewport of other proportions would be: the caller chose them.
    cairo_scale(cairo, static_cast<double>(width) / size_.x, static_cast<double>(height) / size_.y);
    const RsvgRectangle own{0.0, 0.0, static_cast<double>(size_.x), static_cast<double>(size_.y)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(handle_, cairo, &own, &error) != FALSE;
    cairo_destroy(cairo);
    if (!drawn) {
        Log::Error("picture " + file_.string() + ": " + Message(error));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    // Cairo keeps premultiplied ARGB in native-endian words; GL wants the bytes red first.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::uint8_t* out = bitmap.pixels.data();
    for (int row = 0; row < height; ++row) {
        const unsigned char* source = data + static_cast<std::ptrdiff_t>(row) * stride;
        for (int column = 0; column < width; ++column, source += 4) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, source, sizeof pixel);
            *out++ = static_cast<std::uint8_t>(pixel >> 16);
            *out++ = static_cast<std::uint8_t>(pixel >> 8);
            *out++ = static_cast<std::uint8_t>(pixel);
            *out++ = static_cast<std::uint8_t>(pixel >> 24);
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

}  // namespace Nuvra::Platform::Desktop
