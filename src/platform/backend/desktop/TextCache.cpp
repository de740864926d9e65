#include "platform/backend/desktop/TextCache.h"

#include <algorithm>

namespace Nuvra::Platform::Desktop {
namespace {

// Every page starts with a small solid block in its top left corner; glyphs are placed after it.
constexpr int SolidSize = 3;
constexpr int SolidReserve = SolidSize + 1;
// A blank texel around each glyph's ink, so filtering never picks up a neighbour.
constexpr int Border = 1;
// Not a codepoint: the key of a font's fallback glyph.
constexpr std::uint32_t FallbackKey = 0xFFFFFFFFu;

std::uint64_t GlyphKey(TextCache::FontId font, int size, int outline, std::uint32_t codepoint) {
    return (static_cast<std::uint64_t>(font) << 56) | (static_cast<std::uint64_t>(outline) << 48) |
           (static_cast<std::uint64_t>(size) << 32) | codepoint;
}

std::uint64_t PairKey(TextCache::FontId font, int size, char32_t previous, char32_t next) {
    constexpr std::uint64_t CodepointMask = 0x1FFFFF;  // 21 bits hold every codepoint
    return (static_cast<std::uint64_t>(font) << 53) | (static_cast<std::uint64_t>(size) << 42) |
           ((previous & CodepointMask) << 21) | (next & CodepointMask);
}

}  // namespace

TextCache::TextCache(AtlasTextures& textures, int pageSize, std::size_t maxPages, int firstPageSize)
    : textures_(textures),
      pageSize_(std::max(pageSize, 2 * SolidReserve)),
      firstPageSize_(firstPageSize > 0 ? std::clamp(firstPageSize, 2 * SolidReserve, pageSize_) : pageSize_),
      maxPages_(std::max<std::size_t>(maxPages, 1)) {
    pages_.reserve(maxPages_);
}

TextCache::~TextCache() { Clear(); }

TextCache::FontId TextCache::AddFont(GlyphFont& font) {
    fonts_.push_back(&font);
    return static_cast<FontId>(fonts_.size() - 1);
}

void TextCache::BeginFrame() {
    if (overflowed_) Empty();
}

TextCache::Face TextCache::At(FontId font, int pixelSize, int outline) {
    return Face(*this, font, std::clamp(pixelSize, 1, MaxPixelSize), std::clamp(outline, 0, MaxOutline));
}

LineMetrics TextCache::Face::Line() {
    const std::uint32_t key = (static_cast<std::uint32_t>(font_) << 24) | (static_cast<std::uint32_t>(outline_) << 16) |
                              static_cast<std::uint32_t>(size_);
    const auto found = cache_->lines_.find(key);
    if (found != cache_->lines_.end()) return found->second;
    const LineMetrics line = cache_->fonts_[font_]->Line(size_);
    cache_->lines_.emplace(key, line);
    // The prepared range goes in with the face's first use, so a score that shows a
    // new digit mid-run adds nothing to the atlas in that frame.
    for (char32_t codepoint = cache_->preparedFirst_; codepoint <= cache_->preparedLast_; ++codepoint) {
        cache_->Find(font_, size_, outline_, codepoint);
    }
    return line;
}

const GlyphBox* TextCache::Face::Glyph(char32_t codepoint) { return cache_->Find(font_, size_, outline_, codepoint); }

int TextCache::Face::Kerning(char32_t previous, char32_t next) {
    if (!cache_->fonts_[font_]->Kerns()) return 0;
    const std::uint64_t key = PairKey(font_, size_, previous, next);
    const auto found = cache_->kerning_.find(key);
    if (found != cache_->kerning_.end()) return found->second;
    const int kerning = cache_->fonts_[font_]->Kerning(previous, next, size_);
    cache_->kerning_.emplace(key, kerning);
    return kerning;
}

const AtlasGlyph* TextCache::Find(FontId font, int size, int outline, char32_t codepoint) {
    const std::uint64_t key = GlyphKey(font, size, outline, codepoint);
    const auto found = index_.find(key);
    if (found != index_.end()) return found->second;
    const AtlasGlyph* glyph = nullptr;
    if (fonts_[font]->Provides(codepoint)) {
        glyph = Add(font, size, outline, codepoint);
    } else {
        // Every codepoint the font lacks shares its one fallback glyph.
        const std::uint64_t fallbackKey = GlyphKey(font, size, outline, FallbackKey);
        const auto fallback = index_.find(fallbackKey);
        if (fallback != index_.end()) {
            glyph = fallback->second;
        } else {
            glyph = Add(font, size, outline, codepoint);
            index_.emplace(fallbackKey, glyph);
        }
    }
    index_.emplace(key, glyph);
    return glyph;
}

const AtlasGlyph* TextCache::Add(FontId font, int size, int outline, char32_t codepoint) {
    GlyphBox box;
    const bool rendered = outline > 0 ? fonts_[font]->RenderOutline(codepoint, size, outline, box, bitmap_)
                                      : fonts_[font]->RenderGlyph(codepoint, size, box, bitmap_);
    if (!rendered) return nullptr;
    AtlasGlyph& glyph = glyphs_.emplace_back();
    static_cast<GlyphBox&>(glyph) = box;
    const bool inked = box.width > 0 && box.height > 0 && bitmap_.width == box.width && bitmap_.height == box.height;
    if (!inked) {
        glyph.width = glyph.height = 0;
        return &glyph;
    }
    const int width = box.width + 2 * Border, height = box.height + 2 * Border;
    // A glyph larger than a page is left out rather than ever emptying the atlas for it.
    if (width > pageSize_ - SolidReserve || height > pageSize_ - SolidReserve) return &glyph;
    Page* page = nullptr;
    int x = 0, y = 0;
    if (!Place(width, height, page, x, y)) {
        overflowed_ = true;
        return &glyph;
    }
    padded_.width = width;
    padded_.height = height;
    padded_.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (int row = 0; row < box.height; ++row) {
        const auto source = bitmap_.pixels.begin() + static_cast<std::ptrdiff_t>(row) * box.width;
        std::copy(source, source + box.width,
                  padded_.pixels.begin() + static_cast<std::ptrdiff_t>(row + Border) * width + Border);
    }
    textures_.Upload(page->texture, x, y, padded_);
    const float scale = 1.0f / static_cast<float>(page->size);
    glyph.page = page->texture;
    glyph.u0 = static_cast<float>(x + Border) * scale;
    glyph.v0 = static_cast<float>(y + Border) * scale;
    glyph.u1 = static_cast<float>(x + Border + box.width) * scale;
    glyph.v1 = static_cast<float>(y + Border + box.height) * scale;
    return &glyph;
}

// Shelf packing: a glyph goes right of the last one on the current shelf, else starts a shelf
// below, else moves to the next page (reusing one left from before the atlas emptied).
bool TextCache::Place(int width, int height, Page*& page, int& x, int& y) {
    while (true) {
        if (filling_ < pages_.size()) {
            Page& current = pages_[filling_];
            if (current.cursorX + width > current.size) {
                current.shelfY += current.shelfHeight;
                current.shelfHeight = 0;
                current.cursorX = 0;
            }
            if (current.shelfY + height <= current.size && width <= current.size) {
                page = &current;
                x = current.cursorX;
                y = current.shelfY;
                current.cursorX += width;
                current.shelfHeight = std::max(current.shelfHeight, height);
                return true;
            }
            ++filling_;
            if (filling_ < pages_.size()) OpenPage(pages_[filling_]);
            continue;
        }
        if (pages_.size() >= maxPages_) return false;
        const int size = pages_.empty() ? firstPageSize_ : std::min(2 * pages_.back().size, pageSize_);
        const unsigned texture = textures_.CreatePage(size);
        if (texture == 0) return false;
        Page& fresh = pages_.emplace_back();
        fresh.texture = texture;
        fresh.size = size;
        AlphaBitmap solid{SolidSize, SolidSize, std::vector<std::uint8_t>(SolidSize * SolidSize, 255)};
        textures_.Upload(texture, 0, 0, solid);
        OpenPage(fresh);
        filling_ = pages_.size() - 1;
    }
}

// Glyphs start right of the solid block; the first shelf is at least as tall as it.
void TextCache::OpenPage(Page& page) {
    page.shelfY = 0;
    page.shelfHeight = SolidReserve;
    page.cursorX = SolidReserve;
}

float TextCache::SolidUv() const {
    return (static_cast<float>(SolidSize) * 0.5f) / static_cast<float>(firstPageSize_);
}

// Forgets every glyph but keeps the pages' textures for the refill.
void TextCache::Empty() {
    index_.clear();
    glyphs_.clear();
    filling_ = 0;
    if (!pages_.empty()) OpenPage(pages_.front());
    overflowed_ = false;
}

void TextCache::Clear() {
    Empty();
    for (Page& page : pages_) textures_.ReleasePage(page.texture);
    pages_.clear();
}

}  // namespace Nuvra::Platform::Desktop
