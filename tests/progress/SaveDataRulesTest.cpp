/*
 * Checks the two gates a stored record passes: strict reading of the JSON text, then bounds that
 * depend on how many heroes and daily tiers the game has. Reading yields either a record or a
 * one-line message, and it is concerned with form: keys, types and integer ranges. The bounds
 * rules take a record that was read, list its faults, and can repair it in place. Most bounds
 * tests start from one sound record and spoil a single value, so a fault can be traced to its
 * cause.
 */
#include "progress/SaveDataRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/JsonSerialization.h"

namespace Nuvra::Games::Rolvex {
namespace {

// {"Gems":1,"k1":1,...}: an object of `count` keys.
std::string ManyKeys(int count) {
    // Gems is the first key, so the loop starts at 1: a count of 3 gives Gems, k1 and k2.
    std::string text = R"({"Gems":1)";
    for (int i = 1; i < count; ++i) text += ",\"k" + std::to_string(i) + "\":1";
    return text + "}";
}

TEST(ReadSaveData, AcceptsARecordAsTheGameWritesIt) {
    const auto record = ReadSaveData(
        R"({"HighestScore":40,"Gems":12,"CurrentHero":2,"AudioMuted":true,"BoughtHeroes":[true,false,true],)"
        R"("DailyGemsCurrentTier":1,"DailyGemsLastClaimDate":133512768000000000})");
    // A failed read carries its message in Error(), so the reason appears in the test output.
    ASSERT_TRUE(record) << record.Error();
    EXPECT_EQ(record.Value().Gems, 12);
    EXPECT_EQ(record.Value().BoughtHeroes, (std::vector<bool>{true, false, true}));
    // Within the parser's limit; the record itself has none of those keys.
    EXPECT_NO_THROW(Nuvra::Utils::JsonSerialization::Parse(ManyKeys(1000)));
    EXPECT_FALSE(ReadSaveData(ManyKeys(1000)));
}

TEST(ReadSaveData, RefusesWithAMessageNamingWhatIsWrong) {
    struct Case {
        std::string text;
        const char* named;
    };
    // The text {"Gems":5} is 10 bytes long, so a NUL added after it sits at byte 10, counted from
    // zero. It is appended as a char because a plain literal would end there. Repeated keys are
    // found inside nested objects too, and are reported ahead of the unknown field that holds
    // them. 2147483648 is one more than a 32-bit integer can hold.
    const Case cases[] = {
        {R"({"Gems":5,"Gems":7})", "\"Gems\" appears more than once"},
        {R"({"BoughtHeroes":[true],"HighestScore":1,"BoughtHeroes":[]})", "\"BoughtHeroes\" appears more than once"},
        {R"({"Gems":5,"Future":{"a":1,"a":2}})", "\"a\" appears more than once"},
        {std::string(R"({"Gems":5})") + '\0', "NUL character at byte 10"},
        {std::string(R"({"Gems":5})") + '\0' + "junk", "NUL character"},
        {R"({"Gems":5} {"Gems":6})", "parse error"},
        {R"({"Future":1})", "none of the fields"},
        {R"({"Gems":5,"Future":1})", "\"Future\" is not a field of the record"},
        {"{}", "none of the fields"},
        {"hello, not json", "parse error"},
        {"[1,2,3]", "JSON object"},
        {R"({"Gems":"many"})", "\"Gems\" must be an integer"},
        {R"({"CurrentHero":1.5})", "\"CurrentHero\" must be an integer"},
        {R"({"AudioMuted":"yes"})", "\"AudioMuted\" must be true or false"},
        {R"({"BoughtHeroes":[true,0]})", "\"BoughtHeroes\" must be an array"},
        {R"({"HighestScore":2147483648})", "\"HighestScore\" must be an integer in range"},
        // The save tool prints the message as one line: the parser echoes broken UTF-8, a key holds a line break.
        {"{\"Ge\x93\x92\":5}", "parse error"},
        {R"({"Gems":1,"a\nb":1,"a\nb":2})", R"("a\nb" appears more than once)"},
        {R"({"Gems":1,"\u0000":1,"\u0000":2})", R"("\u0000" appears more than once)"},
        // The parser's objects look each key up from the start: many keys would take minutes.
        {ManyKeys(1001), "an object with more than 1000 keys"},
    };
    for (const Case& c : cases) {
        const auto record = ReadSaveData(c.text);
        ASSERT_FALSE(record) << c.text;
        const std::string& error = record.Error();
        // Only a part of the message is matched, so its wording around the named key or problem
        // can change freely.
        EXPECT_NE(error.find(c.named), std::string::npos) << c.text << " -> " << error;
        // Holds for signed and unsigned char alike: a byte from 0x80 up is negative in the first
        // case and fails the lower bound, or is too large in the second.
        EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; }))
            << c.text << " -> not one line of printable text: " << error;
    }
}

