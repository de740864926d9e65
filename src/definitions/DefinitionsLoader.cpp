// Reading game.json into GameDefinitions. Materials and templates are read first so
// every other record can check the names it refers to.

#include <cstddef>
#include <string>
#include <utility>

#include "definitions/GameDefinitions.h"
#include "platform/json/JsonReader.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::JsonNode;
using Nuvra::Platform::JsonReader;

namespace {

// Deeper trees are a mistake in the file, and recursion must stay bounded.
constexpr int kMaxModelDepth = 16;

// Placement is written for three lanes.
constexpr std::size_t kLaneCount = 3;

// A turn of the drum a second.
constexpr float kMaxHeroSpeed = 360.0f;

// Beyond a week of days the list is a slip, not a design; a year between claims likewise.
constexpr std::size_t kMaxDailyTiers = 60;
constexpr float kMaxDailyHours = 24.0f * 366.0f;

// Bounds of the geometry, far past what a scene uses yet small enough that sums and products
// of them stay exact enough in a float: positions, sizes and scales in world units, and
// material numbers.
constexpr float kMaxExtent = 1.0e6f;
// Angles in degrees: a turn either way.
constexpr float kMaxDegrees = 360.0f;
constexpr int kMaxWholeDegrees = 360;
// Pieces between two side props: beyond this the prop never shows in a run.
constexpr int kMaxSeparation = 10000;

// Four score achievements and one for owning every hero.
constexpr std::size_t kMinAchievements = 5;

}  // namespace

class DefinitionsLoader {
public:
    static LoadResult<GameDefinitions> Load(JsonReader& reader, const JsonNode& root);

private:
    explicit DefinitionsLoader(GameDefinitions& defs) : defs_(defs) {}

    void ReadMaterials(const JsonNode& node);
    void ReadTemplates(const JsonNode& node);
    ModelDef ReadModel(const JsonNode& node, int depth);
    void ReadObstacles(const JsonNode& node);
    void ReadSideProps(const JsonNode& node);
    void ReadPath(const JsonNode& node);
    void ReadAmbients(const JsonNode& node);
    void ReadHeroes(const JsonNode& node);
    void ReadAds(const JsonNode& node);
    void ReadGameServices(const JsonNode& node);
    void ReadDailyGems(const JsonNode& node);
    void ReadPrivacyPolicy(const JsonNode& node);

    std::string TemplateName(const JsonNode& node) const;
    static AdmobDef ReadAdmob(const JsonNode& node);
    static std::vector<std::string> ReadAchievements(const JsonNode& node);

    // Borrowed from the local in Load; the loader's block ends before that local is moved into the
    // result.
    GameDefinitions& defs_;
};

LoadResult<GameDefinitions> DefinitionsLoader::Load(JsonReader& reader, const JsonNode& root) {
    GameDefinitions defs;
    if (root.ExpectObject({"path", "ambients", "obstacles", "sideProps", "charactersShopData", "ads", "gameServices",
                           "privacyPolicyURL", "materials", "templates", "dailyGems"})) {
        DefinitionsLoader loader(defs);
        loader.ReadMaterials(root.Field("materials"));
        loader.ReadTemplates(root.Field("templates"));
        loader.ReadObstacles(root.Field("obstacles"));
        loader.ReadSideProps(root.Field("sideProps"));
        loader.ReadPath(root.Field("path"));
        loader.ReadAmbients(root.Field("ambients"));
        loader.ReadHeroes(root.Field("charactersShopData"));
        loader.ReadAds(root.Field("ads"));
        loader.ReadGameServices(root.Field("gameServices"));
        loader.ReadPrivacyPolicy(root.Field("privacyPolicyURL"));
        loader.ReadDailyGems(root.Field("dailyGems"));
    }
    if (!reader.Ok()) return LoadResult<GameDefinitions>::Failure(reader.Error());
    return LoadResult<GameDefinitions>::Success(std::move(defs));
}

