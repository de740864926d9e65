// The world description: the shipped and example worlds load, and every kind
// of mistake is one line naming the file, the field and the value.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/services/OutsideWorld.h"

using namespace Nuvra::Platform::Services;

namespace {

// Loads world descriptions from files with LoadServicesWorld and from strings with
// LoadServicesWorldFromText, then checks either the parsed fields or the error text. The second
// argument of the text loader is the name that errors begin with, here "w.json". Most broken
// documents come from With, which swaps one piece of this constant, so the search strings in the
// tests must match this JSON character for character, spaces included. The tests share no other
// state and can run in any order.
const char* const kFriendly = R"({
  "ads": {"latency": [0.1, 0.4], "fillRate": 1, "failureRate": 0, "interstitialLength": 3, "rewardedLength": 5,
          "playersSkip": false, "autoClose": false, "eventsOnMainThread": false},
  "gameService": {"signIn": "succeeds", "latency": 0.2, "playerId": "local-player", "playerName": "Player"},
  "remoteSettings": {"arrives": true, "delay": 0.3, "values": {}}
})";

// The friendly world with the text `from` replaced by `to`.
std::string With(const std::string& from, const std::string& to) {
    // The first match alone is replaced, so `from` must be specific enough. For example,
    // "latency": 0.2 finds the game service's latency, because the one under ads is followed by a
    // bracket.
    std::string text = kFriendly;
    const std::size_t at = text.find(from);
    // An EXPECT, since gtest's ASSERT macros need a function that returns void. When `from` is
    // absent the failure is recorded and the friendly world comes back unchanged; the check below
    // keeps replace() from throwing on npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ServicesWorldLoaderTest, TheShippedWorldIsFriendly) {
    const auto loaded = LoadServicesWorld(std::filesystem::path(ROLVEX_ASSETS) / "services.json");
    // Value() is read below, so a failed load has to end the test here and print its reason.
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const ServicesWorld& world = loaded.Value();
    EXPECT_EQ(world.Ads.FillRate, 1.0f);
    EXPECT_EQ(world.Ads.FailureRate, 0.0f);
    // An upper bound rather than an exact value: the shipped latency can be tuned up to half a
    // second without breaking this test.
    EXPECT_LE(world.Ads.LatencyMax, 0.5f);
    EXPECT_EQ(world.GameService.SignIn, GameServiceWorld::Authentication::Succeeds);
    EXPECT_TRUE(world.Remote.Arrives);
    EXPECT_FLOAT_EQ(world.Remote.Delay, 0.3f);
    EXPECT_TRUE(world.Remote.Values.empty()) << "no zone ids: the game's built-in ones serve";
}

TEST(ServicesWorldLoaderTest, TheExampleWorldsLoadAndSayWhatTheyPromise) {
    // The example worlds are found relative to the assets, one folder up and then down into
    // tools/worlds, so moving either folder breaks this path.
    const std::filesystem::path worlds = std::filesystem::path(ROLVEX_ASSETS) / ".." / "tools" / "worlds";
    const auto hostile = LoadServicesWorld(worlds / "hostile.json");
    ASSERT_TRUE(hostile.Ok()) << hostile.Error();
    EXPECT_FLOAT_EQ(hostile.Value().Ads.FailureRate, 0.5f);
    // Strictly less, so that latencies can vary in this world; equal bounds would also load but
    // would give a fixed delay.
    EXPECT_LT(hostile.Value().Ads.LatencyMin, hostile.Value().Ads.LatencyMax);

    const auto silent = LoadServicesWorld(worlds / "silent.json");
    ASSERT_TRUE(silent.Ok()) << silent.Error();
    EXPECT_FALSE(silent.Value().Remote.Arrives);
    EXPECT_EQ(silent.Value().GameService.SignIn, GameServiceWorld::Authentication::NeverAnswers);

    // Goes through whatever lies directly in the folder, so a new example world is covered without
    // a change here, and a file that is not a world fails the test. EXPECT lets the loop go on and
    // report the other entries too.
    for (const auto& entry : std::filesystem::directory_iterator(worlds)) {
        const auto loaded = LoadServicesWorld(entry.path());
        EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    }
}