// The values sit on the upper limits for five heroes and three tiers: hero 4 is the last and is
// owned, tier 2 is the last, and the list has five entries. One step further in any of them is a
// fault.
SaveData Sound() {
    SaveData data;
    data.HighestScore = 40;
    data.Gems = 12;
    data.CurrentHero = 4;
    data.BoughtHeroes = {true, false, false, false, true};
    data.DailyGemsCurrentTier = 2;
    data.DailyGemsLastClaimDate = 133512768000000000;
    return data;
}

const SaveLimits kFiveHeroesThreeTiers{5, 3};

TEST(SaveDataRules, ASoundRecordHasNoFault) {
    EXPECT_TRUE(FindSaveFaults(Sound(), kFiveHeroesThreeTiers).empty());
    EXPECT_TRUE(FindSaveFaults(SaveData{}, kFiveHeroesThreeTiers).empty()) << "the first-start record";
}

TEST(SaveDataRules, EachValueOutOfBoundsIsRepairedToTheNearestSoundOne) {
    // Both steps are plain function pointers, so the lambdas in the table cannot capture anything.
    // The second one is applied to a fresh sound record and gives the whole expected result, which
    // also shows that no other field was touched.
    struct Case {
        const char* field;
        void (*spoil)(SaveData&);
        void (*repaired)(SaveData&);
        const char* problem;
    };
    // An index outside the range moves to the nearest end: 999 and 5 become 4, -1 becomes 0. An
    // index inside the range whose hero is not owned goes to 0 instead, as hero 2 does. A list
    // that is too long keeps its first five entries.
    const Case cases[] = {
        {"CurrentHero", [](SaveData& d) { d.CurrentHero = 999; }, [](SaveData& d) { d.CurrentHero = 4; },
         "999 is not a hero (0 to 4)"},
        {"CurrentHero", [](SaveData& d) { d.CurrentHero = 5; }, [](SaveData& d) { d.CurrentHero = 4; },
         "5 is not a hero"},
        {"CurrentHero", [](SaveData& d) { d.CurrentHero = -1; }, [](SaveData& d) { d.CurrentHero = 0; },
         "-1 is not a hero"},
        {"CurrentHero", [](SaveData& d) { d.CurrentHero = 2; }, [](SaveData& d) { d.CurrentHero = 0; },
         "hero 2 is not bought (BoughtHeroes[2] is false)"},
        {"CurrentHero", [](SaveData& d) { d.BoughtHeroes.resize(3); }, [](SaveData& d) {
             // Hero 4 has no entry in a list of three, which counts as not bought. The repair
             // changes the hero and leaves the list short.
             d.CurrentHero = 0;
             d.BoughtHeroes.resize(3);
         },
         "hero 4 is not bought (BoughtHeroes[4] is missing)"},
        {"Gems", [](SaveData& d) { d.Gems = -5; }, [](SaveData& d) { d.Gems = 0; }, "-5 is negative"},
        {"HighestScore", [](SaveData& d) { d.HighestScore = -2147483647 - 1; }, [](SaveData& d) { d.HighestScore = 0; },
         "is negative"},
        {"DailyGemsCurrentTier", [](SaveData& d) { d.DailyGemsCurrentTier = -1; },
         [](SaveData& d) { d.DailyGemsCurrentTier = 0; }, "-1 is not a daily gem tier (0 to 2)"},
        {"DailyGemsCurrentTier", [](SaveData& d) { d.DailyGemsCurrentTier = 7; },
         [](SaveData& d) { d.DailyGemsCurrentTier = 2; }, "7 is not a daily gem tier"},
        {"DailyGemsLastClaimDate", [](SaveData& d) { d.DailyGemsLastClaimDate = -1; },
         [](SaveData& d) { d.DailyGemsLastClaimDate = 0; }, "-1 is negative"},
        {"BoughtHeroes", [](SaveData& d) { d.BoughtHeroes.resize(5000000, true); },
         [](SaveData& d) { d.BoughtHeroes = {true, false, false, false, true}; }, "5000000 entries for 5 heroes"},
    };
    for (const Case& c : cases) {
        SaveData data = Sound();
        c.spoil(data);
        SaveData expected = Sound();
        c.repaired(expected);

        // The faults are listed before the repair, since RepairSaveData changes the record; both
        // calls must report the same problem.
        const std::vector<SaveFault> found = FindSaveFaults(data, kFiveHeroesThreeTiers);
        ASSERT_EQ(found.size(), 1u) << c.problem;
        EXPECT_EQ(found[0].Field, c.field);
        EXPECT_NE(found[0].Problem.find(c.problem), std::string::npos) << found[0].Problem;

        const std::vector<SaveFault> repaired = RepairSaveData(data, kFiveHeroesThreeTiers);
        ASSERT_EQ(repaired.size(), 1u) << c.problem;
        EXPECT_EQ(repaired[0].Problem, found[0].Problem);
        EXPECT_EQ(data, expected) << c.problem;
        // A repaired value must not break another rule, so a second look finds nothing.
        EXPECT_TRUE(FindSaveFaults(data, kFiveHeroesThreeTiers).empty()) << "repaired is sound: " << c.problem;
    }
}

