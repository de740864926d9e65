// Sprites by name: rendered once per size shown, textures bounded without ever
// pulling one drawn this frame, and a picture that cannot be read said once.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <string>

#include "platform/app/Log.h"
#include "platform/backend/desktop/SpriteCache.h"
#include "support/AllocationCounter.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

// Stands in for the graphics side in both fixtures below, so the tests can see what the cache
// uploads and lets go. Create hands out ids counting up from 1 and never gives one twice; 0 stays
// free for the cache's answer of "no texture". The ids not yet released sit in `live`, and the
// latest upload's pixels in `lastPixels`, where the disk tests compare one start with the next.
class FakeTextures final : public SpriteTextures {
public:
    unsigned Create(const RgbaBitmap& bitmap) override {
        // Four bytes a pixel with no padding between rows: a 40x20 picture must come as 3200
        // bytes.
        EXPECT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(bitmap.width * bitmap.height * 4));
        live.insert(++last);
        lastPixels = bitmap.pixels;
        return last;
    }
    // erase gives 1 only for an id still live, so a second release, or one of an id never handed
    // out, fails the test.
    void Release(unsigned texture) override { EXPECT_EQ(live.erase(texture), 1u) << "released once"; }
    std::set<unsigned> live;
    unsigned last = 0;
    std::vector<std::uint8_t> lastPixels;
};

class SpriteCacheTest : public ::testing::Test {
protected:
    SpriteCacheTest() { cache.SetFolder(std::filesystem::path(ROLVEX_TEST_DATA) / "ui"); }
    FakeTextures textures;
    // The cache works through `textures`, so it is declared after it: members are destroyed in
    // reverse order, and the cache goes first. The limit of 3 is small enough for a test to fill
    // with three sizes.
    SpriteCache cache{textures, 3};
};

TEST_F(SpriteCacheTest, APictureIsRenderedOncePerSizeAndFramesAtKnownSizesAllocateNothing) {
    const unsigned texture = cache.Texture("half-red", 40, 20);
    ASSERT_NE(texture, 0u);
    EXPECT_FLOAT_EQ(cache.Aspect("half-red"), 2.0f);
    EXPECT_EQ(cache.Renders(), 1u);
    const unsigned larger = cache.Texture("half-red", 80, 40);
    EXPECT_NE(larger, texture) << "a window resize draws it afresh";
    EXPECT_EQ(cache.Renders(), 2u);
    {
        // Counting starts once both sizes exist, so the first renders are left out and only the
        // ten repeated lookups are measured.
        RolvexTest::AllocationCounter counter;
        for (int frame = 0; frame < 5; ++frame) {
            cache.BeginFrame();
            EXPECT_EQ(cache.Texture("half-red", 40, 20), texture);
            EXPECT_EQ(cache.Texture("half-red", 80, 40), larger);
        }
        EXPECT_EQ(counter.Count(), 0);
    }
    EXPECT_EQ(cache.Renders(), 2u) << "nothing rendered again at the sizes it has";
    // Cleared by hand, while the test can still look at `live`; the fixture's own teardown would
    // come after the last check.
    cache.Clear();
    EXPECT_TRUE(textures.live.empty()) << "every texture released";
}

TEST_F(SpriteCacheTest, TexturesAreBoundedAndNoneDrawnThisFrameIsReleased) {
    // No BeginFrame comes between these four calls, so they all belong to one frame. Sizes 10, 11
    // and 12 fill the limit of 3, and 13 has nothing it may push out.
    const unsigned first = cache.Texture("half-red", 10, 10);
    cache.Texture("half-red", 11, 11);
    cache.Texture("half-red", 12, 12);
    EXPECT_EQ(cache.Texture("half-red", 13, 13), 0u) << "all three are drawn this frame: the fourth waits";
    EXPECT_EQ(textures.live.size(), 3u);

    cache.BeginFrame();
    // Asking for 11 and 12 again marks them as drawn in the new frame, which leaves 10 as the one
    // texture that can make room for 13.
    cache.Texture("half-red", 11, 11);
    cache.Texture("half-red", 12, 12);
    EXPECT_NE(cache.Texture("half-red", 13, 13), 0u) << "the one not drawn this frame makes room";
    EXPECT_EQ(textures.live.size(), 3u);
    // Ids are not reused, so a missing `first` means that very texture was released, not that its
    // number passed to another.
    EXPECT_EQ(textures.live.count(first), 0u) << "the least recently drawn went";
    EXPECT_EQ(cache.TextureCount(), 3u);
}

