/*
 * Opens a font through SDL2_ttf and turns its glyphs, outline rings and whole strings into
 * one-byte coverage bitmaps with their metrics. The library keeps the pixel size and outline width
 * as state on the font, so the measuring and rendering methods set what they need through Resize
 * and Outline first, and the two fields remember what was last set. Text is drawn in white and
 * CopyAlpha keeps only its alpha. Until Open succeeds Resize refuses, and callers get false, zero
 * or empty metrics. The functions at the end only build paths.
 */
#include "platform/backend/desktop/TtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/app/Log.h"

namespace Nuvra::Platform::Desktop {
namespace {

// Copies the alpha of `width` x `height` pixels of a blended surface from (`left`, `top`) into
// `bitmap`; pixels outside the surface are blank. False when the surface has no alpha.
bool CopyAlpha(SDL_Surface& surface, int left, int top, int width, int height, AlphaBitmap& bitmap) {
    // The loop below reads whole 32-bit pixels, so any other pixel size is refused before `bitmap`
    // is touched.
    const SDL_PixelFormat& format = *surface.format;
    if (format.BytesPerPixel != 4 || format.Amask == 0) {
        Log::Error("the font renderer returned pixels without alpha");
        return false;
    }
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    SDL_LockSurface(&surface);
    const auto* rows = static_cast<const std::uint8_t*>(surface.pixels);
    // The column range is clipped to the surface. With a surface 10 wide, `left` 4 and `width` 8,
    // columns 4 to 9 are copied and the last two of each target row keep the zeros assigned above.
    const int firstColumn = std::max(left, 0), lastColumn = std::min(left + width, surface.w);
    for (int row = std::max(top, 0); row < std::min(top + height, surface.h); ++row) {
        // Surface rows are stepped by `pitch`, which may include padding, while the target rows
        // are tightly packed.
        const std::uint8_t* source = rows + static_cast<std::ptrdiff_t>(row) * surface.pitch + firstColumn * 4;
        std::uint8_t* target =
            bitmap.pixels.data() + static_cast<std::ptrdiff_t>(row - top) * width + (firstColumn - left);
        for (int column = firstColumn; column < lastColumn; ++column, source += 4) {
            Uint32 pixel = 0;
            // Copying the bytes avoids reading them through a pointer of another type; the mask
            // and shift then find alpha wherever the format puts it.
            std::memcpy(&pixel, source, sizeof pixel);
            *target++ = static_cast<std::uint8_t>((pixel & format.Amask) >> format.Ashift);
        }
    }
    SDL_UnlockSurface(&surface);
    return true;
}

}  // namespace

TtfFont::~TtfFont() { Close(); }

bool TtfFont::Open(const std::filesystem::path& file) {
    // Releases an earlier font and its library start first, so opening again keeps TTF_Init and
    // TTF_Quit paired.
    Close();
    if (TTF_Init() != 0) {
        Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
        return false;
    }
    // Set before the font is opened, so that Close on the failure path below also undoes TTF_Init.
    started_ = true;
    // The size is set for each string; any size opens the file.
    constexpr int OpeningSize = 16;
    font_ = TTF_OpenFont(file.string().c_str(), OpeningSize);
    if (font_ == nullptr) {
        Log::Error("font " + file.string() + ": " + TTF_GetError());
        Close();
        return false;
    }
    size_ = OpeningSize;
    return true;
}

void TtfFont::Close() {
    // The font has to go before TTF_Quit. Resetting the fields makes a second Close do nothing and
    // stops a later font from inheriting this one's size or outline.
    if (font_ != nullptr) TTF_CloseFont(font_);
    font_ = nullptr;
    size_ = 0;
    outline_ = 0;
    // SDL2_ttf counts its starts, so this only stops it when nothing else uses it.
    if (started_) TTF_Quit();
    started_ = false;
}

bool TtfFont::Resize(int pixelSize) {
    if (font_ == nullptr || pixelSize <= 0) return false;
    // Setting a size makes SDL2_ttf drop its cached glyphs, so an unchanged size is not set again.
    // `size_` changes only after success, so a failed size is tried again next time.
    if (pixelSize == size_) return true;
    if (TTF_SetFontSize(font_, pixelSize) != 0) {
        Log::Error(std::string("cannot size the font: ") + TTF_GetError());
        return false;
    }
    size_ = pixelSize;
    return true;
}

bool TtfFont::Rasterize(std::string_view text, int pixelSize, AlphaBitmap& bitmap) {
    if (text.empty() || !Resize(pixelSize)) return false;
    // An earlier RenderOutline may have left a stroke width on the font, which would thicken this
    // text.
    Outline(0);
    // A string_view need not end in a null byte, and SDL2_ttf needs one; the member's storage is
    // reused between calls.
    scratch_.assign(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        Log::Error("cannot render the text \"" + scratch_ + "\": " + TTF_GetError());
        return false;
    }
    const bool usable = CopyAlpha(*surface, 0, 0, surface->w, surface->h, bitmap);
    SDL_FreeSurface(surface);
    return usable;
}

LineMetrics TtfFont::Line(int pixelSize) {
    if (!Resize(pixelSize)) return {};
    Outline(0);
    return {TTF_FontAscent(font_), TTF_FontHeight(font_)};
}

bool TtfFont::Provides(char32_t codepoint) {
    return font_ != nullptr && TTF_GlyphIsProvided32(font_, static_cast<Uint32>(codepoint)) != 0;
}

// Needs an open font, which callers ensure by calling it only after Resize has succeeded.
void TtfFont::Outline(int outline) {
    if (outline == outline_) return;
    TTF_SetFontOutline(font_, outline);
    outline_ = outline;
}

bool TtfFont::RenderGlyph(char32_t codepoint, int pixelSize, GlyphBox& box, AlphaBitmap& bitmap) {
    if (!Resize(pixelSize)) return false;
    Outline(0);
    const auto character = static_cast<Uint32>(codepoint);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, character, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        Log::Error(std::string("cannot measure a glyph: ") + TTF_GetError());
        return false;
    }
    // Metrics are measured from the baseline with y up, so the box's top is `maxY`. With x from 1
    // to 9 and y from -2 to 10 the box is 8 x 12; an ascent of 14 then puts its ink at column 1,
    // row 4 of the surface.
    box = {minX, maxY, maxX - minX, maxY - minY, advance};
    bitmap.width = bitmap.height = 0;
    bitmap.pixels.clear();
    // A blank glyph such as a space still succeeds: the box has no size but keeps its advance, so
    // the pen moves on.
    if (box.width <= 0 || box.height <= 0) {
        box.width = box.height = 0;
        return true;
    }
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, character, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        Log::Error(std::string("cannot render a glyph: ") + TTF_GetError());
        return false;
    }
    // The glyph is rendered as a one-glyph line: the pen starts right of any ink left of it, and
    // the line's top is above any ink reaching past the ascent.
    const int ascent = TTF_FontAscent(font_);
    const bool usable =
        CopyAlpha(*surface, std::max(minX, 0), std::max(ascent - maxY, 0), box.width, box.height, bitmap);
    SDL_FreeSurface(surface);
    return usable;
}

