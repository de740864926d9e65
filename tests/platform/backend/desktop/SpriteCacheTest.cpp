// Sprites by name: rendered once per size shown, textures bounded without ever
// pulling one drawn this frame, and a picture that cannot be read said once.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/app/Log.h"
#include "platform/backend/desktop/SpriteCache.h"
#include "support/AllocationCounter.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

// Hands out texture ids without a GPU and remembers which are still held. Ids count up from 1 and
// are not reused, so 0 stays free for "no texture" and a new texture cannot be mistaken for a
// released one.
class FakeTextures final : public SpriteTextures {
public:
    unsigned Create(const RgbaBitmap& bitmap) override {
        EXPECT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(bitmap.width * bitmap.height * 4));
        live.insert(++last);
        return last;
    }
    // erase returns 0 for an id that is unknown or already gone, so a double release fails the
    // test here.
    void Release(unsigned texture) override { EXPECT_EQ(live.erase(texture), 1u) << "released once"; }
    std::set<unsigned> live;
    unsigned last = 0;
};

class SpriteCacheTest : public ::testing::Test {
protected:
    SpriteCacheTest() { cache.SetFolder(std::filesystem::path(ROLVEX_TEST_DATA) / "ui"); }
    FakeTextures textures;
    // Holds at most three textures. It is given the fake above, which therefore has to be declared
    // first so that it is built earlier and destroyed later.
    SpriteCache cache{textures, 3};
};

TEST_F(SpriteCacheTest, APictureIsRenderedOncePerSizeAndFramesAtKnownSizesAllocateNothing) {
    const unsigned texture = cache.Texture("half-red", 40, 20);
    ASSERT_NE(texture, 0u);
    // Width over height of the picture itself: 40 / 20 = 2, whatever size was drawn.
    EXPECT_FLOAT_EQ(cache.Aspect("half-red"), 2.0f);
    EXPECT_EQ(cache.Renders(), 1u);
    const unsigned larger = cache.Texture("half-red", 80, 40);
    EXPECT_NE(larger, texture) << "a window resize draws it afresh";
    EXPECT_EQ(cache.Renders(), 2u);
    {
        // Counting starts after both sizes have been rendered, so just lookups fall inside this
        // scope; it ends before Clear.
        RolvexTest::AllocationCounter counter;
        for (int frame = 0; frame < 5; ++frame) {
            cache.BeginFrame();
            EXPECT_EQ(cache.Texture("half-red", 40, 20), texture);
            EXPECT_EQ(cache.Texture("half-red", 80, 40), larger);
        }
        EXPECT_EQ(counter.Count(), 0);
    }
    EXPECT_EQ(cache.Renders(), 2u) << "nothing rendered again at the sizes it has";
    cache.Clear();
    EXPECT_TRUE(textures.live.empty()) << "every texture released";
}

TEST_F(SpriteCacheTest, TexturesAreBoundedAndNoneDrawnThisFrameIsReleased) {
    // No BeginFrame comes between these calls, so the three textures and the refused fourth belong
    // to the same frame.
    const unsigned first = cache.Texture("half-red", 10, 10);
    cache.Texture("half-red", 11, 11);
    cache.Texture("half-red", 12, 12);
    EXPECT_EQ(cache.Texture("half-red", 13, 13), 0u) << "all three are drawn this frame: the fourth waits";
    EXPECT_EQ(textures.live.size(), 3u);

    cache.BeginFrame();
    // Asking for 11 and 12 again marks them as drawn in the new frame. That leaves the 10 x 10
    // texture as the one that may go when 13 needs its place.
    cache.Texture("half-red", 11, 11);
    cache.Texture("half-red", 12, 12);
    EXPECT_NE(cache.Texture("half-red", 13, 13), 0u) << "the one not drawn this frame makes room";
    EXPECT_EQ(textures.live.size(), 3u);
    EXPECT_EQ(textures.live.count(first), 0u) << "the least recently drawn went";
    EXPECT_EQ(cache.TextureCount(), 3u);
}

// Two names are asked for in each of three frames, and Aspect asks for one of them as well. The
// failure has to be remembered by name for this to give two warnings and no repeated attempts.
TEST_F(SpriteCacheTest, APictureThatCannotBeReadIsSaidOnceAndDrawsNothing) {
    int warnings = 0;
    auto handler = Log::MessageEvent::Handler::FromCallable(
        [&](const std::string&, const std::string&, LogType type) { warnings += type == LogType::Warning; });
    Log::SetEcho(false);
    Log::MessageReceived().Subscribe(handler);
    for (int frame = 0; frame < 3; ++frame) {
        cache.BeginFrame();
        EXPECT_EQ(cache.Texture("missing", 32, 32), 0u);
        EXPECT_EQ(cache.Aspect("missing"), 0.0f);
        EXPECT_EQ(cache.Texture("broken", 32, 32), 0u);
    }
    EXPECT_EQ(cache.Texture("", 32, 32), 0u) << "no name, no picture";
    // The handler refers to the local counter, so it is removed before the test returns.
    Log::MessageReceived().Unsubscribe(handler);
    Log::SetEcho(true);
    EXPECT_EQ(warnings, 2) << "one line per name, however often it is asked for";
    EXPECT_EQ(cache.Renders(), 0u);
    EXPECT_TRUE(textures.live.empty());
}

}  // namespace
