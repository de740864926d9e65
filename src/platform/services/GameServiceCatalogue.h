#pragma once
// The game's registration with the game services, as their consoles hold it:
// each leaderboard and achievement with the name players see and, for an
// achievement, its goal. One entry stands for the same board or achievement
// on every platform, so it lists the ids each platform knows it by. The
// services' own screens draw these names; the game never sees them.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/LoadResult.h"

namespace Nuvra::Platform::Services {

struct RegisteredLeaderboard {
    std::vector<std::string> Ids;
    std::string Name;
};

struct RegisteredAchievement {
    std::vector<std::string> Ids;
    std::string Name;
    /// What the player must do, as the list says it ("Score more than 200 in one run").
    std::string Goal;
};

struct GameServiceCatalogue {
    std::vector<RegisteredLeaderboard> Leaderboards;
    /// In the order the achievements screen lists them.
    std::vector<RegisteredAchievement> Achievements;

    /// The entry known by `id`, or null.
    const RegisteredLeaderboard* FindLeaderboard(std::string_view id) const;
    const RegisteredAchievement* FindAchievement(std::string_view id) const;
};

/// Reads and checks a catalogue: names and goals non-empty, every id non-empty and
/// named once in the whole file. The error is one line naming the file and field.
LoadResult<GameServiceCatalogue> LoadGameServiceCatalogue(const std::filesystem::path& file);
LoadResult<GameServiceCatalogue> LoadGameServiceCatalogueFromText(std::string_view text, const std::string& fileName);

}  // namespace Nuvra::Platform::Services