int TtfFont::Kerning(char32_t previous, char32_t next, int pixelSize) {
    if (!Kerns() || !Resize(pixelSize)) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font_, static_cast<Uint32>(previous), static_cast<Uint32>(next));
}

bool TtfFont::RenderOutline(char32_t codepoint, int pixelSize, int outline, GlyphBox& box, AlphaBitmap& bitmap) {
    if (outline <= 0 || !Resize(pixelSize)) return false;
    Outline(outline);
    const auto character = static_cast<Uint32>(codepoint);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, character, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        Log::Error(std::string("cannot measure a glyph: ") + TTF_GetError());
        return false;
    }
    bitmap.width = bitmap.height = 0;
    bitmap.pixels.clear();
    box = {minX - outline, maxY + outline, 0, 0, advance};
    // With no ink there is nothing to stroke; the box stays 0 x 0 with its advance, and the bitmap
    // is empty.
    if (maxX <= minX || maxY <= minY) return true;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, character, SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        Log::Error(std::string("cannot render a glyph outline: ") + TTF_GetError());
        return false;
    }
    // Where the stroke sits in the surface differs between SDL2_ttf versions; its ink does not.
    // The box keeps its size; whoever draws it centres it on the glyph's own ink.
    const bool usable = CopyAlpha(*surface, 0, 0, surface->w, surface->h, bitmap);
    SDL_FreeSurface(surface);
    if (!usable) return false;
    // The bounds start inside out, so a surface without ink leaves them that way and is caught
    // after the loop. `right` and `bottom` are one past the last inked pixel: ink in columns 2 to
    // 11 gives 2 and 12, a width of 10.
    int left = bitmap.width, right = 0, top = bitmap.height, bottom = 0;
    for (int row = 0; row < bitmap.height; ++row) {
        for (int column = 0; column < bitmap.width; ++column) {
            if (bitmap.pixels[static_cast<std::size_t>(row * bitmap.width + column)] == 0) continue;
            left = std::min(left, column);
            right = std::max(right, column + 1);
            top = std::min(top, row);
            bottom = std::max(bottom, row + 1);
        }
    }
    if (right <= left || bottom <= top) {
        bitmap.width = bitmap.height = 0;
        bitmap.pixels.clear();
        return true;
    }
    const int width = right - left, height = bottom - top;
    // Rows are packed in place, top first. A row's target never lies past its source, because
    // `width` is at most the old width, so no pixel is overwritten before it has been read.
    // `bitmap.width` must keep the old width until the loop is done.
    for (int row = 0; row < height; ++row) {
        const auto source = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>((row + top) * bitmap.width + left);
        std::copy(source, source + width, bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row * width));
    }
    bitmap.pixels.resize(static_cast<std::size_t>(width * height));
    bitmap.width = box.width = width;
    bitmap.height = box.height = height;
    return true;
}

std::filesystem::path GameFontFile(const std::filesystem::path& assetsFolder) {
    return assetsFolder / "fonts" / "DejaVuSans-Bold.ttf";
}

// The path is not checked here, so a missing file only shows when Open fails on it. Ui, and any
// value without a case, gets the font from the assets folder.
std::filesystem::path FaceFile(FontFace face, const std::filesystem::path& assetsFolder) {
    switch (face) {
        case FontFace::Display:
            return "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
        case FontFace::Icons:
            return "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
        case FontFace::System:
            return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        case FontFace::Ui:
            break;
    }
    return GameFontFile(assetsFolder);
}

}  // namespace Nuvra::Platform::Desktop