TEST(SaveDataRules, AHeroBeyondTheHeroesAndNotBoughtFallsBackToTheFirst) {
    SaveData data = Sound();
    data.CurrentHero = 999;
    data.BoughtHeroes = {true, false, false, false, false};
    // The hero is repaired in two steps, each with its own fault: 999 is brought down to 4, and
    // then 4, which is not owned, falls back to 0. The ownership check therefore has to run on the
    // value already brought into range.
    const std::vector<SaveFault> faults = RepairSaveData(data, kFiveHeroesThreeTiers);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].Problem, "999 is not a hero (0 to 4)");
    EXPECT_EQ(faults[1].Problem, "hero 4 is not bought (BoughtHeroes[4] is false)");
    EXPECT_EQ(data.CurrentHero, 0);
}

TEST(SaveDataRules, UnknownCountsLeaveOnlyTheLowerBounds) {
    SaveData data = Sound();
    data.CurrentHero = 999;
    data.DailyGemsCurrentTier = 999;
    data.BoughtHeroes.resize(50, false);
    // Without a hero count, neither hero 999 nor a list of 50 entries is a fault, even though the
    // list has no entry for that hero.
    EXPECT_TRUE(FindSaveFaults(data, SaveLimits{}).empty());
    data.CurrentHero = -3;
    data.DailyGemsCurrentTier = -3;
    const std::vector<SaveFault> faults = RepairSaveData(data, SaveLimits{});
    // Negative values are wrong whatever the counts are, so the hero and the tier are both
    // reported and set to 0.
    EXPECT_EQ(faults.size(), 2u);
    EXPECT_EQ(data.CurrentHero, 0);
    EXPECT_EQ(data.DailyGemsCurrentTier, 0);
}

// The limits are the sizes of the lists in the definitions, so adding a hero or a tier there moves
// the bounds with it.
TEST(SaveDataRules, TheDefinitionsGiveTheHeroAndTierCounts) {
    GameDefinitions definitions;
    definitions.charactersShopData.resize(3);
    definitions.dailyGems.Tiers.resize(4);
    EXPECT_EQ(SaveLimits::For(definitions).Heroes, 3u);
    EXPECT_EQ(SaveLimits::For(definitions).DailyTiers, 4u);
}

}  // namespace
}  // namespace Nuvra::Games::Rolvex
