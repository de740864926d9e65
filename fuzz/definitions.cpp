// game.json through the game's definitions loader. A file it accepts must hold
// what the floors above index into without checking again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "definitions/GameDefinitions.h"

namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Fuzz::Check;

// The model itself uses one level and hands its children the rest. With a depth of 2 a child
// passes, but a grandchild is reached with 0 and fails. The same budget bounds this recursion,
// however deep the tree is.
bool ModelDepthAtMost(const ModelDef& model, int depth) {
    if (depth < 1) return false;
    for (const ModelDef& child : model.Children) {
        if (!ModelDepthAtMost(child, depth - 1)) return false;
    }
    return true;
}

bool IsTemplate(const GameDefinitions& defs, const std::string& name) { return defs.templates.count(name) == 1; }

// Aborts at the first broken rule. References by name are looked up in the templates or materials,
// references by index are held against the size of the list they point into.
void CheckUsable(const GameDefinitions& defs) {
    Check(defs.path.Prefabs.size() == 3, "a path of three lanes");
    for (const std::string& lane : defs.path.Prefabs) Check(IsTemplate(defs, lane), "lane templates exist");
    Check(!defs.obstacles.empty() && !defs.sideProps.empty() && !defs.ambients.empty(), "the lists the run needs");
    Check(!defs.charactersShopData.empty(), "at least one hero");
    for (const ObstacleDef& obstacle : defs.obstacles) Check(IsTemplate(defs, obstacle.Prefab), "obstacle templates");
    for (const SidePropsDef& prop : defs.sideProps) {
        Check(IsTemplate(defs, prop.Prefab), "decoration templates");
        Check(prop.MaxX >= 1.0f && prop.PosYRange.x <= prop.PosYRange.y, "decoration placement ranges");
        // A lower end above zero and an upper end no smaller make both positive. NaN fails as
        // well, since comparisons with it are false.
        Check(prop.ScaleRange.x > 0.0f && prop.ScaleRange.x <= prop.ScaleRange.y, "decoration scale ranges");
    }
    for (const AmbientDef& ambient : defs.ambients) {
        Check(ambient.ObstaclesProbabilities.size() == defs.obstacles.size(), "one weight per obstacle kind");
        float sum = 0.0f;
        for (const float weight : ambient.ObstaclesProbabilities) {
            Check(weight >= 0.0f, "weights not negative");
            sum += weight;
        }
        // Weights of 0, 0, 0 pass the loop one by one; only their sum tells them from a usable
        // set.
        Check(sum > 0.0f, "some obstacle can be drawn");
        Check(ambient.Duration >= 1 && ambient.PathModule >= 0, "ambient duration and module");
        // The sign is tested before the cast, which would turn -1 into a huge unsigned index.
        Check(ambient.SidePropIndex >= 0 && static_cast<std::size_t>(ambient.SidePropIndex) < defs.sideProps.size(),
              "the ambient's decoration exists");
        Check(defs.materials.count(ambient.SkyMaterial) == 1, "the ambient's sky material exists");
    }
    for (const CharacterShopDataDef& hero : defs.charactersShopData) {
        Check(!hero.Name.empty() && hero.Speed > 0.0f && hero.Speed <= 360.0f && hero.Price >= 0, "hero values");
    }
    // Asked once per platform, so ids that come back empty for just one of the three are still
    // caught.
    for (const auto platform : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::Other}) {
        Check(defs.gameServices.AchievementsHashes(platform).size() >= 5, "the five achievements");
        Check(!defs.gameServices.LeaderboardHash(platform).empty(), "a leaderboard");
        Check(!defs.ads.Admob(platform).RewardedBaseHash.empty(), "ad units");
    }
    Check(defs.ads.GamesPerInterstitial >= 1 && defs.ads.GemsPerAd >= 1, "ad pacing");
    // A search with rfind from position 0 can match only at the start, so this is a prefix test
    // that takes both http and https.
    Check(defs.privacyPolicyURL.rfind("http", 0) == 0, "a web address");
    for (const auto& [name, model] : defs.templates) {
        // The root counts as the first of the 16 levels.
        Check(!name.empty() && ModelDepthAtMost(model, 16), "template trees of bounded depth");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = LoadGameDefinitionsFromText(Nuvra::Fuzz::AsText(data, size), "game.json");
    // Both outcomes are tested: an accepted file must be usable, and a refused one must explain
    // itself in a proper error line.
    if (result) {
        CheckUsable(result.Value());
    } else {
        Nuvra::Fuzz::CheckErrorLine(result.Error());
    }
    return 0;
}