TEST_F(SpriteCacheTest, APictureThatCannotBeReadIsSaidOnceAndDrawsNothing) {
    int warnings = 0;
    // The handler holds a reference to the local `warnings`, so it must be unsubscribed before the
    // test returns.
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
    // Asked for while the handler still listens: a warning for the empty name would make the count
    // 3 instead of 2.
    EXPECT_EQ(cache.Texture("", 32, 32), 0u) << "no name, no picture";
    Log::MessageReceived().Unsubscribe(handler);
    Log::SetEcho(true);
    EXPECT_EQ(warnings, 2) << "one line per name, however often it is asked for";
    EXPECT_EQ(cache.Renders(), 0u);
    EXPECT_TRUE(textures.live.empty());
}


// Pictures drawn once are kept on disk and read back by the next start, pixel for
// pixel; a damaged entry, a changed picture or a folder that cannot be written
// only means drawing again.
class SpriteDiskTest : public ::testing::Test {
protected:
    SpriteDiskTest() {
        // The process id keeps test runs going on side by side out of each other's folders. Only
        // `pictures` is created here; `disk` is cleared and left absent, which lets the last test
        // put a plain file at that path.
        disk = std::filesystem::temp_directory_path() / ("rolvex-sprites-" + std::to_string(::getpid()));
        std::filesystem::remove_all(disk);
        pictures = disk.parent_path() / (disk.filename().string() + "-pictures");
        std::filesystem::create_directories(pictures);
        // The tests change and add pictures, so they work on a copy and leave the shared test data
        // alone.
        std::filesystem::copy_file(std::filesystem::path(ROLVEX_TEST_DATA) / "ui" / "half-red.svg",
                                   pictures / "half-red.svg", std::filesystem::copy_options::overwrite_existing);
    }
    ~SpriteDiskTest() override {
        std::filesystem::remove_all(disk);
        std::filesystem::remove_all(pictures);
    }
    // A fresh cache, as a new start makes it.
    std::unique_ptr<SpriteCache> Start() {
        // Each start gets its own cache, with its counters at zero, but all share `textures`, so
        // `lastPixels` shows the newest upload whichever start made it.
        auto cache = std::make_unique<SpriteCache>(textures, 4);
        cache->SetFolder(pictures);
        cache->SetDiskFolder(disk);
        return cache;
    }
    std::vector<std::filesystem::path> Entries() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(disk)) found.push_back(entry.path());
        // A directory is listed in no promised order; sorting makes the indices the same from call
        // to call.
        std::sort(found.begin(), found.end());
        return found;
    }
    FakeTextures textures;
    std::filesystem::path disk, pictures;
};

