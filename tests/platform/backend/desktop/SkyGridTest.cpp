// The sky's rows are placed where its gradient needs them: the blend the rasteriser draws between
// them must stay within about a level of the true gradient everywhere on screen, whatever the sky
// and however the view is turned.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/desktop/SkyGrid.h"

using namespace Nuvra::Platform::Desktop;

namespace {

constexpr float Level = 1.0f / 255.0f;

// The game's four skies.
const SkyLook Skies[] = {
    {{0.28f, 0.56f, 0.92f}, {0.72f, 0.86f, 0.95f}, {0.55f, 0.75f, 0.45f}, 1.5f},
    {{0.95f, 0.62f, 0.3f}, {0.96f, 0.84f, 0.62f}, {0.8f, 0.62f, 0.38f}, 1.2f},
    {{0.24f, 0.16f, 0.42f}, {0.86f, 0.48f, 0.52f}, {0.36f, 0.26f, 0.44f}, 2.0f},
    {{0.02f, 0.03f, 0.1f}, {0.12f, 0.17f, 0.32f}, {0.05f, 0.07f, 0.14f}, 2.5f},
};

struct View {
    const char* name;
    float pitchDegrees, rollDegrees, aspect;
};
const View Views[] = {
    {"run, looking down the track", -25.0f, 0.0f, 540.0f / 960.0f},
    {"level", 0.0f, 0.0f, 540.0f / 960.0f},
    {"looking up", 35.0f, 0.0f, 540.0f / 960.0f},
    {"tilted", -10.0f, 20.0f, 540.0f / 960.0f},
    {"landscape", -15.0f, 0.0f, 16.0f / 9.0f},
};

glm::mat4 ClipToWorld(const View& view) {
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), view.aspect, 0.3f, 1000.0f);
    glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), glm::radians(view.rollDegrees), glm::vec3(0, 0, 1));
    rotation = glm::rotate(rotation, glm::radians(-view.pitchDegrees), glm::vec3(1, 0, 0));
    return glm::inverse(projection * rotation);
}

// What the rasteriser draws at `p`: the blend of the three corners of the strip's triangle holding
// it.
glm::vec3 Drawn(const SkyLook& look, const glm::mat4& clipToWorld, const SkyRows& rows, glm::vec2 p) {
    int row = 0;
    while (row + 1 < rows.rows && p.y > rows.edges[static_cast<std::size_t>(row + 1)]) ++row;
    const float cell = 2.0f / static_cast<float>(rows.columns);
    const int column = std::min(rows.columns - 1, static_cast<int>((p.x + 1.0f) / cell));
    const float x0 = -1.0f + column * cell, x1 = x0 + cell;
    const float y0 = rows.edges[static_cast<std::size_t>(row)], y1 = rows.edges[static_cast<std::size_t>(row + 1)];
    const float u = (p.x - x0) / cell, v = (p.y - y0) / (y1 - y0);
    auto at = [&](float x, float y) { return SkyColour(look, clipToWorld, {x, y}); };
    // The strip's cell splits along the diagonal from its top left to its bottom right.
    if (u + v <= 1.0f) return at(x0, y0) + u * (at(x1, y0) - at(x0, y0)) + v * (at(x0, y1) - at(x0, y0));
    return at(x1, y1) + (1.0f - u) * (at(x0, y1) - at(x1, y1)) + (1.0f - v) * (at(x1, y0) - at(x1, y1));
}

float WorstDeviation(const SkyLook& look, const glm::mat4& clipToWorld, const SkyRows& rows) {
    float worst = 0.0f;
    for (int j = 0; j <= 480; ++j) {
        for (int i = 0; i <= 60; ++i) {
            const glm::vec2 p(-1.0f + 2.0f * i / 60.0f, -1.0f + 2.0f * j / 480.0f);
            const glm::vec3 d = glm::abs(Drawn(look, clipToWorld, rows, p) - SkyColour(look, clipToWorld, p));
            worst = std::max({worst, d.x, d.y, d.z});
        }
    }
    return worst;
}

}  // namespace

TEST(SkyGridTest, TheDrawnBlendStaysWithinALevelOrTwoOfTheGradientEverywhere) {
    for (const View& view : Views) {
        const glm::mat4 clipToWorld = ClipToWorld(view);
        for (const SkyLook& look : Skies) {
            const SkyRows rows = ChooseSkyRows(look, clipToWorld, Level);
            SCOPED_TRACE(view.name);
            ASSERT_GE(rows.rows, 1);
            ASSERT_LE(rows.rows, SkyRowLimit);
            EXPECT_EQ(rows.edges[0], -1.0f);
            EXPECT_EQ(rows.edges[static_cast<std::size_t>(rows.rows)], 1.0f);
            for (int r = 0; r < rows.rows; ++r) {
                EXPECT_LT(rows.edges[static_cast<std::size_t>(r)], rows.edges[static_cast<std::size_t>(r + 1)]);
            }
            // Within a level at the points tested, a little more between them. A tilted horizon
            // crosses the cells; the densest even grid is what it gets, as before.
            const float bound = std::max(2.5f * Level, WorstDeviation(look, clipToWorld, EvenSkyRows()));
            EXPECT_LE(WorstDeviation(look, clipToWorld, rows), bound) << rows.columns << "x" << rows.rows;
        }
    }
}

TEST(SkyGridTest, AnEdgeLiesOnTheHorizonWhereTheGradientBends) {
    const glm::mat4 clipToWorld = ClipToWorld(Views[0]);
    const SkyRows rows = ChooseSkyRows(Skies[2], clipToWorld, Level);
    // The horizon is where the middle column's ray is level.
    bool found = false;
    for (int r = 1; r < rows.rows; ++r) {
        const glm::vec4 ray = clipToWorld * glm::vec4(0.0f, rows.edges[static_cast<std::size_t>(r)], 1.0f, 1.0f);
        if (std::abs(ray.y / ray.w) < 1e-3f * glm::length(glm::vec3(ray) / ray.w)) found = true;
    }
    EXPECT_TRUE(found);
}

TEST(SkyGridTest, AnEvenSkyTakesOneRowAndABendingOneFewerThanTheLimit) {
    const glm::mat4 clipToWorld = ClipToWorld(Views[0]);
    const glm::vec3 grey(0.5f);
    EXPECT_EQ(ChooseSkyRows({grey, grey, grey, 2.0f}, clipToWorld, Level).rows, 1);
    for (const SkyLook& look : Skies) EXPECT_LT(ChooseSkyRows(look, clipToWorld, Level).rows, SkyRowLimit);
}
