#pragma once
// The game's designer records: drum path, ambients, obstacles, side decorations, heroes,
// ads and game-service identifiers, with the materials and templates they name.
// Loaded once from assets/game.json; nothing writes them while the game runs.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "definitions/ModelDef.h"
#include "platform/app/Application.h"
#include "platform/json/LoadResult.h"
#include "platform/math/Color.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::LoadResult;
using Nuvra::Platform::RuntimePlatform;

class DefinitionsLoader;

struct PathDef {
    /// One lane-cell template per lane, in lane order; always three lanes.
    std::vector<std::string> Prefabs;
    /// Upper bound of the random extra depth of each cell below the drum radius.
    float RadiusVariation = 0.0f;
    /// Degrees the hero turns about its vertical axis while changing lane.
    float ChangeLaneMaxAngle = 0.0f;
};

struct AmbientDef {
    /// Index of the visual module every lane cell shows in this ambient.
    int PathModule = 0;
    /// Relative weight of each obstacle kind; one entry per entry of `obstacles`.
    std::vector<float> ObstaclesProbabilities;
    /// Path pieces placed before the next ambient begins.
    int Duration = 1;
    /// Index into `sideProps` of the decoration of this ambient.
    int SidePropIndex = 0;
    Color FogColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Name of an entry of `materials`.
    std::string SkyMaterial;
};

struct ObstacleDef {
    /// Name of an entry of `templates`.
    std::string Prefab;
    /// Yaw angles in degrees, one chosen uniformly per placed obstacle; empty keeps no rotation.
    std::vector<int> RandomRotations;
};

struct SidePropsDef {
    /// Name of an entry of `templates`.
    std::string Prefab;
    /// Chance per side cell when Separation is 0.
    float Probability = 0.0f;
    /// > 0: every Separation-th piece; 0: draw against Probability; < 0: never.
    int Separation = 0;
    /// Largest sideways distance from the lane cell; drawn in [1, MaxX].
    float MaxX = 1.0f;
    /// Height above the cell, x = minimum, y = maximum.
    glm::vec2 PosYRange{0.0f};
    /// Uniform scale, x = minimum, y = maximum.
    glm::vec2 ScaleRange{1.0f};
};

struct CharacterShopDataDef {
    std::string Name;
    /// Top drum speed in degrees per second; also the shop's speed bar.
    float Speed = 0.0f;
    /// In gems.
    int Price = 0;
};

struct AdmobDef {
    /// The ad network's application identifier.
    std::string AdsHash;
    /// Built-in ad units, used when remote settings supply none.
    std::string InterstitialBaseHash;
    std::string BannerBaseHash;
    std::string RewardedBaseHash;
};

struct AdsDef {
    /// Finished runs after which a game-over interstitial may be shown.
    int GamesPerInterstitial = 3;
    /// Gems for a completed rewarded video.
    int GemsPerAd = 50;

    /// The identifiers of the platform the game runs on.
    const AdmobDef& Admob() const;
    const AdmobDef& Admob(RuntimePlatform platform) const;

private:
    friend class DefinitionsLoader;
    AdmobDef AdmobAndroid;
    AdmobDef AdmobIOS;
    AdmobDef AdmobDefault;
};

struct GameServicesDef {
    /// The leaderboard of the platform the game runs on.
    const std::string& LeaderboardHash() const;
    const std::string& LeaderboardHash(RuntimePlatform platform) const;
    /// Entries 0-3: the score achievements in threshold order; 4: owning every hero.
    const std::vector<std::string>& AchievementsHashes() const;
    const std::vector<std::string>& AchievementsHashes(RuntimePlatform platform) const;

private:
    friend class DefinitionsLoader;
    std::string AndroidLeaderboardHash;
    std::string IOSLeaderboardHash;
    std::string DefaultLeaderboardHash;
    std::vector<std::string> AndroidAchievementsHashes;
    std::vector<std::string> IOSAchievementsHashes;
    std::vector<std::string> DefaultAchievementsHashes;
};

/// What the daily gem reward pays after its last tier.
enum class DailyGemsMode : std::int32_t { LOOP = 0, REPEAT_LAST = 1 };

struct DailyGemsTierDef {
    int Gems = 0;
    /// Hours after the previous claim before this tier can be claimed.
    float Hours = 0.0f;
    /// The claim plays a rewarded video first and pays only when it completes.
    bool ShowAd = true;
};

struct DailyGemsDef {
    /// In claim order; at least one.
    std::vector<DailyGemsTierDef> Tiers;
    DailyGemsMode Mode = DailyGemsMode::LOOP;
};

struct GameDefinitions {
    PathDef path;
    /// In the order a run cycles through them; every run starts with ambient 0.
    std::vector<AmbientDef> ambients;
    /// An obstacle kind is its index here.
    std::vector<ObstacleDef> obstacles;
    /// A decoration kind is its index here.
    std::vector<SidePropsDef> sideProps;
    /// The hero index used by the shop and the save data is the index here.
    std::vector<CharacterShopDataDef> charactersShopData;
    AdsDef ads;
    DailyGemsDef dailyGems;
    GameServicesDef gameServices;
    std::string privacyPolicyURL;
    std::map<std::string, MaterialDef> materials;
    std::map<std::string, ModelDef> templates;
};

/// Reads and validates a definitions file; the error names the file as given.
LoadResult<GameDefinitions> LoadGameDefinitions(const std::filesystem::path& file);
/// The same from text; `fileName` starts every error message.
LoadResult<GameDefinitions> LoadGameDefinitionsFromText(std::string_view text, const std::string& fileName);

}  // namespace Nuvra::Games::Rolvex
