// The game's registration with the game services: lookups by any of an
// entry's ids, and every kind of mistake as one line naming the file and field.

#include <gtest/gtest.h>

#include <string>

#include "platform/services/GameServiceCatalogue.h"

using namespace Nuvra::Platform::Services;

namespace {

// The valid document that the failing cases are derived from. The second achievement is the one
// most of them edit, so its id, name and goal each appear only once in the text.
const char* const kCatalogue = R"({
  "leaderboards": [{"ids": ["android.best", "ios.best"], "name": "Best Score"}],
  "achievements": [{"ids": ["android.a", "ios.a"], "name": "First", "goal": "Do it once"},
                   {"ids": ["android.b"], "name": "Second", "goal": "Do it twice"}]
})";

// Replaces the first occurrence of a piece of the valid document, so each case differs from it by
// one mistake. If the piece is not found, the expectation fails and the text comes back unchanged,
// which keeps an outdated case from going unnoticed.
std::string With(const std::string& from, const std::string& to) {
    std::string text = kCatalogue;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(GameServiceCatalogueTest, EntriesAreFoundByAnyOfTheirIdsAndKeepTheirOrder) {
    const auto loaded = LoadGameServiceCatalogueFromText(kCatalogue, "c.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const GameServiceCatalogue& catalogue = loaded.Value();
    // Asserted and not just expected, because the next line dereferences the result.
    ASSERT_NE(catalogue.FindLeaderboard("ios.best"), nullptr);
    EXPECT_EQ(catalogue.FindLeaderboard("ios.best")->Name, "Best Score");
    EXPECT_EQ(catalogue.FindLeaderboard("android.a"), nullptr) << "an achievement is not a board";
    ASSERT_NE(catalogue.FindAchievement("ios.a"), nullptr);
    EXPECT_EQ(catalogue.FindAchievement("ios.a")->Goal, "Do it once");
    EXPECT_EQ(catalogue.FindAchievement("unknown"), nullptr);
    ASSERT_EQ(catalogue.Achievements.size(), 2u);
    EXPECT_EQ(catalogue.Achievements[1].Name, "Second");
}

TEST(GameServiceCatalogueTest, BadDocumentsAreOneLineNamingFileAndField) {
    // Each case pairs an edited document with the exact message it must give. The edits touch the
    // second achievement, hence the index 1 in the field paths. An empty error means the wording
    // is left open and only the general form is checked.
    const struct {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"an id named twice", With("\"android.b\"", "\"ios.a\""),
         "c.json: achievements[1].ids[0]: expected an id not named before, got \"ios.a\""},
        {"a board and an achievement sharing an id", With("\"android.b\"", "\"ios.best\""),
         "c.json: achievements[1].ids[0]: expected an id not named before, got \"ios.best\""},
        {"no ids", With("[\"android.b\"]", "[]"), "c.json: achievements[1].ids: expected at least 1 entry, got []"},
        {"an empty name", With("\"Second\"", "\"\""),
         "c.json: achievements[1].name: expected a non-empty string, got \"\""},
        {"a missing goal", With(", \"goal\": \"Do it twice\"", ""),
         "c.json: achievements[1].goal: missing required field"},
        {"an unknown field", With("\"name\": \"Best Score\"", "\"title\": \"Best Score\""), ""},
        {"not JSON", "{", ""},
    };
    for (const auto& c : cases) {
        const auto loaded = LoadGameServiceCatalogueFromText(c.text, "c.json");
        ASSERT_FALSE(loaded.Ok()) << c.what;
        EXPECT_EQ(loaded.Error().find('\n'), std::string::npos) << c.what;
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix.
        EXPECT_EQ(loaded.Error().rfind("c.json: ", 0), 0u) << c.what << ": " << loaded.Error();
        if (!c.error.empty()) {
            EXPECT_EQ(loaded.Error(), c.error) << c.what;
        }
    }
}

}  // namespace