void DefinitionsLoader::ReadMaterials(const JsonNode& node) {
    if (!node.ExpectMap()) return;
    for (const auto& [name, entry] : node.Members()) {
        if (name.empty()) {
            entry.Fail("expected a non-empty material name");
            return;
        }
        if (!entry.ExpectObject({"Colors", "Floats"})) return;
        MaterialDef material;
        material.Name = name;
        const JsonNode colors = entry.Field("Colors");
        if (colors.ExpectMap()) {
            for (const auto& [property, value] : colors.Members()) material.Colors[property] = value.ColorValue();
        }
        const JsonNode floats = entry.Field("Floats");
        if (floats.ExpectMap()) {
            for (const auto& [property, value] : floats.Members()) {
                material.Floats[property] = value.NumberIn(-kMaxExtent, kMaxExtent);
            }
        }
        defs_.materials[name] = std::move(material);
    }
}

void DefinitionsLoader::ReadTemplates(const JsonNode& node) {
    if (!node.ExpectMap()) return;
    for (const auto& [name, entry] : node.Members()) {
        if (name.empty()) {
            entry.Fail("expected a non-empty template name");
            return;
        }
        // A template's root counts as level 1, the base for the depth limit in ReadModel.
        defs_.templates[name] = ReadModel(entry, 1);
    }
}

ModelDef DefinitionsLoader::ReadModel(const JsonNode& node, int depth) {
    ModelDef model;
    if (depth > kMaxModelDepth) {
        node.Fail("expected templates nested at most " + std::to_string(kMaxModelDepth) + " levels deep");
        return model;
    }
    if (!node.ExpectObject({"Name", "Mesh", "Color", "Glossiness", "Metallic", "Emission", "Position", "Rotation",
                            "Scale", "Children"})) {
        return model;
    }
    model.Name = node.Field("Name").NonEmptyString();
    const JsonNode mesh = node.Field("Mesh");
    const std::string meshName = mesh.String();
    if (mesh.Ok() && !ParseMeshShape(meshName, model.Mesh)) {
        mesh.Fail("expected one of none, box, sphere, cylinder, cone, plane, quad, torus, capsule");
    }
    model.Color = node.Field("Color").ColorValue();
    // The surface's looks are left out on plain matte nodes.
    const auto look = [&](const char* key, float& value) {
        const JsonNode field = node.OptionalField(key);
        if (field.Present()) value = field.NumberIn(0.0f, 1.0f);
    };
    look("Glossiness", model.Glossiness);
    look("Metallic", model.Metallic);
    look("Emission", model.Emission);
    model.Position = node.Field("Position").Vec3In(-kMaxExtent, kMaxExtent);
    model.Rotation = node.Field("Rotation").Vec3In(-kMaxDegrees, kMaxDegrees);
    // A single number is a uniform scale.
    const JsonNode scale = node.Field("Scale");
    model.Scale = scale.IsNumber() ? glm::vec3(scale.NumberIn(-kMaxExtent, kMaxExtent))
                                   : scale.Vec3In(-kMaxExtent, kMaxExtent);
    const JsonNode children = node.Field("Children");
    if (children.ExpectArray()) {
        for (std::size_t i = 0; i < children.Size() && node.Ok(); ++i) {
            model.Children.push_back(ReadModel(children.Element(i), depth + 1));
        }
    }
    return model;
}

// Reads a reference to a template and checks that it exists, so templates must be loaded before
// any caller runs. An unknown name is still returned; the recorded fault is what makes the load
// fail.
std::string DefinitionsLoader::TemplateName(const JsonNode& node) const {
    std::string name = node.String();
    if (node.Ok() && defs_.templates.count(name) == 0) node.Fail("unknown template; expected a name from templates");
    return name;
}

void DefinitionsLoader::ReadObstacles(const JsonNode& node) {
    if (!node.ExpectArray(1)) return;
    for (std::size_t i = 0; i < node.Size() && node.Ok(); ++i) {
        const JsonNode entry = node.Element(i);
        if (!entry.ExpectObject({"Prefab", "RandomRotations"})) return;
        ObstacleDef obstacle;
        obstacle.Prefab = TemplateName(entry.Field("Prefab"));
        const JsonNode rotations = entry.Field("RandomRotations");
        if (rotations.ExpectArray()) {
            for (std::size_t r = 0; r < rotations.Size(); ++r) {
                obstacle.RandomRotations.push_back(rotations.Element(r).IntegerIn(-kMaxWholeDegrees, kMaxWholeDegrees));
            }
        }
        defs_.obstacles.push_back(std::move(obstacle));
    }
}