TEST(ServicesWorldLoaderTest, EveryFieldIsRead) {
    // Each value differs from the one in kFriendly, and the numbers within the ads section differ
    // from one another, so a field that is skipped or stored in its neighbour's place shows up
    // below. Both 4 and 6.5 are used as lengths, so whole and fractional numbers are read.
    const std::string text = R"({
      "ads": {"latency": [0.5, 2], "fillRate": 0.25, "failureRate": 0.75, "interstitialLength": 4,
              "rewardedLength": 6.5, "playersSkip": true, "autoClose": true, "eventsOnMainThread": true},
      "gameService": {"signIn": "fails", "latency": 1.5, "playerId": "p-2", "playerName": "Second"},
      "remoteSettings": {"arrives": false, "delay": 2, "values": {"banner-0": "b", "interstitial-0": "i"}}
    })";
    const auto loaded = LoadServicesWorldFromText(text, "w.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    const ServicesWorld& w = loaded.Value();
    EXPECT_FLOAT_EQ(w.Ads.LatencyMin, 0.5f);
    EXPECT_FLOAT_EQ(w.Ads.LatencyMax, 2.0f);
    EXPECT_FLOAT_EQ(w.Ads.FillRate, 0.25f);
    EXPECT_FLOAT_EQ(w.Ads.FailureRate, 0.75f);
    EXPECT_FLOAT_EQ(w.Ads.InterstitialLength, 4.0f);
    EXPECT_FLOAT_EQ(w.Ads.RewardedLength, 6.5f);
    EXPECT_TRUE(w.Ads.PlayersSkip && w.Ads.AutoClose && w.Ads.EventsOnMainThread);
    EXPECT_EQ(w.GameService.SignIn, GameServiceWorld::Authentication::Fails);
    EXPECT_FLOAT_EQ(w.GameService.Latency, 1.5f);
    EXPECT_EQ(w.GameService.PlayerId, "p-2");
    EXPECT_EQ(w.GameService.PlayerName, "Second");
    EXPECT_FALSE(w.Remote.Arrives);
    EXPECT_FLOAT_EQ(w.Remote.Delay, 2.0f);
    EXPECT_EQ(w.Remote.Values, (std::map<std::string, std::string>{{"banner-0", "b"}, {"interstitial-0", "i"}}));

    // The third sign-in answer; "succeeds" is covered by the shipped world and "fails" by the text
    // above.
    const auto never = LoadServicesWorldFromText(With("\"succeeds\"", "\"neverAnswers\""), "w.json");
    ASSERT_TRUE(never.Ok()) << never.Error();
    EXPECT_EQ(never.Value().GameService.SignIn, GameServiceWorld::Authentication::NeverAnswers);
}

