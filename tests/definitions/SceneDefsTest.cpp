/*
 * Checks the loading of scene.json: the shipped file must load, and altered copies must either
 * load or fail with an exact message. The scene is checked against the game definitions, since
 * hero counts, hero speeds, template names and material names come from there, so the tests pass
 * ShippedGame or a changed copy of it to the loader. Most tests are tables of Case rows that
 * LoadPatched turns into results and ExpectLoads judges. The link test builds a small assets
 * folder on disk as well.
 */
#include "definitions/SceneDefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/StorageTestSupport.h"

namespace Nuvra::Games::Rolvex {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Loads the definitions on first use and shares that one constant object among the tests; a test
// that needs other values changes a copy.
const GameDefinitions& ShippedGame() {
    static const GameDefinitions game = [] {
        auto result = LoadGameDefinitions(ROLVEX_ASSETS "/game.json");
        // Not the ASSERT form, which returns without a value and so does not compile in a function
        // that returns one. After a failure, empty definitions are handed out and the scenes are
        // checked against those.
        EXPECT_TRUE(result.Ok()) << result.Error();
        return result.Ok() ? result.Value() : GameDefinitions{};
    }();
    return game;
}

// A new copy on each call, free to be changed by the caller.
Json ShippedScene() {
    std::ifstream in(ROLVEX_ASSETS "/scene.json");
    return Json::parse(in);
}

Json Replace(const char* path, Json value) { return {{"op", "replace"}, {"path", path}, {"value", std::move(value)}}; }

// The shipped scene with one RFC 6902 operation applied, loaded under the name the game uses.
LoadResult<SceneDefs> LoadPatched(const Json& operation, const fs::path& folder = {}) {
    // Throws when the operation's path is not in the shipped scene, so a stale row cannot pass for
    // a refused one.
    const Json patched = ShippedScene().patch(Json::array({operation}));
    // The folder is what clip paths are checked against. It stays empty except in the test about
    // links, which needs real directories.
    return LoadSceneDefsFromText(patched.dump(), "assets/scene.json", ShippedGame(), folder);
}

TEST(SceneDefs, ShippedFileLoads) {
    const auto result = LoadSceneDefs(ROLVEX_ASSETS "/scene.json", ShippedGame());
    ASSERT_TRUE(result.Ok()) << result.Error();
    // The record the file keeps under sounds.Tap is read as Tap, directly in SceneDefs.
    EXPECT_EQ(result.Value().Tap.Clip, "sounds/tap.wav");
}

// One change to the shipped scene and its expected outcome; fault labels the row in the output.
struct Case {
    const char* fault;
    Json operation;
    const char* message;  // "" when the file must load
};

// Compares the whole message, with no rows that give only its start. Both branches are non-fatal,
// so the rows after a failing one are still tried.
void ExpectLoads(const Case& c, const LoadResult<SceneDefs>& result) {
    if (*c.message == '\0') {
        EXPECT_TRUE(result.Ok()) << c.fault << ": " << result.Error();
    } else {
        EXPECT_EQ(result.Error(), c.message) << c.fault;
    }
}

// Geometry that would make the drum lay pieces without end, or far too many in a frame.
TEST(SceneDefs, DrumGeometryKeepsTheRecyclingBounded) {
    // The limits follow from Radius 20. At the width 0.0945, 32 pieces make 3.02 units of rim,
    // about 8.67 degrees, which Speed 26 covers in a third of a second. Of pieces of 2.86 degrees,
    // 62 cover about 177 degrees, and a 63rd would pass the 180 of half the drum. The last two
    // rows sit just inside these limits.
    const Case cases[] = {
        {"huge radius", Replace("/drum/Radius", 1e7),
         "assets/scene.json: drum.Radius: expected a positive number of at most 1000, got 10000000.0"},
        {"hair-thin cells", Replace("/drum/PathElementWidth", 1e-6),
         "assets/scene.json: drum.PathElementWidth: expected at least 0.0945 for a drum of Radius 20: the fastest "
         "hero (Speed 26) would lay more than 32 pieces in a frame, got 1e-06"},
        {"cells wider than the drum", Replace("/drum/PathElementWidth", 1000),
         "assets/scene.json: drum.PathElementWidth: expected at most the drum's Radius (20), got 1000"},
        {"ring round the whole drum", Replace("/drum/NumPaths", 1000),
         "assets/scene.json: drum.NumPaths: expected at most 62 pieces of 2.86 degrees: the ring must cover at most "
         "half the drum, got 1000"},
        {"thinnest cells allowed", Replace("/drum/PathElementWidth", 0.1), ""},
        {"largest ring allowed", Replace("/drum/NumPaths", 62), ""},
    };
    for (const Case& c : cases) ExpectLoads(c, LoadPatched(c.operation));

    // Slow heroes lay few pieces a frame; the cells must still be wide enough for a turn to hold few.
    GameDefinitions slow = ShippedGame();
    // The limit per frame shrinks with the speed, at Speed 1 to about 0.0036, a 26th of 0.0945.
    // That leaves the limit per turn as the larger one, which the next message must name.
    for (CharacterShopDataDef& hero : slow.charactersShopData) hero.Speed = 1.0f;
    // Patched here by hand because LoadPatched checks against the shipped heroes, not the slow
    // ones.
    const Json thin = ShippedScene().patch(Json::array({Replace("/drum/PathElementWidth", 1e-6)}));
    // The rim of a drum of radius 20 is about 125.66 long; divided into 3600 pieces, that gives
    // the 0.0349 in the message.
    EXPECT_EQ(LoadSceneDefsFromText(thin.dump(), "assets/scene.json", slow).Error(),
              "assets/scene.json: drum.PathElementWidth: expected at least 0.0349 for a drum of Radius 20: a turn of "
              "the drum would hold more than 3600 pieces, got 1e-06");
}

// A curve's keys run from time 0 over a run's progress or a tween's share of its time.
TEST(SceneDefs, CurveKeysStayWithinWhatTheGameEvaluates) {
    // The pointer's last two numbers pick a key and a number within it: 0 is the time, 1 the
    // value, 3 a tangent. Times have the narrower range, from 0 to 10000 with both ends allowed,
    // while values and tangents may be negative.
    const Case cases[] = {
        {"key time of 2^31", Replace("/drum/AccelerationCurve/1/0", 2147483648.0),
         "assets/scene.json: drum.AccelerationCurve[1][0]: expected a number from 0 to 10000, got 2147483648.0"},
        {"negative key time", Replace("/hero/RotationAnimationCurve/0/0", -1),
         "assets/scene.json: hero.RotationAnimationCurve[0][0]: expected a number from 0 to 10000, got -1"},
        {"value far below", Replace("/hero/ChangeLaneAnimationCurve/1/1", -9.2e18),
         "assets/scene.json: hero.ChangeLaneAnimationCurve[1][1]: expected a number from -1000000 to 1000000, got "
         "-9.2e+18"},
        {"tangent of 2^31", Replace("/drum/AccelerationCurve/0/3", 2147483648.0),
         "assets/scene.json: drum.AccelerationCurve[0][3]: expected a number from -1000000 to 1000000, got "
         "2147483648.0"},
        {"last key time allowed", Replace("/drum/AccelerationCurve/1/0", 10000), ""},
    };
    for (const Case& c : cases) ExpectLoads(c, LoadPatched(c.operation));
}

TEST(SceneDefs, ClipsStayInsideTheAssetsFolder) {
    // A path is judged by where it ends up, not by whether it contains "..": "sounds/../../x.wav"
    // goes one folder down and two up, so it leaves, whereas "sounds/x/.././tap.wav" comes to
    // sounds/tap.wav and loads. "sounds/.." stays inside but comes to the folder itself, which is
    // no sound file.
    const Case cases[] = {
        {"climbs out", Replace("/sounds/Tap/Clip", "../../../../etc/passwd"),
         R"(assets/scene.json: sounds.Tap.Clip: expected a path inside the assets folder, got "../../../../etc/passwd")"},
        {"climbs out after a detour", Replace("/sounds/Error/Clip", "sounds/../../x.wav"),
         R"(assets/scene.json: sounds.Error.Clip: expected a path inside the assets folder, got "sounds/../../x.wav")"},
        {"absolute", Replace("/sounds/GameOver/Clip", "/etc/passwd"),
         R"(assets/scene.json: sounds.GameOver.Clip: expected a path relative to the assets folder, got "/etc/passwd")"},
        {"empty", Replace("/sounds/LevelUp/Clip", ""),
         R"(assets/scene.json: sounds.LevelUp.Clip: expected a non-empty string, got "")"},
        {"names the folder itself", Replace("/sounds/GemObtained/Clip", "sounds/.."),
         R"(assets/scene.json: sounds.GemObtained.Clip: expected the path of a sound file, not of a folder, got "sounds/..")"},
        {"names a folder", Replace("/sounds/ButtonClick/Clip", "sounds/"),
         R"(assets/scene.json: sounds.ButtonClick.Clip: expected the path of a sound file, not of a folder, got "sounds/")"},
        {"detour that stays inside", Replace("/sounds/Tap/Clip", "sounds/x/.././tap.wav"), ""},
    };
    for (const Case& c : cases) ExpectLoads(c, LoadPatched(c.operation));
}

// Covers paths that look harmless as text and whose real target shows on disk alone. The test
// creates no sound files, so the row that loads also shows that a clip need not exist for its path
// to be accepted.
TEST(SceneDefs, ClipsDoNotFollowLinksOutOfTheAssetsFolder) {
    Nuvra::Tests::TempFolder temp;
    const fs::path assets = temp.Path() / "assets";
    fs::create_directories(assets / "sounds");
    fs::create_directories(temp.Path() / "outside");
    // The target comes first and the link second. "exit" lies within assets but leads to its
    // sibling folder.
    fs::create_directory_symlink(temp.Path() / "outside", assets / "exit");
    // A relative target is resolved from the folder holding the link, so this one leads to
    // assets/sounds.
    fs::create_directory_symlink("sounds", assets / "alias");

    const Case cases[] = {
        {"link that leads out", Replace("/sounds/Tap/Clip", "exit/tap.wav"),
         R"(assets/scene.json: sounds.Tap.Clip: expected a path inside the assets folder (a link leads out of it), got "exit/tap.wav")"},
        {"link that stays inside", Replace("/sounds/Tap/Clip", "alias/tap.wav"), ""},
        {"existing folder", Replace("/sounds/Tap/Clip", "alias"),
         R"(assets/scene.json: sounds.Tap.Clip: expected the path of a sound file, not of a folder, got "alias")"},
    };
    for (const Case& c : cases) ExpectLoads(c, LoadPatched(c.operation, assets));

    // Read from disk, the clips are checked against the file's own folder.
    Json scene = ShippedScene();
    scene["sounds"]["Tap"]["Clip"] = "exit/tap.wav";
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the next line reads it.
    std::ofstream(assets / "scene.json") << scene.dump();
    const auto fromDisk = LoadSceneDefs(assets / "scene.json", ShippedGame());
    // Looks for a part of the message, since the temporary folder's path differs from run to run
    // and may appear in the text.
    EXPECT_NE(fromDisk.Error().find("sounds.Tap.Clip: expected a path inside the assets folder"), std::string::npos)
        << fromDisk.Error();
}

TEST(SceneDefs, NamesThatFindNothingAreReported) {
    const Case cases[] = {
        {"decoration on a node the template lacks", Replace("/decorations/2/Node", "Crwn"),
         R"(assets/scene.json: decorations[2].Node: expected "" or the name of a node of the template, got "Crwn")"},
        {"decoration on the root by its name", Replace("/decorations/2/Node", "Tree"), ""},
        {"unknown template, odd name", Replace("/Gem", "Ge\nm\x01"),
         R"(assets/scene.json: Gem: expected the name of a template, got "Ge\nm\u0001")"},
        {"unknown material", Replace("/decorations/3/Materials/1", "RockSnad"),
         R"(assets/scene.json: decorations[3].Materials[1]: expected the name of a material, got "RockSnad")"},
        {"model count", Replace("/hero/Models", Json::array({"HeroPip"})),
         R"(assets/scene.json: hero.Models: expected one model per hero (5), got ["HeroPip"])"},
    };
    for (const Case& c : cases) ExpectLoads(c, LoadPatched(c.operation));
}

Json Remove(const char* path) { return {{"op", "remove"}, {"path", path}}; }

TEST(SceneDefs, MusicIsCheckedAndItsLayerIsOptional) {
    const auto shipped = LoadSceneDefs(ROLVEX_ASSETS "/scene.json", ShippedGame());
    ASSERT_TRUE(shipped.Ok()) << shipped.Error();
    const MusicDef& music = shipped.Value().music;
    EXPECT_EQ(music.Run.Clip, "music/run.ogg");
    // Compares the two durations with each other, so the shipped loops may change length together.
    EXPECT_EQ(music.RunIntense.Duration, music.Run.Duration);

    const Case cases[] = {
        {"no music", Remove("/music"), "assets/scene.json: music: missing required field"},
        {"loop out of the folder", Replace("/music/Menu/Clip", "../menu.ogg"),
         R"(assets/scene.json: music.Menu.Clip: expected a path inside the assets folder, got "../menu.ogg")"},
        {"layer out of step", Replace("/music/RunIntense/Duration", 14.5),
         "assets/scene.json: music.RunIntense.Duration: expected the Duration of the Run loop (15), so the layer "
         "stays in step with it, got 14.5"},
        {"music over the effects", Replace("/music/Volume", 1.5),
         "assets/scene.json: music.Volume: expected a number from 0 to 1, got 1.5"},
        {"misspelt key", Json{{"op", "add"}, {"path", "/music/Crossfade"}, {"value", 1}},
         "assets/scene.json: music.Crossfade: unknown field; expected one of Menu, Run, RunIntense, "
         "RunIntenseFullAtLevel, Volume, CrossfadeSeconds"},
        {"level zero", Replace("/music/RunIntenseFullAtLevel", 0),
         "assets/scene.json: music.RunIntenseFullAtLevel: expected an integer from 1 to 100, got 0"},
        {"no layer", Remove("/music/RunIntense"), ""},
        {"no crossfade", Replace("/music/CrossfadeSeconds", 0), ""},
    };
    for (const Case& c : cases) ExpectLoads(c, LoadPatched(c.operation));
    // A layer left out is seen as an empty Clip, which code using the music can test for.
    EXPECT_TRUE(LoadPatched(Remove("/music/RunIntense")).Value().music.RunIntense.Clip.empty());
}

// Every hero's running dust has its colour: a missing one is refused, naming where.
TEST(SceneDefs, DustColoursComeOnePerHero) {
    const Json remove = {{"op", "remove"}, {"path", "/hero/DustColors"}};
    // The "one short" message quotes the first shipped colours and cuts the long list off with
    // three dots, so changing those colours in scene.json changes this row. In the last row three
    // components are enough, as alpha may be left out.
    const Case cases[] = {
        {"no dust colours", remove, "assets/scene.json: hero.DustColors: missing required field"},
        {"one short", {{"op", "remove"}, {"path", "/hero/DustColors/4"}},
         "assets/scene.json: hero.DustColors: expected one colour per hero (5), in the order of Models, got "
         "[[1.0,0.6,0.25,0.65],[1.0,0.5,0.86,0.7],[0.55,0.76,1.0,..."},
        {"not a colour", Replace("/hero/DustColors/2", "blue"),
         R"(assets/scene.json: hero.DustColors[2]: expected a colour [r, g, b] or [r, g, b, a] with components from 0 to 1, got "blue")"},
        {"opaque rgb", Replace("/hero/DustColors/0", Json::array({0.5, 0.5, 0.5})), ""},
    };
    for (const Case& c : cases) ExpectLoads(c, LoadPatched(c.operation));
    const auto shipped = LoadSceneDefs(ROLVEX_ASSETS "/scene.json", ShippedGame());
    ASSERT_TRUE(shipped.Ok()) << shipped.Error();
    // Colours and models are matched by position, so the two lists must be equally long.
    EXPECT_EQ(shipped.Value().hero.DustColors.size(), shipped.Value().hero.Models.size());
}

}  // namespace
}  // namespace Nuvra::Games::Rolvex
