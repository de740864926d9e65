/*
 * Parses an SVG file with librsvg and draws it through cairo into a tightly packed RGBA bitmap.
 * The first Open loads the library and fills a table of function pointers, which every later call
 * goes through. Open leaves a handle only together with a positive size, and Render relies on
 * both: it scales by that size, draws onto a temporary cairo surface and copies the pixels out in
 * GL's byte order. Close returns the object to the empty state, and both Open and the destructor
 * go through it.
 */
#include "platform/backend/desktop/SvgRaster.h"

#include <cairo.h>
#include <dlfcn.h>
#include <librsvg/rsvg.h>

#include <cstring>
#include <string>

#include "platform/app/Log.h"

namespace Nuvra::Platform::Desktop {
namespace {

// librsvg brings glib, cairo, pango and ICU, a fifth of the start-up's libraries: it is loaded
// on the first picture drawn (after the first frame, which a fade-in leaves without one) and
// kept. The headers give the types; the functions come from the library itself.
struct SvgLibrary {
    decltype(&rsvg_handle_new_from_file) NewFromFile = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) IntrinsicSizeInPixels = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) IntrinsicDimensions = nullptr;
    decltype(&rsvg_handle_render_document) RenderDocument = nullptr;
    decltype(&g_object_unref) ObjectUnref = nullptr;
    decltype(&g_error_free) ErrorFree = nullptr;
    decltype(&cairo_image_surface_create) ImageSurfaceCreate = nullptr;
    decltype(&cairo_surface_status) SurfaceStatus = nullptr;
    decltype(&cairo_status_to_string) StatusToString = nullptr;
    decltype(&cairo_surface_destroy) SurfaceDestroy = nullptr;
    decltype(&cairo_create) Create = nullptr;
    decltype(&cairo_scale) Scale = nullptr;
    decltype(&cairo_destroy) Destroy = nullptr;
    decltype(&cairo_surface_flush) SurfaceFlush = nullptr;
    decltype(&cairo_image_surface_get_data) ImageSurfaceGetData = nullptr;
    decltype(&cairo_image_surface_get_stride) ImageSurfaceGetStride = nullptr;
};

// Function is deduced from the table's field, so the cast always yields the type the header
// declares for it.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Null (said once) when the library or one of its functions is missing.
const SvgLibrary* Library() {
    // The initialiser runs once, even with several threads calling, and its result is kept: after
    // a failure each later call returns null without trying or logging again.
    static const SvgLibrary* loaded = [] () -> const SvgLibrary* {
        static SvgLibrary svg;
        // RTLD_LOCAL keeps the symbols out of the global scope, so they are looked up through this
        // handle. It is not closed after a success, which keeps the table's pointers valid until
        // the process ends.
        void* library = dlopen("librsvg-2.so.2", RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) {
            const char* reason = dlerror();
            Log::Warning(std::string("pictures are not drawn: ") + (reason != nullptr ? reason : "librsvg is missing"));
            return nullptr;
        }
        // dlsym on the handle also searches what the library depends on: glib and cairo.
        bool ok = Resolve(library, "rsvg_handle_new_from_file", svg.NewFromFile);
        // Resolve stands before "&& ok" so that each lookup still runs after an earlier one has
        // failed.
        ok = Resolve(library, "rsvg_handle_get_intrinsic_size_in_pixels", svg.IntrinsicSizeInPixels) && ok;
        ok = Resolve(library, "rsvg_handle_get_intrinsic_dimensions", svg.IntrinsicDimensions) && ok;
        ok = Resolve(library, "rsvg_handle_render_document", svg.RenderDocument) && ok;
        ok = Resolve(library, "g_object_unref", svg.ObjectUnref) && ok;
        ok = Resolve(library, "g_error_free", svg.ErrorFree) && ok;
        ok = Resolve(library, "cairo_image_surface_create", svg.ImageSurfaceCreate) && ok;
        ok = Resolve(library, "cairo_surface_status", svg.SurfaceStatus) && ok;
        ok = Resolve(library, "cairo_status_to_string", svg.StatusToString) && ok;
        ok = Resolve(library, "cairo_surface_destroy", svg.SurfaceDestroy) && ok;
        ok = Resolve(library, "cairo_create", svg.Create) && ok;
        ok = Resolve(library, "cairo_scale", svg.Scale) && ok;
        ok = Resolve(library, "cairo_destroy", svg.Destroy) && ok;
        ok = Resolve(library, "cairo_surface_flush", svg.SurfaceFlush) && ok;
        ok = Resolve(library, "cairo_image_surface_get_data", svg.ImageSurfaceGetData) && ok;
        ok = Resolve(library, "cairo_image_surface_get_stride", svg.ImageSurfaceGetStride) && ok;
        if (!ok) {
            Log::Warning("pictures are not drawn: librsvg-2.so.2 lacks a function the game uses");
            return nullptr;
        }
        return &svg;
    }();
    return loaded;
}

// Takes over the error: its text is copied first, then the error is freed, so the caller must not
// touch it afterwards. A null error gives "unknown error".
std::string Message(const SvgLibrary& svg, GError* error) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr) svg.ErrorFree(error);
    return message;
}

}  // namespace

SvgRaster::~SvgRaster() { Close(); }

