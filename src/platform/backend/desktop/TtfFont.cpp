#include "platform/backend/desktop/TtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstring>

#include "platform/app/Log.h"

namespace Nuvra::Platform::Desktop {

TtfFont::~TtfFont() { Close(); }

bool TtfFont::Open(const std::filesystem::path& file) {
    Close();
    if (TTF_Init() != 0) {
        Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
        return false;
    }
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
    if (font_ != nullptr) TTF_CloseFont(font_);
    font_ = nullptr;
    size_ = 0;
    // SDL2_ttf counts its starts, so this only stops it when nothing else uses it.
    if (started_) TTF_Quit();
    started_ = false;
}

bool TtfFont::Rasterize(std::string_view text, int pixelSize, AlphaBitmap& bitmap) {
    if (font_ == nullptr || text.empty() || pixelSize <= 0) return false;
    if (pixelSize != size_) {
        if (TTF_SetFontSize(font_, pixelSize) != 0) {
            Log::Error(std::string("cannot size the font: ") + TTF_GetError());
            return false;
        }
        size_ = pixelSize;
    }
    scratch_.assign(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        Log::Error("cannot render the text \"" + scratch_ + "\": " + TTF_GetError());
        return false;
    }
    // Blended output is 32-bit with an alpha channel; only the alpha is kept.
    const SDL_PixelFormat& format = *surface->format;
    const bool usable = format.BytesPerPixel == 4 && format.Amask != 0;
    if (usable) {
        bitmap.width = surface->w;
        bitmap.height = surface->h;
        bitmap.pixels.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
        SDL_LockSurface(surface);
        const auto* rows = static_cast<const std::uint8_t*>(surface->pixels);
        std::uint8_t* target = bitmap.pixels.data();
        for (int row = 0; row < surface->h; ++row) {
            const std::uint8_t* source = rows + static_cast<std::ptrdiff_t>(row) * surface->pitch;
            for (int column = 0; column < surface->w; ++column, source += 4) {
                Uint32 pixel = 0;
                std::memcpy(&pixel, source, sizeof pixel);
                *target++ = static_cast<std::uint8_t>((pixel & format.Amask) >> format.Ashift);
            }
        }
        SDL_UnlockSurface(surface);
    } else {
        Log::Error("the font renderer returned pixels without alpha");
    }
    SDL_FreeSurface(surface);
    return usable;
}

std::filesystem::path GameFontFile(const std::filesystem::path& assetsFolder) {
    return assetsFolder / "fonts" / "DejaVuSans-Bold.ttf";
}

}  // namespace Nuvra::Platform::Desktop
