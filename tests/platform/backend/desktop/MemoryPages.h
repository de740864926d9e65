/*
 * Implements the atlas texture interface with alpha bitmaps in a map keyed by page id. A page
 * starts zeroed, takes uploads that must fit inside it, and is dropped on release; uploading to or
 * sampling an id not in the map throws.
 */
#pragma once
// Atlas pages kept in memory, so tests can read back what the text cache uploaded.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "platform/backend/desktop/TextCache.h"

namespace Nuvra::Platform::Desktop {

class MemoryPages final : public AtlasTextures {
public:
    unsigned CreatePage(int size) override {
        // Ids start at 1 and are not reused after a release.
        pages[++lastId] = {size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size), 0)};
        return lastId;
    }
    void Upload(unsigned page, int x, int y, const AlphaBitmap& bitmap) override {
        AlphaBitmap& target = pages.at(page);
        // A failed assertion returns from this function, so an overhanging upload copies nothing.
        ASSERT_GE(x, 0);
        ASSERT_GE(y, 0);
        ASSERT_LE(x + bitmap.width, target.width);
        ASSERT_LE(y + bitmap.height, target.height);
        for (int row = 0; row < bitmap.height; ++row) {
            for (int column = 0; column < bitmap.width; ++column) {
                target.pixels[static_cast<std::size_t>((y + row) * target.width + x + column)] =
                    bitmap.pixels[static_cast<std::size_t>(row * bitmap.width + column)];
            }
        }
    }
    void ReleasePage(unsigned page) override { pages.erase(page); }

    // Truncates to the texel holding the point: on a page 64 wide, u = 0.5 reads column 32. Both
    // coordinates must stay below 1.
    std::uint8_t Texel(unsigned page, float u, float v) const {
        const AlphaBitmap& bitmap = pages.at(page);
        return bitmap
            .pixels[static_cast<std::size_t>(static_cast<int>(v * static_cast<float>(bitmap.height)) * bitmap.width +
                                             static_cast<int>(u * static_cast<float>(bitmap.width)))];
    }

    std::map<unsigned, AlphaBitmap> pages;
    unsigned lastId = 0;
};

}  // namespace Nuvra::Platform::Desktop