void DefinitionsLoader::ReadSideProps(const JsonNode& node) {
    if (!node.ExpectArray(1)) return;
    for (std::size_t i = 0; i < node.Size() && node.Ok(); ++i) {
        const JsonNode entry = node.Element(i);
        if (!entry.ExpectObject({"Prefab", "Probability", "Separation", "MaxX", "PosYRange", "ScaleRange"})) return;
        SidePropsDef prop;
        prop.Prefab = TemplateName(entry.Field("Prefab"));
        prop.Probability = entry.Field("Probability").NumberIn(0.0f, 1.0f);
        prop.Separation = entry.Field("Separation").IntegerIn(0, kMaxSeparation);
        const JsonNode maxX = entry.Field("MaxX");
        // The sideways distance is drawn from [1, MaxX].
        prop.MaxX = maxX.NumberIn(1.0f, kMaxExtent);
        const JsonNode posY = entry.Field("PosYRange");
        prop.PosYRange = posY.Vec2In(-kMaxExtent, kMaxExtent);
        if (posY.Ok() && prop.PosYRange.x > prop.PosYRange.y) posY.Fail("expected [minimum, maximum] with x <= y");
        const JsonNode scale = entry.Field("ScaleRange");
        prop.ScaleRange = scale.Vec2In(-kMaxExtent, kMaxExtent);
        if (scale.Ok() && (prop.ScaleRange.x <= 0.0f || prop.ScaleRange.x > prop.ScaleRange.y)) {
            scale.Fail("expected [minimum, maximum] with 0 < x <= y");
        }
        defs_.sideProps.push_back(std::move(prop));
    }
}

void DefinitionsLoader::ReadPath(const JsonNode& node) {
    if (!node.ExpectObject({"Prefabs", "RadiusVariation", "ChangeLaneMaxAngle"})) return;
    const JsonNode prefabs = node.Field("Prefabs");
    if (prefabs.ExpectArray(kLaneCount, kLaneCount)) {
        for (std::size_t i = 0; i < prefabs.Size(); ++i) defs_.path.Prefabs.push_back(TemplateName(prefabs.Element(i)));
    }
    defs_.path.RadiusVariation = node.Field("RadiusVariation").NumberIn(0.0f, kMaxExtent);
    defs_.path.ChangeLaneMaxAngle = node.Field("ChangeLaneMaxAngle").NumberIn(0.0f, kMaxDegrees);
}

void DefinitionsLoader::ReadAmbients(const JsonNode& node) {
    if (!node.ExpectArray(1)) return;
    // Taken from the list ReadObstacles has already filled; it sets how many weights each ambient
    // must give.
    const std::size_t kinds = defs_.obstacles.size();
    for (std::size_t i = 0; i < node.Size() && node.Ok(); ++i) {
        const JsonNode entry = node.Element(i);
        if (!entry.ExpectObject(
                {"PathModule", "ObstaclesProbabilities", "Duration", "SidePropIndex", "FogColor", "SkyMaterial"})) {
            return;
        }
        AmbientDef ambient;
        ambient.PathModule = entry.Field("PathModule").NonNegativeInteger();

        const JsonNode weights = entry.Field("ObstaclesProbabilities");
        // With four obstacle kinds, a list of three or five weights is refused. The fault also
        // keeps the loop below from reading a list of the wrong length.
        if (weights.ExpectArray() && weights.Size() != kinds) {
            weights.Fail("expected one weight per obstacle kind (" + std::to_string(kinds) + ")");
        }
        float sum = 0.0f;
        for (std::size_t k = 0; k < weights.Size() && weights.Ok(); ++k) {
            ambient.ObstaclesProbabilities.push_back(weights.Element(k).NonNegativeNumber());
            sum += ambient.ObstaclesProbabilities.back();
        }
        // Weights are relative and needn't add up to 1: [0, 0, 2] passes, with zeros ruling out
        // the first two kinds, while [0, 0, 0] leaves nothing to choose. Writing the test as !(sum
        // > 0) refuses a NaN sum as well.
        if (weights.Ok() && !(sum > 0.0f)) weights.Fail("expected at least one positive weight");

        ambient.Duration = entry.Field("Duration").PositiveInteger();
        const JsonNode sideProp = entry.Field("SidePropIndex");
        ambient.SidePropIndex = sideProp.NonNegativeInteger();
        // The cast to an unsigned type relies on Ok() being tested first, which means the index
        // isn't negative. With four side props 0 to 3 pass and 4 is refused.
        if (sideProp.Ok() && static_cast<std::size_t>(ambient.SidePropIndex) >= defs_.sideProps.size()) {
            sideProp.Fail("expected an index into sideProps (0 to " + std::to_string(defs_.sideProps.size() - 1) + ")");
        }
        ambient.FogColor = entry.Field("FogColor").ColorValue();
        const JsonNode sky = entry.Field("SkyMaterial");
        ambient.SkyMaterial = sky.String();
        // Depends on ReadMaterials having run; a misspelt sky is caught at load time, not when the
        // ambient comes up in play.
        if (sky.Ok() && defs_.materials.count(ambient.SkyMaterial) == 0) {
            sky.Fail("unknown material; expected a name from materials");
        }
        defs_.ambients.push_back(std::move(ambient));
    }
}

