/*
 * Reads the leaderboards and achievements from JSON into a GameServiceCatalogue and finds entries
 * by any of their ids. Both public loaders parse to a root node and pass it to Load along with its
 * reader, whose error state decides the result. One set of ids is shared by every ReadIds call of
 * a load, so boards and achievements are checked against each other.
 */
#include "platform/services/GameServiceCatalogue.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/json/JsonReader.h"

namespace Nuvra::Platform::Services {

namespace {

// Returns the first entry listing `id`. The pointer leads into `entries`, so it must not be kept
// once that vector changes or is destroyed.
template <typename Entry>
const Entry* FindById(const std::vector<Entry>& entries, std::string_view id) {
    for (const Entry& entry : entries) {
        if (std::find(entry.Ids.begin(), entry.Ids.end(), id) != entry.Ids.end()) return &entry;
    }
    return nullptr;
}

// A board and an achievement may not share an id either: the consoles hand out one namespace.
std::vector<std::string> ReadIds(const JsonNode& node, std::set<std::string>& seen) {
    std::vector<std::string> ids;
    if (!node.ExpectArray(1)) return ids;
    for (std::size_t i = 0; i < node.Size(); ++i) {
        const JsonNode element = node.Element(i);
        std::string id = element.NonEmptyString();
        // Leaves before the insert, so a rejected value never enters `seen`.
        if (!element.Ok()) return ids;
        // The insert fails if the id is already there: with a board holding "a" and "b", an
        // achievement listing "b" is refused here. It copies `id`, which leaves the string intact
        // for the move below.
        if (!seen.insert(id).second) {
            element.Fail("expected an id not named before");
            return ids;
        }
        ids.push_back(std::move(id));
    }
    return ids;
}

LoadResult<GameServiceCatalogue> Load(JsonReader& reader, const JsonNode& root) {
    GameServiceCatalogue catalogue;
    std::set<std::string> seen;
    if (root.ExpectObject({"leaderboards", "achievements"})) {
        const JsonNode boards = root.Field("leaderboards");
        if (boards.ExpectArray()) {
            for (std::size_t i = 0; i < boards.Size() && reader.Ok(); ++i) {
                const JsonNode board = boards.Element(i);
                if (!board.ExpectObject({"ids", "name"})) break;
                RegisteredLeaderboard entry;
                entry.Ids = ReadIds(board.Field("ids"), seen);
                entry.Name = board.Field("name").NonEmptyString();
                // May store a half-read entry after an error; the loop condition then ends the
                // loop and the check at the end of Load discards the catalogue.
                catalogue.Leaderboards.push_back(std::move(entry));
            }
        }
        const JsonNode achievements = root.Field("achievements");
        // Tests the reader first, so achievements are not examined after a bad board.
        if (reader.Ok() && achievements.ExpectArray()) {
            for (std::size_t i = 0; i < achievements.Size() && reader.Ok(); ++i) {
                const JsonNode achievement = achievements.Element(i);
                if (!achievement.ExpectObject({"ids", "name", "goal"})) break;
                RegisteredAchievement entry;
                entry.Ids = ReadIds(achievement.Field("ids"), seen);
                entry.Name = achievement.Field("name").NonEmptyString();
                entry.Goal = achievement.Field("goal").NonEmptyString();
                catalogue.Achievements.push_back(std::move(entry));
            }
        }
    }
    // One error anywhere fails the whole load; callers never get a partial catalogue.
    if (!reader.Ok()) return LoadResult<GameServiceCatalogue>::Failure(reader.Error());
    return LoadResult<GameServiceCatalogue>::Success(std::move(catalogue));
}

}  // namespace

const RegisteredLeaderboard* GameServiceCatalogue::FindLeaderboard(std::string_view id) const {
    return FindById(Leaderboards, id);
}

const RegisteredAchievement* GameServiceCatalogue::FindAchievement(std::string_view id) const {
    return FindById(Achievements, id);
}

LoadResult<GameServiceCatalogue> LoadGameServiceCatalogue(const std::filesystem::path& file) {
    JsonReader reader(file.string());
    const JsonNode root = reader.ParseFile(file);
    return Load(reader, root);
}

LoadResult<GameServiceCatalogue> LoadGameServiceCatalogueFromText(std::string_view text, const std::string& fileName) {
    JsonReader reader(fileName);
    const JsonNode root = reader.Parse(text);
    return Load(reader, root);
}

}  // namespace Nuvra::Platform::Services
