#pragma once
// The game's font through SDL2_ttf: strings rendered to coverage bitmaps on
// the CPU, white glyphs whose alpha is kept as one byte per pixel. Needs no
// window or GL context.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace Nuvra::Platform::Desktop {

/// One byte of coverage per pixel, rows top first, tightly packed.
struct AlphaBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class TtfFont {
public:
    TtfFont() = default;
    ~TtfFont();
    TtfFont(const TtfFont&) = delete;
    TtfFont& operator=(const TtfFont&) = delete;

    /// Opens a TrueType file; false (logged) when it cannot. Starts SDL2_ttf on first use.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return font_ != nullptr; }

    /// Renders one line of UTF-8 at `pixelSize` into `bitmap` (its storage is reused). The
    /// bitmap is the line's full height, so texts of one size line up. False (logged) when
    /// the font is closed or the text cannot be rendered.
    bool Rasterize(std::string_view text, int pixelSize, AlphaBitmap& bitmap);

private:
    _TTF_Font* font_ = nullptr;
    int size_ = 0;
    bool started_ = false;
    std::string scratch_;  // a terminated copy of the text, for the C interface
};

/// The game's font inside an assets folder.
std::filesystem::path GameFontFile(const std::filesystem::path& assetsFolder);

}  // namespace Nuvra::Platform::Desktop