TEST(ServicesWorldLoaderTest, BadDocumentsAreOneLineNamingFileFieldAndValue) {
    // One broken document and its expected report. An empty `error` leaves the wording open, and
    // such a case is held just to the general form: one line that starts with the file name.
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // the whole line
    };
    // The expected lines also fix how places and values are written: list entries by index, as in
    // ads.latency[0], map entries by quoted key, and the value as compact JSON. So the input [0.5,
    // 0.4] is reported as [0.5,0.4], without the space.
    const Case cases[] = {
        {"a rate above one", With("\"fillRate\": 1", "\"fillRate\": 1.5"),
         "w.json: ads.fillRate: expected a number from 0 to 1, got 1.5"},
        {"a negative rate", With("\"failureRate\": 0", "\"failureRate\": -0.1"),
         "w.json: ads.failureRate: expected a number from 0 to 1, got -0.1"},
        {"latency min above max", With("[0.1, 0.4]", "[0.5, 0.4]"),
         "w.json: ads.latency: expected [min, max] with min no greater than max, got [0.5,0.4]"},
        {"latency with one bound", With("[0.1, 0.4]", "[0.1]"),
         "w.json: ads.latency: expected exactly 2 entries, got [0.1]"},
        {"a negative latency", With("[0.1, 0.4]", "[-1, 0.4]"),
         "w.json: ads.latency[0]: expected a non-negative number, got -1"},
        {"a negative length", With("\"rewardedLength\": 5", "\"rewardedLength\": -5"),
         "w.json: ads.rewardedLength: expected a positive number, got -5"},
        {"a zero length", With("\"interstitialLength\": 3", "\"interstitialLength\": 0"),
         "w.json: ads.interstitialLength: expected a positive number, got 0"},
        {"a flag as text", With("\"playersSkip\": false", "\"playersSkip\": \"no\""),
         "w.json: ads.playersSkip: expected true or false, got \"no\""},
        {"an unknown sign-in answer", With("\"succeeds\"", "\"sometimes\""),
         "w.json: gameService.signIn: expected \"succeeds\", \"fails\" or \"neverAnswers\", got \"sometimes\""},
        {"a sign-in answer of the wrong type", With("\"succeeds\"", "true"),
         "w.json: gameService.signIn: expected a string, got true"},
        {"a negative service latency", With("\"latency\": 0.2", "\"latency\": -0.2"),
         "w.json: gameService.latency: expected a non-negative number, got -0.2"},
        {"an empty player id", With("\"local-player\"", "\"\""),
         "w.json: gameService.playerId: expected a non-empty string, got \"\""},
        {"a negative delay", With("\"delay\": 0.3", "\"delay\": -1"),
         "w.json: remoteSettings.delay: expected a non-negative number, got -1"},
        {"a value that is no text", With("\"values\": {}", "\"values\": {\"banner-0\": 3}"),
         "w.json: remoteSettings.values[\"banner-0\"]: expected a string, got 3"},
        {"values as a list", With("\"values\": {}", "\"values\": []"),
         "w.json: remoteSettings.values: expected an object, got []"},
        {"an unknown key in a section", With("\"autoClose\"", "\"autoclose\""), ""},
        {"an unknown section", With("\"ads\": {", "\"adds\": {"), ""},
        {"a missing field", With("\"arrives\": true, ", ""), "w.json: remoteSettings.arrives: missing required field"},
        {"a section of the wrong type", With("\"gameService\": {", "\"gameService\": [{"), ""},
        {"not JSON", "{\"ads\": ", ""},
    };
    for (const Case& c : cases) {
        const auto loaded = LoadServicesWorldFromText(c.text, "w.json");
        // A document that loads has no error to inspect, so the test ends at the first one wrongly
        // accepted and names it.
        ASSERT_FALSE(loaded.Ok()) << c.what;
        const std::string& error = loaded.Error();
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a "starts with" test.
        EXPECT_EQ(error.rfind("w.json: ", 0), 0u) << c.what << ": " << error;
        if (!c.error.empty()) {
            EXPECT_EQ(error, c.error) << c.what;
        }
    }
}

TEST(ServicesWorldLoaderTest, UnknownKeysAreNamed) {
    // Changing the case of one letter makes the key unknown and also leaves the required autoClose
    // absent. This test settles which of the two must be mentioned: the unknown key, with its
    // section in front.
    const auto section = LoadServicesWorldFromText(With("\"autoClose\"", "\"autoclose\""), "w.json");
    ASSERT_FALSE(section.Ok());
    EXPECT_NE(section.Error().find("ads.autoclose: unknown field"), std::string::npos) << section.Error();
    // At the top level there is no section to put in front, so the key stands alone.
    const auto top = LoadServicesWorldFromText(With("\"ads\": {", "\"adds\": {"), "w.json");
    ASSERT_FALSE(top.Ok());
    EXPECT_NE(top.Error().find("adds: unknown field"), std::string::npos) << top.Error();
}

TEST(ServicesWorldLoaderTest, AMissingFileIsNamed) {
    const auto loaded = LoadServicesWorld("/nonexistent/services.json");
    ASSERT_FALSE(loaded.Ok());
    // The path is given back as it was passed, with no field part, since nothing was parsed.
    EXPECT_EQ(loaded.Error(), "/nonexistent/services.json: cannot open");
}

}  // namespace
