// Rendered strings: one render per (string, pixel size), the least recently
// used go first, nothing the current frame uses is replaced, and hits allocate nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/desktop/TextCache.h"
#include "support/AllocationCounter.h"

using namespace Nuvra::Platform::Desktop;

namespace {

// Hands out numbered textures sized from the string, and records every call.
class FakeRasterizer final : public TextRasterizer {
public:
    bool Render(std::string_view text, int pixelSize, TextTexture& texture) override {
        rendered.emplace_back(text);
        if (text == "broken") return false;
        if (texture.id == 0) texture.id = ++lastId;
        texture.width = static_cast<int>(text.size()) * pixelSize;
        texture.height = pixelSize;
        return true;
    }
    void Release(TextTexture& texture) override {
        if (texture.id != 0) released.push_back(texture.id);
        texture = {};
    }

    std::vector<std::string> rendered;
    std::vector<unsigned> released;
    unsigned lastId = 0;
};

class TextCacheTest : public ::testing::Test {
protected:
    TextTexture Get(std::string_view text, int size = 20) {
        TextTexture texture;
        EXPECT_TRUE(cache.Find(text, size, texture)) << text;
        return texture;
    }

    FakeRasterizer fake;
    TextCache cache{fake, 3};
};

TEST_F(TextCacheTest, AStringIsRenderedOncePerPixelSize) {
    cache.BeginFrame();
    const TextTexture first = Get("Score");
    cache.BeginFrame();
    const TextTexture again = Get("Score");
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.width, 100);
    EXPECT_EQ(again.height, 20);
    EXPECT_EQ(fake.rendered.size(), 1u);

    const TextTexture larger = Get("Score", 40);
    EXPECT_NE(larger.id, first.id);
    EXPECT_EQ(larger.height, 40);
    EXPECT_EQ(Get("Scores").id, 3u) << "a longer string is another entry, not a prefix match";
    EXPECT_EQ(fake.rendered.size(), 3u);
}

TEST_F(TextCacheTest, TheLeastRecentlyUsedStringMakesRoom) {
    cache.BeginFrame();
    const unsigned a = Get("a").id;
    cache.BeginFrame();
    const unsigned b = Get("b").id;
    cache.BeginFrame();
    Get("c");
    cache.BeginFrame();
    Get("a");  // now b is the oldest
    cache.BeginFrame();
    const TextTexture d = Get("d");
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(d.id, b) << "the evicted entry's texture is reused";
    EXPECT_TRUE(fake.released.empty());

    fake.rendered.clear();
    cache.BeginFrame();
    EXPECT_EQ(Get("a").id, a);
    Get("c");
    Get("d");
    EXPECT_TRUE(fake.rendered.empty()) << "the kept strings are still cached";
    Get("b");
    EXPECT_EQ(fake.rendered, std::vector<std::string>{"b"}) << "the evicted string renders again";
}

TEST_F(TextCacheTest, StringsOfTheCurrentFrameAreNeverReplaced) {
    cache.BeginFrame();
    std::vector<TextTexture> shown;
    for (const char* text : {"1", "2", "3", "4", "5"}) shown.push_back(Get(text));
    EXPECT_EQ(cache.Size(), 5u) << "past the budget while one frame shows them all";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) EXPECT_NE(shown[i].id, shown[j].id);
    }
    EXPECT_TRUE(fake.released.empty());

    cache.BeginFrame();
    EXPECT_EQ(cache.Size(), cache.Budget()) << "trimmed at the next frame";
    ASSERT_EQ(fake.released.size(), 2u);
}

TEST_F(TextCacheTest, AStringThatCannotRenderIsNotTriedEveryFrame) {
    for (int frame = 0; frame < 3; ++frame) {
        cache.BeginFrame();
        TextTexture texture;
        EXPECT_FALSE(cache.Find("broken", 20, texture));
    }
    EXPECT_EQ(fake.rendered.size(), 1u);
}

TEST_F(TextCacheTest, ClearReleasesEveryTexture) {
    cache.BeginFrame();
    Get("x");
    Get("y");
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    EXPECT_EQ(fake.released.size(), 2u);
}

TEST_F(TextCacheTest, FramesOfCachedStringsAllocateNothing) {
    const std::string texts[] = {"Score 12345678901234567890", "Best 98765432109876543210", "Gems"};
    cache.BeginFrame();
    for (const std::string& text : texts) Get(text);
    RolvexTest::AllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) {
        cache.BeginFrame();
        for (const std::string& text : texts) Get(text);
    }
    EXPECT_EQ(counter.Count(), 0);
}

}  // namespace