// At least one hero is required. A hero's position in this list serves as its index, as with the
// soak run's --hero, so reordering the file changes which hero a number means.
void DefinitionsLoader::ReadHeroes(const JsonNode& node) {
    if (!node.ExpectArray(1)) return;
    for (std::size_t i = 0; i < node.Size() && node.Ok(); ++i) {
        const JsonNode entry = node.Element(i);
        if (!entry.ExpectObject({"Name", "Speed", "Price"})) return;
        CharacterShopDataDef hero;
        hero.Name = entry.Field("Name").NonEmptyString();
        const JsonNode speed = entry.Field("Speed");
        hero.Speed = speed.PositiveNumber();
        // Degrees the drum turns a second; the scene's drum checks its cells against the fastest.
        if (speed.Ok() && hero.Speed > kMaxHeroSpeed) {
            speed.Fail("expected a positive number of at most " + std::to_string(static_cast<int>(kMaxHeroSpeed)));
        }
        // Zero is accepted, so a hero can be free.
        hero.Price = entry.Field("Price").NonNegativeInteger();
        defs_.charactersShopData.push_back(std::move(hero));
    }
}

// One shape serves all three ad blocks, and each of the four identifiers must be present and
// non-empty. It is static because it returns its record and leaves storing it to ReadAds.
AdmobDef DefinitionsLoader::ReadAdmob(const JsonNode& node) {
    AdmobDef admob;
    if (!node.ExpectObject({"AdsHash", "InterstitialBaseHash", "BannerBaseHash", "RewardedBaseHash"})) return admob;
    admob.AdsHash = node.Field("AdsHash").NonEmptyString();
    admob.InterstitialBaseHash = node.Field("InterstitialBaseHash").NonEmptyString();
    admob.BannerBaseHash = node.Field("BannerBaseHash").NonEmptyString();
    admob.RewardedBaseHash = node.Field("RewardedBaseHash").NonEmptyString();
    return admob;
}

void DefinitionsLoader::ReadAds(const JsonNode& node) {
    if (!node.ExpectObject({"GamesPerInterstitial", "GemsPerAd", "AdmobAndroid", "AdmobIOS", "AdmobDefault"})) return;
    AdsDef& ads = defs_.ads;
    // When the field is absent the value AdsDef starts with stays in place; when present it must
    // be above zero, so 0 can't be used to switch the feature off. GemsPerAd follows the same
    // rule.
    if (const JsonNode games = node.OptionalField("GamesPerInterstitial"); games.Present()) {
        ads.GamesPerInterstitial = games.PositiveInteger();
    }
    if (const JsonNode gems = node.OptionalField("GemsPerAd"); gems.Present()) ads.GemsPerAd = gems.PositiveInteger();
    // All three blocks are read whatever the platform, so a mistake in one shows on every machine
    // that loads the file.
    ads.AdmobAndroid = ReadAdmob(node.Field("AdmobAndroid"));
    ads.AdmobIOS = ReadAdmob(node.Field("AdmobIOS"));
    ads.AdmobDefault = ReadAdmob(node.Field("AdmobDefault"));
}

