#pragma once
// Rendered strings kept as textures between frames. Glyphs are rendered white
// and tinted when drawn, so one texture serves a string at one pixel size in
// every colour. Entries not used for a while go first when the cache is full;
// entries used in the current frame are never replaced, so every texture
// handed out stays valid until the frame ends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Nuvra::Platform::Desktop {

/// A rendered string: a texture of the rasteriser's and its size in pixels.
struct TextTexture {
    unsigned id = 0;
    int width = 0;
    int height = 0;
};

/// Renders strings into textures; the cache decides when.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    /// Renders `text` at `pixelSize` into `texture`, reusing its id when it has one. False when
    /// nothing can be drawn; `texture` then keeps its id for Release.
    virtual bool Render(std::string_view text, int pixelSize, TextTexture& texture) = 0;
    /// Frees what Render made; `texture.id` may be 0.
    virtual void Release(TextTexture& texture) = 0;
};

class TextCache {
public:
    /// Keeps about `budget` strings (at least one); more only while the current frame uses them.
    TextCache(TextRasterizer& rasterizer, std::size_t budget);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Starts a frame: what the last one used may now be replaced, and entries past the budget go.
    void BeginFrame();
    /// The texture of `text` at `pixelSize`, rendered on first use; false when it cannot be drawn
    /// (remembered, so a failing string is not rendered again every frame).
    bool Find(std::string_view text, int pixelSize, TextTexture& texture);
    /// Releases every texture (the rasteriser's context must still be usable).
    void Clear();

    std::size_t Size() const { return entries_.size(); }
    std::size_t Budget() const { return budget_; }

private:
    struct Entry {
        std::string text;
        int pixelSize = 0;
        TextTexture texture;
        bool drawable = false;
        std::uint64_t lastUsed = 0;  // frame number
    };

    Entry* Replaceable();
    void Evict(std::size_t index);

    TextRasterizer& rasterizer_;
    std::size_t budget_;
    std::vector<Entry> entries_;
    std::uint64_t frame_ = 1;
};

}  // namespace Nuvra::Platform::Desktop
