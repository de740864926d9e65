#pragma once
// The game's font through SDL2_ttf: glyphs (and, for comparison, whole
// strings) rendered to coverage bitmaps on the CPU, white, with the alpha kept
// as one byte per pixel. Needs no window or GL context.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/backend/desktop/TextCache.h"

struct _TTF_Font;

namespace Nuvra::Platform::Desktop {

class TtfFont final : public GlyphFont {
public:
    TtfFont() = default;
    ~TtfFont() override;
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

    /// Ascent and height of a line; zeros when the font is closed.
    LineMetrics Line(int pixelSize) override;
    bool Provides(char32_t codepoint) override;
    /// The ink exactly as a rendered string holds it: same hinting, same pixels.
    bool RenderGlyph(char32_t codepoint, int pixelSize, GlyphBox& box, AlphaBitmap& bitmap) override;
    bool Kerns() const override { return kerning_ && font_ != nullptr; }
    /// From the font's kerning table, in whole pixels, when kerning is on; otherwise 0.
    int Kerning(char32_t previous, char32_t next, int pixelSize) override;
    /// SDL2_ttf's stroke around the glyph, cropped to its ink. Changing the width empties
    /// SDL2_ttf's own glyph cache, so a face's outlines get an instance of their own.
    bool RenderOutline(char32_t codepoint, int pixelSize, int outline, GlyphBox& box, AlphaBitmap& bitmap) override;
    /// Off by default: whole strings from SDL2_ttf's shaper never took the game font's kerning
    /// table (the shaper reads kerning from positioning tables the font lacks), so glyphs set
    /// without it look as those strings did.
    void SetKerning(bool on) { kerning_ = on; }

private:
    bool Resize(int pixelSize);
    // Every other call draws without an outline.
    void Outline(int outline);

    _TTF_Font* font_ = nullptr;
    int size_ = 0;
    int outline_ = 0;
    bool started_ = false;
    bool kerning_ = false;
    std::string scratch_;  // a terminated copy of the text, for the C interface
};

}  // namespace Nuvra::Platform::Desktop
