/*
 * Checks how a save record becomes JSON and back, and how it travels through the encrypted
 * preferences and the binary file. The first tests convert in memory and fix the exact text, the
 * defaults and the refusals. The later ones use a store in a temporary folder and also check what
 * is left there when a record cannot be read: the caller gets a default record, while the stored
 * text is kept under a second key.
 */
#include "progress/SaveData.h"

#include <gtest/gtest.h>

#include "foundation/BinarySerialization.h"
#include "foundation/EncryptionHelper.h"
#include "foundation/JsonSerialization.h"
#include "foundation/SaveFixture.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/storage/Preferences.h"

namespace Nuvra::Games::Rolvex {
namespace {
using Json = nlohmann::ordered_json;
using Platform::Preferences;
using Utils::JsonSerialization;

// The record is stored under this key; its digest and any text that could not be read use the same
// key with a suffix.
const std::string kKey = "com.nuvra.rolvex";

// These values must match the fixture's second case to the byte, so changing one here breaks the
// comparison with the stored text.
SaveData Played() {
    SaveData data;
    data.HighestScore = 18342;
    data.Gems = 975;
    data.CurrentHero = 2;
    data.AudioMuted = true;
    data.BoughtHeroes = {true, false, true, true, false};
    data.DailyGemsCurrentTier = 3;
    data.DailyGemsLastClaimDate = 133512768000000000;
    return data;
}

TEST(SaveData, WritesCompactJsonInFieldOrder) {
    SaveData fresh;
    fresh.BoughtHeroes = {true, false, false};
    // The whole text is compared, so reordering the fields fails here. The ordered JSON type keeps
    // the order of insertion, where the library's default type would sort the keys.
    EXPECT_EQ(Json(fresh).dump(),
              "{\"HighestScore\":0,\"Gems\":0,\"CurrentHero\":0,\"AudioMuted\":false,"
              "\"BoughtHeroes\":[true,false,false],\"DailyGemsCurrentTier\":0,\"DailyGemsLastClaimDate\":0}");
    EXPECT_EQ(Json(Played()).get<SaveData>(), Played());
}

TEST(SaveData, ReadingKeepsDefaultsForAbsentKeys) {
    SaveData expected;
    expected.Gems = 5;
    // A negative date is read as it stands: conversion checks types and ranges, not whether a
    // value makes sense for the game.
    expected.DailyGemsLastClaimDate = -1;
    EXPECT_EQ(Json::parse(R"({"Gems":5,"DailyGemsLastClaimDate":-1})").get<SaveData>(), expected);
}

// A damaged cipher block garbles a key name; read leniently, the field it stood for
// would fall back to its default and the record would pass with gems or heroes gone.
TEST(SaveData, ReadingRefusesKeysThatAreNotFields) {
    struct Case {
        std::string text;
        std::string named;
    };
    // A valid Gems beside it does not excuse an unknown key, and case counts, so gems is not Gems.
    // In the last row the key holds a real non-ASCII letter, while the raw string expects the
    // message to spell it as an ASCII escape.
    const std::vector<Case> cases = {
        {R"({"Gems":5,"Future":{"x":1}})", R"("Future")"},
        {R"({"HighestScore":40,"Gdms":12,"CurrentHero":1})", R"("Gdms")"},
        {R"({"Gems":5,"gems":5})", R"("gems")"},
        {"{\"Gems\":5,\"Ge\u00edms\":5}", R"("Ge\u00edms")"},
    };
    for (const Case& c : cases) {
        SaveData data;
        // Caught by hand because the message is checked too. The JSON library's own exceptions are
        // not std::invalid_argument, so one of those would escape and fail the test.
        try {
            Json::parse(c.text).get_to(data);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.named + " is not a field"), std::string::npos) << error.what();
        }
    }
}

TEST(SaveData, ReadingRefusesValuesOfTheWrongType) {
    // The library's own conversion would quietly turn 2.5 into 2, so the type has to be checked
    // before it. The large numbers lie just past or well past their field: -2147483649 is one
    // below the 32-bit minimum, and 18446744073709551615 fits only an unsigned 64-bit integer.
    const std::vector<std::string> bad = {
        R"({"HighestScore":"10"})",
        R"({"Gems":2.5})",
        R"({"Gems":true})",
        R"({"Gems":null})",
        R"({"Gems":3000000000})",
        R"({"CurrentHero":-2147483649})",
        R"({"AudioMuted":1})",
        R"({"BoughtHeroes":true})",
        R"({"BoughtHeroes":[true,1]})",
        R"({"DailyGemsCurrentTier":[]})",
        R"({"DailyGemsLastClaimDate":18446744073709551615})",
        R"([])",
        R"("text")",
        // Not this record at all: read as one, it would replace the progress with a fresh record.
        R"({})",
        R"({"Future":{"x":1},"gems":5})",
    };
    for (const std::string& text : bad) {
        SaveData data;
        EXPECT_THROW(Json::parse(text).get_to(data), std::invalid_argument) << text;
    }
}

class SaveDataStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tests::SaveFixture::Configure();
        Platform::Application::SetPersistentDataPath(folder_.Path());
        // A fatal failure in SetUp keeps the test body from running, so no test works on a store
        // that did not open.
        ASSERT_TRUE(Preferences::Open(folder_.Path()));
    }
    // Runs before the members are destroyed, so the store is closed while its folder still exists.
    void TearDown() override { Preferences::Close(); }

    Tests::TempFolder folder_;
    Tests::LogCapture log_;
};

TEST_F(SaveDataStoreTest, SaveThenLoadSurvivesAReopen) {
    ASSERT_TRUE(JsonSerialization::SaveJSON(Played()));
    // Closing and reopening makes the load depend on what reached the folder.
    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(folder_.Path()));
    EXPECT_EQ(JsonSerialization::LoadJSON<SaveData>(), Played());
}

TEST_F(SaveDataStoreTest, StoresExactlyTheFixtureText) {
    // The fixture's second case is the Played() record, encrypted without our code.
    const auto& fixture = Tests::SaveFixture::Get();
    ASSERT_GE(fixture.cases.size(), 2u);
    // The clear text is compared first, so a change in the JSON is not mistaken for a change in
    // the encryption.
    ASSERT_EQ(Json(Played()).dump(), fixture.cases[1].clear);
    ASSERT_TRUE(JsonSerialization::SaveJSON(Played()));
    EXPECT_EQ(Preferences::GetString(kKey), fixture.cases[1].stored);
    EXPECT_EQ(Preferences::GetString(kKey + ".digest"), fixture.cases[1].digest);

    // A record made elsewhere comes with its digest, or it reads as damaged.
    Preferences::SetString(kKey, fixture.cases[0].stored);
    // Both keys are replaced together: the digest left by SaveJSON belongs to the Played() text
    // and would not fit the new one.
    Preferences::SetString(kKey + ".digest", fixture.cases[0].digest);
    SaveData fresh;
    fresh.BoughtHeroes = {true, false, false};
    EXPECT_EQ(JsonSerialization::LoadJSON<SaveData>(), fresh);
}

TEST_F(SaveDataStoreTest, AWrongFieldTypeStartsFreshAndKeepsTheText) {
    const std::string stored = Utils::EncryptionHelper::Encrypt(R"({"HighestScore":10,"Gems":"lots"})");
    Preferences::SetString(kKey, stored);
    EXPECT_EQ(JsonSerialization::LoadJSON<SaveData>(), SaveData{});
    // What is kept is the encrypted text exactly as it was stored, not its decrypted form.
    EXPECT_EQ(Preferences::GetString(kKey + ".unreadable"), stored);
    EXPECT_TRUE(log_.Has(Platform::LogType::Warning, "Gems"));
}

TEST_F(SaveDataStoreTest, AStoredTextThatIsNotStrictJsonIsSetAside) {
    struct Case {
        const char* what;
        std::string clear;
        const char* logged;
    };
    const Case cases[] = {
        {"a repeated key", R"({"Gems":5,"Gems":7})", "\"Gems\" appears more than once"},
        {"a trailing NUL", std::string(R"({"Gems":5})") + '\0', "NUL"},
        {"no known field", R"({"Future":1})", "none of the fields"},
    };
    for (const Case& c : cases) {
        // Clears the text set aside by the previous case, which could otherwise be taken for this
        // one's.
        Preferences::DeleteAll();
        const std::string stored = Utils::EncryptionHelper::Encrypt(c.clear);
        Preferences::SetString(kKey, stored);
        ASSERT_TRUE(Preferences::Save());
        EXPECT_EQ(JsonSerialization::LoadJSON<SaveData>(), SaveData{}) << c.what;
        EXPECT_EQ(Preferences::GetString(kKey + ".unreadable"), stored) << c.what;
        // The text is moved, not copied: once it is set aside, the main key is gone.
        EXPECT_FALSE(Preferences::HasKey(kKey)) << c.what;
        EXPECT_TRUE(log_.Has(Platform::LogType::Warning, c.logged)) << c.what;
    }
}

// The binary file is a separate route from the preferences, and the same record must come back
// whole from it.
TEST_F(SaveDataStoreTest, RoundTripsThroughTheBinaryFile) {
    ASSERT_TRUE(Utils::BinarySerialization::SaveBinary(Played()));
    EXPECT_EQ(Utils::BinarySerialization::LoadBinary<SaveData>(), Played());
}

}  // namespace
}  // namespace Nuvra::Games::Rolvex
