/*
 * Checks a seeded generator from its raw 32-bit stream up to the draws built on it. Float ranges
 * include both ends, integer ranges leave out the top, and sphere points must be spread evenly. A
 * RandomSource carries its own state, whereas the Random functions share one state, so a test that
 * uses them has to call InitState first. Fixed seeds make the statistical bounds repeatable.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Nuvra::Platform {
namespace {

// Seeds whose first 24-bit draw is all ones / all zeros (found by search).
constexpr std::uint64_t kSeedTopDraw = 19333426;
constexpr std::uint64_t kSeedBottomDraw = 3054910;

TEST(Random, StreamIsTheSameOnEveryStandardLibrary) {
    // xoshiro128** from SplitMix64(12345), computed by an independent implementation.
    RandomSource source(12345);
    const std::uint32_t expected[] = {2314518269u, 2498321016u, 2055377852u, 4042509560u};
    for (std::uint32_t value : expected) EXPECT_EQ(source.NextUInt32(), value);
}

TEST(Random, SameSeedSameDrawsAndInitStateRestarts) {
    RandomSource a(42);
    RandomSource b(42);
    RandomSource other(43);
    std::vector<float> first;
    int differences = 0;
    // Both equal seeds are drawn in step. The third stream may agree by chance now and then, so it
    // has to differ in more than 90 of the 100 draws rather than in all of them.
    for (int i = 0; i < 100; ++i) {
        const float v = a.Value();
        first.push_back(v);
        EXPECT_EQ(v, b.Value());
        if (other.Value() != v) ++differences;
    }
    EXPECT_GT(differences, 90);

    // The state is now 100 draws along, so matching the stored values proves a full restart. The
    // shared generator must then give the same stream as a separate source with that seed.
    a.InitState(42);
    for (float v : first) EXPECT_EQ(a.Value(), v);

    Random::InitState(42);
    for (float v : first) EXPECT_EQ(Random::Value(), v);
    Random::InitState(42);
    EXPECT_EQ(Random::Value(), first[0]);
}

TEST(Random, FloatDrawsStayInsideAndReachBothEnds) {
    RandomSource source(7);
    // Both start outside 0 to 1 on the far side, so the first draw replaces them.
    float lowest = 2.0f;
    float highest = -1.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = source.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float r = source.Range(0.1f, 0.7f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.7f);
        const float reversed = source.Range(5.0f, -3.0f);
        ASSERT_GE(reversed, -3.0f);
        ASSERT_LE(reversed, 5.0f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);

    // An end value is one 24-bit draw in about 16.8 million, too rare for the loop above to rely
    // on, so these seeds force it. The top must be exact even where low plus width rounds in float
    // to something other than the given end.
    EXPECT_EQ(RandomSource(kSeedTopDraw).Value(), 1.0f);
    EXPECT_EQ(RandomSource(kSeedTopDraw).Range(0.1f, 0.7f), 0.7f);
    EXPECT_EQ(RandomSource(kSeedTopDraw).Range(-2.5f, 1e6f), 1e6f);
    EXPECT_EQ(RandomSource(kSeedBottomDraw).Value(), 0.0f);
    EXPECT_EQ(RandomSource(kSeedBottomDraw).Range(0.1f, 0.7f), 0.1f);
    EXPECT_EQ(source.Range(3.5f, 3.5f), 3.5f);
    EXPECT_EQ(source.Range(0.0f, 0.0f), 0.0f);
}

TEST(Random, IntegerDrawsCoverTheRangeButNeverTheTop) {
    const struct {
        int a, b;
    } ranges[] = {{0, 7}, {-3, 2}, {10, 11}, {-1000, 1000}};
    RandomSource source(99);
    for (const auto& r : ranges) {
        std::vector<int> counts(static_cast<std::size_t>(r.b - r.a), 0);
        // With 200 draws per value on average, a value that never turns up means a faulty range
        // rather than bad luck.
        const int draws = 200 * static_cast<int>(counts.size());
        for (int i = 0; i < draws; ++i) {
            const int v = source.Range(r.a, r.b);
            ASSERT_GE(v, r.a);
            ASSERT_LT(v, r.b);
            ++counts[static_cast<std::size_t>(v - r.a)];
        }
        for (std::size_t k = 0; k < counts.size(); ++k) {
            EXPECT_GT(counts[k], 0) << "value " << r.a + static_cast<int>(k) << " of [" << r.a << ", " << r.b << ")";
        }
    }
    // An empty or reversed range has nothing to pick from and returns its first argument.
    EXPECT_EQ(source.Range(5, 5), 5);
    EXPECT_EQ(source.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2 to the power 32 minus 1, which does not fit in an int.
        const int v = source.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        ASSERT_EQ(source.Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    }
}

TEST(Random, SpherePoints) {
    RandomSource source(5);
    int outer = 0;
    int negativeX = 0;
    for (int i = 0; i < 10000; ++i) {
        const glm::vec3 in = source.InsideUnitSphere();
        const float length = std::sqrt(in.x * in.x + in.y * in.y + in.z * in.z);
        ASSERT_LE(length, 1.0f + 1e-6f);
        if (length > 0.9f) ++outer;
        if (in.x < 0.0f) ++negativeX;
        const glm::vec3 on = source.OnUnitSphere();
        ASSERT_NEAR(std::sqrt(on.x * on.x + on.y * on.y + on.z * on.z), 1.0f, 1e-6f);
    }
    // A uniform ball has 27% of its volume beyond radius 0.9 and half of it at x < 0.
    EXPECT_GT(outer, 2000);
    EXPECT_GT(negativeX, 4500);
    EXPECT_LT(negativeX, 5500);
}

}  // namespace
}  // namespace Nuvra::Platform