TEST_F(SpriteDiskTest, ASecondStartReadsTheSizeAndPixelsBackAndDamageOrAChangeDrawsAgain) {
    std::vector<std::uint8_t> drawn;
    {
        auto first = Start();
        ASSERT_NE(first->Texture("half-red", 40, 20), 0u);
        EXPECT_EQ(first->RendersFromDisk(), 0u);
        // Copied now, because the next upload overwrites `lastPixels`.
        drawn = textures.lastPixels;
    }
    ASSERT_EQ(Entries().size(), 2u) << "the size and the 40x20 pixels";
    {
        auto second = Start();
        EXPECT_FLOAT_EQ(second->Aspect("half-red"), 2.0f) << "the size, read back";
        ASSERT_NE(second->Texture("half-red", 40, 20), 0u);
        EXPECT_EQ(second->RendersFromDisk(), 1u);
        EXPECT_EQ(textures.lastPixels, drawn) << "pixel for pixel";
    }
    // Every kind of damage to the pixels' entry: each is drawn again, and the entry mended.
    const std::filesystem::path pixels = Entries()[0].string().find("-0x0") == std::string::npos ? Entries()[0]
                                                                                                   : Entries()[1];
    // The undamaged length serves twice: half of it is the cut below, and each round must bring
    // the entry back to it.
    const auto original = std::filesystem::file_size(pixels);
    // These run one by one in the loop below, each on the entry the round before has mended, so
    // one kind of damage does not hide another.
    const std::vector<std::pair<const char*, std::function<void()>>> damage = {
        {"cut short", [&] { std::filesystem::resize_file(pixels, original / 2); }},
        {"a byte more", [&] { std::ofstream(pixels, std::ios::app | std::ios::binary) << 'x'; }},
        {"emptied", [&] { std::filesystem::resize_file(pixels, 0); }},
        {"a foreign header", [&] {
             // Opening for both reading and writing does not truncate, so only the first four
             // bytes change. The length stays right, and the header alone must give the entry
             // away.
             std::fstream file(pixels, std::ios::in | std::ios::out | std::ios::binary);
             file.write("JUNK", 4);
         }},
    };
    for (const auto& [name, harm] : damage) {
        harm();
        auto again = Start();
        ASSERT_NE(again->Texture("half-red", 40, 20), 0u) << name;
        EXPECT_EQ(again->RendersFromDisk(), 0u) << name << ": drawn again, not read";
        EXPECT_EQ(std::filesystem::file_size(pixels), original) << name << ": and written anew";
    }
    // A changed picture has another hash: its old entries are not used.
    {
        // An SVG comment alters the file's bytes but not what it draws, so it is the content that
        // must be noticed. The block closes the stream, so the text is on disk before the next
        // start reads it.
        std::ofstream svg(pictures / "half-red.svg", std::ios::app);
        svg << "\n<!-- changed -->\n";
    }
    auto changed = Start();
    ASSERT_NE(changed->Texture("half-red", 40, 20), 0u);
    EXPECT_EQ(changed->RendersFromDisk(), 0u);
}

TEST_F(SpriteDiskTest, APictureThatIsNoFileIsSaidOnceAndNeitherThrowsNorBlocks) {
    // A folder in the picture's place made the stream throw; a FIFO would block its read.
    std::filesystem::create_directory(pictures / "folder.svg");
    ASSERT_EQ(::mkfifo((pictures / "fifo.svg").c_str(), 0600), 0);
    int warnings = 0;
    auto handler = Log::MessageEvent::Handler::FromCallable(
        [&](const std::string& message, const std::string&, LogType type) {
            // Only warnings with this wording count. Two frames ask twice for each of two names,
            // eight calls in all, and must give two lines.
            warnings += type == LogType::Warning && message.find("not a regular file") != std::string::npos;
        });
    Log::SetEcho(false);
    Log::MessageReceived().Subscribe(handler);
    const std::unique_ptr<SpriteCache> cache = Start();
    for (int frame = 0; frame < 2; ++frame) {
        cache->BeginFrame();
        for (const char* name : {"folder", "fifo"}) {
            EXPECT_EQ(cache->Texture(name, 16, 16), 0u) << name;
            EXPECT_EQ(cache->Aspect(name), 0.0f) << name;
        }
    }
    EXPECT_NE(cache->Texture("half-red", 16, 16), 0u) << "the other pictures still draw";
    Log::MessageReceived().Unsubscribe(handler);
    Log::SetEcho(true);
    EXPECT_EQ(warnings, 2);
}

TEST_F(SpriteDiskTest, AFolderThatCannotBeWrittenOnlyMeansDrawingAgain) {
    // A file where the folder should be: nothing can be kept there.
    std::ofstream(disk) << "not a folder";
    auto cache = Start();
    EXPECT_NE(cache->Texture("half-red", 40, 20), 0u);
    EXPECT_FLOAT_EQ(cache->Aspect("half-red"), 2.0f);
    // A second start over the same blocked path: had anything been kept by the first, it would
    // show here as a render from disk.
    auto next = Start();
    EXPECT_NE(next->Texture("half-red", 40, 20), 0u);
    EXPECT_EQ(next->RendersFromDisk(), 0u);
    std::filesystem::remove(disk);
}

}  // namespace