bool SvgRaster::Open(const std::filesystem::path& file) {
    // Lets one object be opened repeatedly: the previous handle is released before a new one takes
    // its place, and a failed Open leaves the raster closed.
    Close();
    // Kept for the messages Render logs later.
    file_ = file;
    const SvgLibrary* svg = Library();
    if (svg == nullptr) return false;
    GError* error = nullptr;
    handle_ = svg->NewFromFile(file.string().c_str(), &error);
    if (handle_ == nullptr) {
        Log::Warning("picture " + file.string() + " is not drawn: " + Message(*svg, error));
        return false;
    }
    gdouble width = 0.0, height = 0.0;
    if (!svg->IntrinsicSizeInPixels(handle_, &width, &height)) {
        // Sizes in percent: the view box gives the proportions.
        gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
        RsvgLength w, h;
        RsvgRectangle viewBox;
        // Only the view box is used here, not the two lengths: with width and height of 100% and a
        // view box of 0 0 200 100, the picture counts as 200 by 100.
        svg->IntrinsicDimensions(handle_, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
        if (hasViewBox) {
            width = viewBox.width;
            height = viewBox.height;
        }
    }
    // Written as a negated test so that NaN is refused as well as zero and negative sizes. Render
    // divides by both sides.
    if (!(width > 0.0 && height > 0.0)) {
        Log::Warning("picture " + file.string() + " is not drawn: it has no size and no view box");
        // The file did parse, so there is a handle to release; IsOpen then answers false.
        Close();
        return false;
    }
    size_ = {static_cast<float>(width), static_cast<float>(height)};
    return true;
}

// Can be called repeatedly: with no handle it only resets the size.
void SvgRaster::Close() {
    // A handle exists only once the library has loaded.
    if (handle_ != nullptr) Library()->ObjectUnref(handle_);
    handle_ = nullptr;
    size_ = glm::vec2(0.0f);
}

bool SvgRaster::Render(int width, int height, RgbaBitmap& bitmap) {
    if (handle_ == nullptr) return false;
    const SvgLibrary& svg = *Library();
    // Checked before anything is allocated. At the limit, 4096 by 4096 pixels of 4 bytes already
    // take 64 MiB, once for the surface and once for the bitmap.
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) {
        Log::Error("picture " + file_.string() + ": cannot draw it at " + std::to_string(width) + "x" +
                   std::to_string(height));
        return false;
    }
    cairo_surface_t* surface = svg.ImageSurfaceCreate(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through the surface's status, not through a null pointer, and even a
    // failed surface has to be destroyed.
    if (svg.SurfaceStatus(surface) != CAIRO_STATUS_SUCCESS) {
        Log::Error("picture " + file_.string() + ": " + svg.StatusToString(svg.SurfaceStatus(surface)));
        svg.SurfaceDestroy(surface);
        return false;
    }
    cairo_t* cairo = svg.Create(surface);
    // Stretched, not letterboxed as a viewport of other proportions would be: the caller chose them.
    svg.Scale(cairo, static_cast<double>(width) / size_.x, static_cast<double>(height) / size_.y);
    // The viewport is given in the picture's own units because the scale above already maps them
    // to pixels: a 200 by 100 picture drawn at 400 by 100 is scaled by 2 and 1, so this rectangle
    // covers the whole surface.
    const RsvgRectangle own{0.0, 0.0, static_cast<double>(size_.x), static_cast<double>(size_.y)};
    GError* error = nullptr;
    const bool drawn = svg.RenderDocument(handle_, cairo, &own, &error) != FALSE;
    // The context is finished with whether or not drawing succeeded, so it goes before the branch;
    // the surface is still needed for its pixels.
    svg.Destroy(cairo);
    if (!drawn) {
        Log::Error("picture " + file_.string() + ": " + Message(svg, error));
        svg.SurfaceDestroy(surface);
        return false;
    }
    // Cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    svg.SurfaceFlush(surface);
    // Cairo keeps premultiplied ARGB in native-endian words; GL wants the bytes red first.
    const unsigned char* data = svg.ImageSurfaceGetData(surface);
    // Rows may be padded, so the source advances by the stride while the output has no gaps.
    const int stride = svg.ImageSurfaceGetStride(surface);
    // The bitmap is first touched here, so a Render that returns false leaves the caller's old
    // contents alone.
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::uint8_t* out = bitmap.pixels.data();
    for (int row = 0; row < height; ++row) {
        const unsigned char* source = data + static_cast<std::ptrdiff_t>(row) * stride;
        for (int column = 0; column < width; ++column, source += 4) {
            std::uint32_t pixel = 0;
            // Reading a whole word lets the shifts work on its value whatever the machine's byte
            // order: 0x80402010 is written as 40 20 10 80, alpha last.
            std::memcpy(&pixel, source, sizeof pixel);
            *out++ = static_cast<std::uint8_t>(pixel >> 16);
            *out++ = static_cast<std::uint8_t>(pixel >> 8);
            *out++ = static_cast<std::uint8_t>(pixel);
            *out++ = static_cast<std::uint8_t>(pixel >> 24);
        }
    }
    // Comes after the copy because the data pointer refers to memory the surface owns.
    svg.SurfaceDestroy(surface);
    return true;
}

}  // namespace Nuvra::Platform::Desktop
