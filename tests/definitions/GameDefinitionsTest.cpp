/*
 * Checks that the definitions in the shipped game.json load with the values written there, and
 * that a damaged copy is refused with a one-line message naming the file and the place of the
 * fault. ShippedJson reads the file, and LoadPatched changes one thing in that copy and sends it
 * through the loader as text, so a test leans on what the shipped file holds at the path it
 * changes. The PlatformChoice fixture writes recognisable identifiers into a copy and reads them
 * back per platform. It also switches the emulated platform, which outlasts a test body and is
 * therefore reset in TearDown.
 */
#include "definitions/GameDefinitions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace Nuvra::Games::Rolvex {
namespace {

using Nuvra::Platform::Application;
using Json = nlohmann::json;

// ROLVEX_ASSETS must expand to a string literal, since the compiler joins it with the literal that
// follows.
const char* const kShipped = ROLVEX_ASSETS "/game.json";

// Reads the file again on each call, so a test may change its copy without touching what another
// test sees.
Json ShippedJson() {
    std::ifstream in(kShipped);
    // A file that cannot be opened reads as empty input, on which parse throws, so the calling
    // test fails here instead of going on with a null document.
    return Json::parse(in);
}

// The shipped file with one RFC 6902 operation applied, loaded under the name the game uses.
LoadResult<GameDefinitions> LoadPatched(const Json& operation) {
    // patch takes an array of operations, hence the wrapping, and returns a changed copy. It
    // throws when a replace or remove names a path the document lacks, so a case that has gone
    // stale against the shipped file shows up as an exception and not as a wrong message.
    const Json patched = ShippedJson().patch(Json::array({operation}));
    // Dumping back to text sends the change through the loader's parser as well. The second
    // argument is the name that the expected messages below start with.
    return LoadGameDefinitionsFromText(patched.dump(), "assets/game.json");
}

// The path is a JSON Pointer with indexes from 0, so "/ambients/1" is the second ambient. The
// target must exist already.
Json Replace(const char* path, Json value) { return {{"op", "replace"}, {"path", path}, {"value", std::move(value)}}; }
// Creates an object member or overwrites an existing one, so it suits fields the shipped file may
// leave out, such as Emission, and misspelt keys. The parent must exist.
Json Add(const char* path, Json value) { return {{"op", "add"}, {"path", path}, {"value", std::move(value)}}; }
// Removing an array element closes the gap: without "/path/Prefabs/2" the list is simply two
// entries long.
Json Remove(const char* path) { return {{"op", "remove"}, {"path", path}}; }

// Goes beyond loading and checks relations between shipped values, so an edit to game.json that
// the loader accepts can still fail here.
TEST(GameDefinitions, ShippedFileLoads) {
    const auto result = LoadGameDefinitions(kShipped);
    // The fatal form leaves the test at once, before Value() is asked of a failed result.
    ASSERT_TRUE(result.Ok()) << result.Error();
    // Refers into result, which has to stay alive as long as defs is used.
    const GameDefinitions& defs = result.Value();
    EXPECT_EQ(defs.path.Prefabs.size(), 3u);
    EXPECT_EQ(defs.charactersShopData.at(0).Price, 0) << "the first hero is free";
    // Starts at 1 because each hero is compared with the one before. Both orders are strict:
    // prices of 0, 100 and 100 would fail at the third hero. New heroes therefore go into the list
    // by rising price and speed together.
    for (std::size_t i = 1; i < defs.charactersShopData.size(); ++i) {
        EXPECT_GT(defs.charactersShopData[i].Price, defs.charactersShopData[i - 1].Price);
        EXPECT_GT(defs.charactersShopData[i].Speed, defs.charactersShopData[i - 1].Speed);
    }
    // The sky material of an ambient needs these three colours under exactly these property names;
    // a material lacking one is reported with its own name and the property.
    for (const AmbientDef& ambient : defs.ambients) {
        for (const char* property : {"_TopColor", "_HorizonColor", "_BottomColor"}) {
            // at() throws for a name that is not in materials, but the loader has refused such a
            // name by now (see the "unknown sky material" row below).
            EXPECT_EQ(defs.materials.at(ambient.SkyMaterial).Colors.count(property), 1u)
                << ambient.SkyMaterial << " " << property;
        }
    }
    EXPECT_EQ(defs.templates.count("Gem"), 1u) << "the gem pool instantiates it";
}

// Replaces whole records with known values and compares what comes out, so the expectations do not
// depend on the shipped numbers in those records.
TEST(GameDefinitions, ReadsValuesAsWritten) {
    // The record sits at the edge of several rules: four weights for the four obstacle kinds,
    // zeros among them as long as one is positive, and 2 as the highest index into three side
    // props.
    const auto result = LoadPatched(Replace("/ambients/1",
                                            {{"PathModule", 2},
                                             {"ObstaclesProbabilities", {0, 0.5, 0, 2}},
                                             {"Duration", 7},
                                             {"SidePropIndex", 2},
                                             {"FogColor", {0.25, 0.5, 0.75}},
                                             {"SkyMaterial", "SkyDusk"}}));
    ASSERT_TRUE(result.Ok()) << result.Error();
    const AmbientDef& ambient = result.Value().ambients.at(1);
    EXPECT_EQ(ambient.PathModule, 2);
    EXPECT_EQ(ambient.ObstaclesProbabilities, (std::vector<float>{0, 0.5f, 0, 2}));
    EXPECT_EQ(ambient.Duration, 7);
    EXPECT_EQ(ambient.SidePropIndex, 2);
    // The file gives three components, and the missing alpha becomes 1. Quarters and halves are
    // exact in binary, so comparing for equality holds.
    EXPECT_EQ(ambient.FogColor, Color(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(ambient.SkyMaterial, "SkyDusk");

    // A scale may be one number in place of three: 2 is read as (2, 2, 2).
    const auto scaled = LoadPatched(Replace("/templates/Gem/Children/0/Scale", 2));
    ASSERT_TRUE(scaled.Ok()) << scaled.Error();
    const ModelDef& top = scaled.Value().templates.at("Gem").Children.at(0);
    EXPECT_EQ(top.Scale, glm::vec3(2.0f));
    // Not part of the patch: the mesh comes from the shipped file and shows that the rest of the
    // node was still read.
    EXPECT_EQ(top.Mesh, MeshShape::Cone);

    // The braces around the two tiers turn into a JSON array, because their elements are objects
    // and not pairs that start with a string. The fractional 1.5 shows that waits are not cut to
    // whole hours.
    const auto daily = LoadPatched(Replace("/dailyGems", {{"Mode", "REPEAT_LAST"},
                                                          {"Tiers",
                                                           {{{"Gems", 10}, {"Hours", 0}, {"ShowAd", false}},
                                                            {{"Gems", 25}, {"Hours", 1.5}, {"ShowAd", true}}}}}));
    ASSERT_TRUE(daily.Ok()) << daily.Error();
    const DailyGemsDef& gems = daily.Value().dailyGems;
    EXPECT_EQ(gems.Mode, DailyGemsMode::REPEAT_LAST);
    // Fatal, because the indexing below is unchecked and would read past the end of a shorter
    // list.
    ASSERT_EQ(gems.Tiers.size(), 2u);
    EXPECT_EQ(gems.Tiers[0].Gems, 10);
    EXPECT_FALSE(gems.Tiers[0].ShowAd);
    EXPECT_EQ(gems.Tiers[1].Hours, 1.5f);
    EXPECT_TRUE(gems.Tiers[1].ShowAd);
    // Surface numbers are optional: left out, a node is matte.
    const auto ring = LoadPatched(Replace("/templates/HeroShadow",
                                          {{"Name", "Ring"}, {"Mesh", "torus"}, {"Color", {1, 0, 1}},
                                           {"Glossiness", 0.25}, {"Position", {0, 0, 0}}, {"Rotation", {0, 0, 0}},
                                           {"Scale", 1}, {"Children", Json::array()}}));
    // The patch replaced the whole HeroShadow record, so no surface number of the shipped one can
    // leak into the checks below.
    ASSERT_TRUE(ring.Ok()) << ring.Error();
    const ModelDef& shadow = ring.Value().templates.at("HeroShadow");
    // Mesh names are lower case in the file: "torus" selects MeshShape::Torus.
    EXPECT_EQ(shadow.Mesh, MeshShape::Torus);
    EXPECT_FLOAT_EQ(shadow.Glossiness, 0.25f);
    // Metallic and Emission were left out of the record and come out as 0, while the Glossiness
    // that was given is kept.
    EXPECT_FLOAT_EQ(shadow.Metallic, 0.0f);
    EXPECT_FLOAT_EQ(shadow.Emission, 0.0f);
}

// One way to break the shipped file. The operation is applied to a fresh copy, so rows do not
// build on one another and may stand in any order.
struct BadField {
    // Names the row in the test's output when an expectation fails; it is not compared with
    // anything.
    const char* fault;
    Json operation;
    // The whole message, or its start when it ends in "got " (long values).
    const char* message;
};

// Checks the loader's wording, not just its refusal. A message runs file, place, rule, and for a
// bad value "got" with that value as JSON, so text appears in quotes. The place turns the pointer
// into dots and brackets: "/ambients/2/Duration" is reported as ambients[2].Duration. Missing and
// unknown fields have no value to show and end without "got".
TEST(GameDefinitions, BadFieldsGiveOneClearLine) {
    // Some rows quote facts of the shipped file and the records: four obstacle kinds, side prop
    // indexes 0 to 2, the field names in their order. Adding an obstacle, a side prop or a field
    // means updating those rows. Numbers keep their JSON form: 2147483648.0 is written with its
    // ".0", while the integer -2147483648 is not.
    const BadField cases[] = {
        {"wrong type", Replace("/ambients/2/Duration", "ten"),
         R"(assets/game.json: ambients[2].Duration: expected a positive integer, got "ten")"},
        {"zero duration", Replace("/ambients/0/Duration", 0),
         "assets/game.json: ambients[0].Duration: expected a positive integer, got 0"},
        {"negative radius variation", Replace("/path/RadiusVariation", -0.5),
         "assets/game.json: path.RadiusVariation: expected a number from 0 to 1000000, got -0.5"},
        {"zero speed", Replace("/charactersShopData/1/Speed", 0),
         "assets/game.json: charactersShopData[1].Speed: expected a positive number, got 0"},
        {"speed beyond a turn a second", Replace("/charactersShopData/1/Speed", 400),
         "assets/game.json: charactersShopData[1].Speed: expected a positive number of at most 360, got 400"},
        {"negative price", Replace("/charactersShopData/2/Price", -10),
         "assets/game.json: charactersShopData[2].Price: expected a non-negative integer, got -10"},
        {"negative path module", Replace("/ambients/3/PathModule", -1),
         "assets/game.json: ambients[3].PathModule: expected a non-negative integer, got -1"},
        {"zero games per interstitial", Replace("/ads/GamesPerInterstitial", 0),
         "assets/game.json: ads.GamesPerInterstitial: expected a positive integer, got 0"},
        {"fractional rotation", Replace("/obstacles/0/RandomRotations/1", 90.5),
         "assets/game.json: obstacles[0].RandomRotations[1]: expected an integer from -360 to 360, got 90.5"},
        {"probability above 1", Replace("/sideProps/0/Probability", 1.5),
         "assets/game.json: sideProps[0].Probability: expected a number from 0 to 1, got 1.5"},
        {"missing field", Remove("/obstacles/1/Prefab"), "assets/game.json: obstacles[1].Prefab: missing required field"},
        {"missing record", Remove("/gameServices"), "assets/game.json: gameServices: missing required field"},
        {"unknown key", Add("/ambients/0/Durattion", 5),
         "assets/game.json: ambients[0].Durattion: unknown field; expected one of PathModule, ObstaclesProbabilities, "
         "Duration, SidePropIndex, FogColor, SkyMaterial"},
        {"unknown top-level key", Add("/sideprops", Json::array()),
         "assets/game.json: sideprops: unknown field; expected one of path, ambients, obstacles, sideProps, "
         "charactersShopData, ads, gameServices, privacyPolicyURL, materials, templates, dailyGems"},
        {"colour component out of range", Replace("/ambients/1/FogColor", {1.2, 0, 0}),
         "assets/game.json: ambients[1].FogColor: expected a colour [r, g, b] or [r, g, b, a] with components from 0 "
         "to 1, got [1.2,0,0]"},
        {"colour with two components", Replace("/materials/SkyDusk/Colors/_TopColor", {0.5, 0.5}),
         "assets/game.json: materials.SkyDusk.Colors._TopColor: expected a colour [r, g, b] or [r, g, b, a] with "
         "components from 0 to 1, got [0.5,0.5]"},
        {"unknown lane template", Replace("/path/Prefabs/1", "NoSuchCell"),
         R"(assets/game.json: path.Prefabs[1]: unknown template; expected a name from templates, got "NoSuchCell")"},
        {"unknown obstacle template", Replace("/obstacles/3/Prefab", "ObstacleBolder"),
         R"(assets/game.json: obstacles[3].Prefab: unknown template; expected a name from templates, got "ObstacleBolder")"},
        {"unknown sky material", Replace("/ambients/3/SkyMaterial", "SkyNowhere"),
         R"(assets/game.json: ambients[3].SkyMaterial: unknown material; expected a name from materials, got "SkyNowhere")"},
        {"too few weights", Replace("/ambients/0/ObstaclesProbabilities", {1, 1, 1}),
         "assets/game.json: ambients[0].ObstaclesProbabilities: expected one weight per obstacle kind (4), got [1,1,1]"},
        {"negative weight", Replace("/ambients/0/ObstaclesProbabilities/2", -1),
         "assets/game.json: ambients[0].ObstaclesProbabilities[2]: expected a non-negative number, got -1"},
        {"no positive weight", Replace("/ambients/2/ObstaclesProbabilities", {0, 0, 0, 0}),
         "assets/game.json: ambients[2].ObstaclesProbabilities: expected at least one positive weight, got [0,0,0,0]"},
        {"side prop index past the end", Replace("/ambients/1/SidePropIndex", 3),
         "assets/game.json: ambients[1].SidePropIndex: expected an index into sideProps (0 to 2), got 3"},
        {"two lanes", Remove("/path/Prefabs/2"),
         R"(assets/game.json: path.Prefabs: expected exactly 3 entries, got ["PathElementLeft","PathElementCenter"])"},
        {"too few achievements", Remove("/gameServices/IOSAchievementsHashes/4"),
         "assets/game.json: gameServices.IOSAchievementsHashes: expected at least 5 entries, got "},
        {"no ambient", Replace("/ambients", Json::array()), "assets/game.json: ambients: expected at least 1 entry, got []"},
        {"no hero", Replace("/charactersShopData", Json::array()),
         "assets/game.json: charactersShopData: expected at least 1 entry, got []"},
        {"inverted range", Replace("/sideProps/2/PosYRange", {2, 1}),
         "assets/game.json: sideProps[2].PosYRange: expected [minimum, maximum] with x <= y, got [2,1]"},
        {"side distance below 1", Replace("/sideProps/1/MaxX", 0.5),
         "assets/game.json: sideProps[1].MaxX: expected a number from 1 to 1000000, got 0.5"},
        {"unknown mesh", Replace("/templates/ObstacleBoulder/Mesh", "pyramid"),
         R"(assets/game.json: templates.ObstacleBoulder.Mesh: expected one of none, box, sphere, cylinder, cone, plane, quad, torus, capsule, got "pyramid")"},
        {"gloss above 1", Add("/templates/Gem/Children/0/Glossiness", 1.5),
         "assets/game.json: templates.Gem.Children[0].Glossiness: expected a number from 0 to 1, got "},
        {"negative glow", Add("/templates/Gem/Emission", -0.2),
         "assets/game.json: templates.Gem.Emission: expected a number from 0 to 1, got "},
        {"metal as text", Add("/templates/Gem/Children/1/Metallic", "chrome"),
         "assets/game.json: templates.Gem.Children[1].Metallic: expected a number from 0 to 1, got "},
        {"bad child", Remove("/templates/Gem/Children/1/Rotation"),
         "assets/game.json: templates.Gem.Children[1].Rotation: missing required field"},
        {"empty ad identifier", Replace("/ads/AdmobIOS/BannerBaseHash", ""),
         R"(assets/game.json: ads.AdmobIOS.BannerBaseHash: expected a non-empty string, got "")"},
        {"unknown daily mode", Replace("/dailyGems/Mode", "SHUFFLE"),
         R"(assets/game.json: dailyGems.Mode: expected LOOP or REPEAT_LAST, got "SHUFFLE")"},
        {"no daily tier", Replace("/dailyGems/Tiers", Json::array()),
         "assets/game.json: dailyGems.Tiers: expected 1 to 60 entries, got []"},
        {"daily tier that pays nothing", Replace("/dailyGems/Tiers/1/Gems", 0),
         "assets/game.json: dailyGems.Tiers[1].Gems: expected a positive integer, got 0"},
        {"negative daily wait", Replace("/dailyGems/Tiers/2/Hours", -1),
         "assets/game.json: dailyGems.Tiers[2].Hours: expected a number from 0 to 8784, got -1"},
        {"daily ad flag as text", Replace("/dailyGems/Tiers/0/ShowAd", "yes"),
         R"(assets/game.json: dailyGems.Tiers[0].ShowAd: expected true or false, got "yes")"},
        // Geometry numbers a float holds but the game cannot use: each kind has its bound.
        {"position far beyond the scene", Replace("/templates/Gem/Position/0", -9.2e18),
         "assets/game.json: templates.Gem.Position: expected [x, y, z] with three numbers from -1000000 to 1000000, got "},
        {"rotation of 2^31 degrees", Replace("/templates/Gem/Rotation/1", 2147483648.0),
         "assets/game.json: templates.Gem.Rotation: expected [x, y, z] with three numbers from -360 to 360, got "},
        {"uniform scale past the bound", Replace("/templates/Gem/Scale", 2147483648.0),
         "assets/game.json: templates.Gem.Scale: expected a number from -1000000 to 1000000, got 2147483648.0"},
        {"scale of a child past the bound", Replace("/templates/Gem/Children/0/Scale", {1, -9.2e18, 1}),
         "assets/game.json: templates.Gem.Children[0].Scale: expected [x, y, z] with three numbers from -1000000 to "
         "1000000, got "},
        {"material number past the bound", Replace("/materials/SkyMeadow/Floats/_Exponent", -9.2e18),
         "assets/game.json: materials.SkyMeadow.Floats._Exponent: expected a number from -1000000 to 1000000, got "},
        {"rotation choice of -2^31", Replace("/obstacles/0/RandomRotations/1", -2147483648LL),
         "assets/game.json: obstacles[0].RandomRotations[1]: expected an integer from -360 to 360, got -2147483648"},
        {"negative separation", Replace("/sideProps/2/Separation", -1),
         "assets/game.json: sideProps[2].Separation: expected an integer from 0 to 10000, got -1"},
        {"side distance of 2^31", Replace("/sideProps/0/MaxX", 2147483648.0),
         "assets/game.json: sideProps[0].MaxX: expected a number from 1 to 1000000, got 2147483648.0"},
        {"height range far below", Replace("/sideProps/0/PosYRange", {-9.2e18, 0}),
         "assets/game.json: sideProps[0].PosYRange: expected [x, y] with two numbers from -1000000 to 1000000, got "},
        {"scale range past the bound", Replace("/sideProps/0/ScaleRange", {1, 2147483648.0}),
         "assets/game.json: sideProps[0].ScaleRange: expected [x, y] with two numbers from -1000000 to 1000000, got "},
        {"radius variation of 2^31", Replace("/path/RadiusVariation", 2147483648.0),
         "assets/game.json: path.RadiusVariation: expected a number from 0 to 1000000, got 2147483648.0"},
        {"lane change past a turn", Replace("/path/ChangeLaneMaxAngle", 720),
         "assets/game.json: path.ChangeLaneMaxAngle: expected a number from 0 to 360, got 720"},
        {"not a web address", Replace("/privacyPolicyURL", "file:///etc/passwd"),
         R"(assets/game.json: privacyPolicyURL: expected an http:// or https:// address, got "file:///etc/passwd")"},
    };
    for (const BadField& c : cases) {
        const auto result = LoadPatched(c.operation);
        // Fatal, so a row that loads although it should not ends the test, and the rows after it
        // do not run.
        ASSERT_FALSE(result.Ok()) << c.fault;
        const std::string expected = c.message;
        // Picks the rows that give only the start of the message. The length test comes first
        // because size() - 4 would wrap round to a huge number for a shorter text. A row ending in
        // "got 0" does not match, as its last four characters are "ot 0".
        if (expected.size() >= 4 && expected.compare(expected.size() - 4, 4, "got ") == 0) {
            // Searching backwards from position 0 can match at the very start alone, so this
            // yields 0 for a message that begins with the expected text and npos otherwise.
            EXPECT_EQ(result.Error().rfind(expected, 0), 0u) << c.fault << "\n  got: " << result.Error();
        } else {
            EXPECT_EQ(result.Error(), expected) << c.fault;
        }
        // Matters for the rows compared by their start, where the rest of the message, the dumped
        // value, is not looked at otherwise.
        EXPECT_EQ(result.Error().find('\n'), std::string::npos) << c.fault;
    }
}

// Faults in the file as a whole, where there is no field to name: text that is not JSON and a path
// that does not open.
TEST(GameDefinitions, UnreadableFilesNameTheFile) {
    // The stray comma after the inner brace stands on the second line, where a key or a closing
    // brace should come.
    const auto malformed = LoadGameDefinitionsFromText("{\n  \"path\": {,\n}", "assets/game.json");
    ASSERT_FALSE(malformed.Ok());
    // The comparison stops before the column number, so the test fixes the line but not how
    // columns are counted.
    EXPECT_EQ(malformed.Error().rfind("assets/game.json: parse error at line 2, column ", 0), 0u) << malformed.Error();

    const auto missing = LoadGameDefinitions("no/such/dir/game.json");
    ASSERT_FALSE(missing.Ok());
    // Here the path passed in is the name in the message, as no separate one is given.
    EXPECT_EQ(missing.Error(), "no/such/dir/game.json: cannot open");
}

// The two counts may be left out of the file. The test takes the defaults from a fresh AdsDef,
// then shows that given values win, then that leaving the fields out brings the defaults back.
TEST(GameDefinitions, AdsCountsDefaultToThreeAndFifty) {
    const AdsDef fresh;
    EXPECT_EQ(fresh.GamesPerInterstitial, 3);
    EXPECT_EQ(fresh.GemsPerAd, 50);

    Json doc = ShippedJson();
    // 9 and 75 differ from the defaults 3 and 50; with equal numbers a loader that ignored the
    // fields would pass unnoticed.
    doc["ads"]["GamesPerInterstitial"] = 9;
    doc["ads"]["GemsPerAd"] = 75;
    const auto given = LoadGameDefinitionsFromText(doc.dump(), "g");
    ASSERT_TRUE(given.Ok()) << given.Error();
    EXPECT_EQ(given.Value().ads.GamesPerInterstitial, 9);
    EXPECT_EQ(given.Value().ads.GemsPerAd, 75);

    // Both fields go from the same document that just loaded, so their absence is the one
    // difference between the two loads.
    doc["ads"].erase("GamesPerInterstitial");
    doc["ads"].erase("GemsPerAd");
    const auto omitted = LoadGameDefinitionsFromText(doc.dump(), "g");
    ASSERT_TRUE(omitted.Ok()) << omitted.Error();
    EXPECT_EQ(omitted.Value().ads.GamesPerInterstitial, 3);
    EXPECT_EQ(omitted.Value().ads.GemsPerAd, 50);
}

// Gives the platform test definitions in which an identifier tells where it came from: "board-IOS"
// can come from the IOS leaderboard field and no other.
class PlatformChoice : public ::testing::Test {
protected:
    void SetUp() override {
        Json doc = ShippedJson();
        // These are parts of field names, not just labels: "IOS" makes AdmobIOS,
        // IOSLeaderboardHash and IOSAchievementsHashes. A misspelt one would create a new key,
        // which the loader refuses as unknown.
        const char* platforms[] = {"Android", "IOS", "Default"};
        for (const char* p : platforms) {
            const std::string name(p);
            doc["ads"]["Admob" + name]["AdsHash"] = "app-" + name;
            doc["ads"]["Admob" + name]["RewardedBaseHash"] = "rewarded-" + name;
            doc["gameServices"][name + "LeaderboardHash"] = "board-" + name;
            // Index 4 is the fifth entry. Assigning past the end of a shorter list would pad it
            // with nulls instead of failing here.
            doc["gameServices"][name + "AchievementsHashes"][4] = "heroes-" + name;
        }
        auto result = LoadGameDefinitionsFromText(doc.dump(), "g");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on empty
        // definitions.
        ASSERT_TRUE(result.Ok()) << result.Error();
        // Copies the definitions out, because result ends with this function.
        defs_ = result.Value();
    }
    // Runs after a failed assertion too, so the platform chosen last in a test does not carry over
    // into later tests of the same process.
    void TearDown() override { Application::EmulatePlatform(RuntimePlatform::Other); }

    GameDefinitions defs_;
};

// Each lookup comes in two forms, one taking the platform and one using the current platform. Both
// must lead to the same field.
TEST_F(PlatformChoice, IdentifiersFollowThePlatform) {
    const struct {
        RuntimePlatform platform;
        const char* name;
    } cases[] = {{RuntimePlatform::Android, "Android"},
                 {RuntimePlatform::IPhonePlayer, "IOS"},
                 {RuntimePlatform::Other, "Default"}};
    for (const auto& c : cases) {
        const std::string name = c.name;
        // Asked before the emulated platform is switched. In the second round the argument is
        // IPhonePlayer while Android is still emulated from the first, so these lines also show
        // that the argument wins over the current platform.
        EXPECT_EQ(defs_.ads.Admob(c.platform).AdsHash, "app-" + name);
        EXPECT_EQ(defs_.ads.Admob(c.platform).RewardedBaseHash, "rewarded-" + name);
        EXPECT_EQ(defs_.gameServices.LeaderboardHash(c.platform), "board-" + name);
        EXPECT_EQ(defs_.gameServices.AchievementsHashes(c.platform).at(4), "heroes-" + name);

        // From here the calls without an argument have to follow the emulated platform.
        Application::EmulatePlatform(c.platform);
        EXPECT_EQ(defs_.ads.Admob().AdsHash, "app-" + name);
        EXPECT_EQ(defs_.gameServices.LeaderboardHash(), "board-" + name);
        EXPECT_EQ(defs_.gameServices.AchievementsHashes().at(4), "heroes-" + name);
    }
}

}  // namespace
}  // namespace Nuvra::Games::Rolvex