std::vector<std::string> DefinitionsLoader::ReadAchievements(const JsonNode& node) {
    std::vector<std::string> hashes;
    // Five is a minimum, so longer lists are accepted whole and in order. The three platform lists
    // are checked separately and may differ in length.
    if (!node.ExpectArray(kMinAchievements)) return hashes;
    for (std::size_t i = 0; i < node.Size(); ++i) hashes.push_back(node.Element(i).NonEmptyString());
    return hashes;
}

void DefinitionsLoader::ReadGameServices(const JsonNode& node) {
    if (!node.ExpectObject({"AndroidLeaderboardHash", "IOSLeaderboardHash", "DefaultLeaderboardHash",
                            "AndroidAchievementsHashes", "IOSAchievementsHashes", "DefaultAchievementsHashes"})) {
        return;
    }
    GameServicesDef& services = defs_.gameServices;
    services.AndroidLeaderboardHash = node.Field("AndroidLeaderboardHash").NonEmptyString();
    services.IOSLeaderboardHash = node.Field("IOSLeaderboardHash").NonEmptyString();
    services.DefaultLeaderboardHash = node.Field("DefaultLeaderboardHash").NonEmptyString();
    services.AndroidAchievementsHashes = ReadAchievements(node.Field("AndroidAchievementsHashes"));
    services.IOSAchievementsHashes = ReadAchievements(node.Field("IOSAchievementsHashes"));
    services.DefaultAchievementsHashes = ReadAchievements(node.Field("DefaultAchievementsHashes"));
}

void DefinitionsLoader::ReadDailyGems(const JsonNode& node) {
    if (!node.ExpectObject({"Mode", "Tiers"})) return;
    DailyGemsDef& daily = defs_.dailyGems;
    const JsonNode mode = node.Field("Mode");
    const std::string modeName = mode.String();
    if (modeName == "LOOP") {
        daily.Mode = DailyGemsMode::LOOP;
    } else if (modeName == "REPEAT_LAST") {
        daily.Mode = DailyGemsMode::REPEAT_LAST;
    } else if (mode.Ok()) {
        mode.Fail("expected LOOP or REPEAT_LAST");
    }
    const JsonNode tiers = node.Field("Tiers");
    if (!tiers.ExpectArray(1, kMaxDailyTiers)) return;
    for (std::size_t i = 0; i < tiers.Size() && tiers.Ok(); ++i) {
        const JsonNode entry = tiers.Element(i);
        if (!entry.ExpectObject({"Gems", "Hours", "ShowAd"})) return;
        DailyGemsTierDef tier;
        tier.Gems = entry.Field("Gems").PositiveInteger();
        tier.Hours = entry.Field("Hours").NumberIn(0.0f, kMaxDailyHours);
        tier.ShowAd = entry.Field("ShowAd").Boolean();
        daily.Tiers.push_back(tier);
    }
}

void DefinitionsLoader::ReadPrivacyPolicy(const JsonNode& node) {
    defs_.privacyPolicyURL = node.NonEmptyString();
    const std::string& url = defs_.privacyPolicyURL;
    // The address goes to the desktop's opener; only web addresses belong there.
    if (node.Ok() && url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        node.Fail("expected an http:// or https:// address");
    }
}

// A file that can't be read or parsed takes the same route as one with bad content: Load finds the
// reader not Ok and returns its error. The reader is declared before root so that it outlives the
// nodes taken from it.
LoadResult<GameDefinitions> LoadGameDefinitions(const std::filesystem::path& file) {
    JsonReader reader(file.string());
    const JsonNode root = reader.ParseFile(file);
    return DefinitionsLoader::Load(reader, root);
}

// Same checks on text already in memory; fileName is handed to the reader as a label and no file
// is opened here.
LoadResult<GameDefinitions> LoadGameDefinitionsFromText(std::string_view text, const std::string& fileName) {
    JsonReader reader(fileName);
    const JsonNode root = reader.Parse(text);
    return DefinitionsLoader::Load(reader, root);
}

}  // namespace Nuvra::Games::Rolvex
