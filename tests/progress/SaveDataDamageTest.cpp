// The stored record damaged on disk: every damage either reads back as the
// record that was saved or is found, and the game carries on from the last good
// copy; none reads as another valid record.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/EncryptionHelper.h"
#include "foundation/JsonSerialization.h"
#include "foundation/SaveFixture.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/crypto/Base64.h"
#include "platform/storage/Preferences.h"
#include "progress/SaveData.h"

namespace Nuvra::Games::Rolvex {
namespace {
using Platform::LogType;
using Platform::Preferences;
using Utils::EncryptionHelper;
using Utils::JsonSerialization;

const std::string kKey = "com.nuvra.rolvex";
const std::string kDigest = kKey + ".digest";
const std::string kCopy = kKey + ".copy";
const std::string kCopyDigest = kCopy + ".digest";
const std::string kBackup = kKey + ".unreadable";
constexpr const char* kRestored = "restored the last good copy";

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

class SaveDataDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tests::SaveFixture::Configure();
        ASSERT_TRUE(Preferences::Open(folder_.Path()));
        ASSERT_TRUE(JsonSerialization::SaveJSON(Played()));
        stored_ = Preferences::GetString(kKey);
        digest_ = Preferences::GetString(kDigest);
    }
    void TearDown() override { Preferences::Close(); }

    std::filesystem::path File() const { return folder_.Path() / "prefs.sqlite"; }

    // The four keys as a fresh save leaves them.
    void SaveAgain() {
        for (const std::string& key : {kKey, kDigest, kCopy, kCopyDigest}) Preferences::DeleteKey(key);
        ASSERT_TRUE(JsonSerialization::SaveJSON(Played()));
    }

    // The store holds the saved record under its key with its digest and copy.
    void ExpectSoundStore(const std::string& what) {
        const auto rows = Tests::RawRows(File());
        for (const auto& [key, value] :
             {std::pair{kKey, stored_}, {kDigest, digest_}, {kCopy, stored_}, {kCopyDigest, digest_}}) {
            EXPECT_EQ(rows.count(key) ? rows.at(key) : "<missing>", value) << what << ": " << key;
        }
    }

    Tests::TempFolder folder_;
    std::string stored_;
    std::string digest_;
};

// Each bit of the stored text flipped in turn, as bit rot would: the load finds
// every one (the digest changes with any character) and restores the copy.
TEST_F(SaveDataDamageTest, EveryBitFlipOfTheStoredRecordIsFoundAndTheCopyRestored) {
#if defined(ROLVEX_SANITIZED)
    const std::size_t stride = 5;  // one character in five: the whole walk takes minutes under the sanitizers
#else
    const std::size_t stride = 1;
#endif
    int decodable = 0;
    for (std::size_t at = 0; at < stored_.size(); at += stride) {
        for (int bit = 0; bit < 8; ++bit) {
            const std::string what = "bit " + std::to_string(bit) + " of character " + std::to_string(at);
            std::string flipped = stored_;
            flipped[at] = static_cast<char>(static_cast<std::uint8_t>(flipped[at]) ^ (1u << bit));
            decodable += Platform::Base64::Decode(flipped) ? 1 : 0;
            Preferences::SetString(kKey, flipped);
            ASSERT_TRUE(Preferences::Save()) << what;

            Tests::LogCapture log;
            ASSERT_EQ(JsonSerialization::LoadJSON<SaveData>(), Played()) << what;
            EXPECT_EQ(log.Count(LogType::Warning), 1u) << what;
            EXPECT_TRUE(log.Has(LogType::Warning, kRestored)) << what;
            EXPECT_EQ(Preferences::GetString(kKey), stored_) << what;
            EXPECT_EQ(Preferences::GetString(kBackup), flipped) << what;
            Preferences::DeleteKey(kBackup);
        }
    }
    EXPECT_GT(decodable, 0) << "some flips keep the Base64 valid, the ones that used to pass";
    ExpectSoundStore("after the walk");
}

TEST_F(SaveDataDamageTest, DamageToTheRecordsKeysIsFoundAndRepaired) {
    // Another valid record, encrypted with the game's key: the worst a flip could make.
    SaveData other = Played();
    other.Gems = 0;
    other.BoughtHeroes = {true, false, false, false, false};
    const std::string otherText = EncryptionHelper::Encrypt(nlohmann::ordered_json(other).dump());

    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* warning;  // nullptr: nothing to tell the player
        bool freshRecord = false;
    };
    const Case cases[] = {
        {"a valid record of the game's put in its place", [&] { Preferences::SetString(kKey, otherText); },
         kRestored},
        {"its digest changed", [&] { Preferences::SetString(kDigest, std::string(64, '0')); }, kRestored},
        {"its digest gone", [&] { Preferences::DeleteKey(kDigest); }, kRestored},
        {"the record's key gone (its name garbled)", [&] { Preferences::DeleteKey(kKey); }, kRestored},
        {"the copy damaged", [&] { Preferences::SetString(kCopy, otherText); }, nullptr},
        {"the copy's digest gone", [&] { Preferences::DeleteKey(kCopyDigest); }, nullptr},
        {"the copy gone", [&] { Preferences::DeleteKey(kCopy); }, nullptr},
        {"a record from before digests", [&] {
             Preferences::DeleteKey(kDigest);
             Preferences::DeleteKey(kCopy);
             Preferences::DeleteKey(kCopyDigest);
         },
         nullptr},
        {"record and copy both damaged",
         [&] {
             Preferences::SetString(kKey, otherText);
             Preferences::SetString(kCopy, otherText);
         },
         "started a fresh record", true},
        {"the record damaged and the copy's digest gone",
         [&] {
             Preferences::SetString(kKey, otherText);
             Preferences::DeleteKey(kCopyDigest);
         },
         "started a fresh record", true},
    };
    for (const Case& c : cases) {
        SaveAgain();
        c.damage();
        ASSERT_TRUE(Preferences::Save()) << c.what;
        Tests::LogCapture log;
        const SaveData loaded = JsonSerialization::LoadJSON<SaveData>();
        EXPECT_EQ(log.Count(LogType::Warning), c.warning ? 1u : 0u) << c.what;
        if (c.warning) {
            EXPECT_TRUE(log.Has(LogType::Warning, c.warning)) << c.what;
        }
        if (c.freshRecord) {
            EXPECT_EQ(loaded, SaveData{}) << c.what;
            EXPECT_EQ(Preferences::GetString(kBackup), otherText) << c.what << ": the damaged text is kept";
            EXPECT_FALSE(Preferences::HasKey(kCopy)) << c.what;
        } else {
            EXPECT_EQ(loaded, Played()) << c.what;
            ExpectSoundStore(c.what);
        }
        Preferences::DeleteKey(kBackup);
        // Told once: the repaired store loads without a word.
        Tests::LogCapture again;
        JsonSerialization::LoadJSON<SaveData>();
        EXPECT_EQ(again.Count(LogType::Warning), 0u) << c.what;
    }
}

TEST_F(SaveDataDamageTest, SaveResetErasesTheCopyWithTheRecord) {
    ASSERT_TRUE(JsonSerialization::EraseStored());
    Tests::LogCapture log;
    EXPECT_EQ(JsonSerialization::LoadJSON<SaveData>(), SaveData{});
    EXPECT_EQ(log.Count(LogType::Warning), 0u) << "a reset record is not a damaged one";
    EXPECT_TRUE(Tests::RawRows(File()).empty());
}

// The index page's header and its cells, where the keys are: the bytes a reader
// looks at (the rest of the page is free space).
std::vector<std::size_t> IndexBytes(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    std::size_t page = 0;
    std::size_t size = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                           "WHERE type = 'index' AND tbl_name = 'prefs'",
                           -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW) {
        page = static_cast<std::size_t>(sqlite3_column_int(query, 0));
        size = static_cast<std::size_t>(sqlite3_column_int(query, 1));
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    std::vector<std::size_t> bytes;
    if (page == 0) return bytes;
    const std::string content = Tests::ReadAll(file);
    const std::size_t start = (page - 1) * size;
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<std::uint8_t>(content[start + at])) << 8 |
               static_cast<std::uint8_t>(content[start + at + 1]);
    };
    // A leaf page: 8 header bytes, a 2-byte pointer per cell, cells from the content offset to the end.
    const std::size_t cells = u16(3);
    const std::size_t cellStart = u16(5);
    for (std::size_t at = 0; at < 8 + 2 * cells; ++at) bytes.push_back(start + at);
    for (std::size_t at = cellStart; at < size; ++at) bytes.push_back(start + at);
    return bytes;
}

// A broken index hid the record's key, and the game wrote a fresh record over the
// player's progress. Now the store is found damaged at open and set aside, and the
// record is taken from what its table still holds, under the digest's check.
TEST_F(SaveDataDamageTest, ADamagedIndexNeverStartsTheGameFromZero) {
    Preferences::Close();
    const std::string good = Tests::ReadAll(File());
    const std::vector<std::size_t> index = IndexBytes(File());
    ASSERT_GT(index.size(), 8u);

    struct Damage {
        std::string what;
        std::string bytes;
    };
    std::vector<Damage> damages = {{"cut by one byte", good.substr(0, good.size() - 1)}};
    for (const std::size_t at : index) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        damages.push_back({"byte " + std::to_string(at) + " of the index", bytes});
    }
    int setAside = 0;
    for (const Damage& damage : damages) {
        std::filesystem::remove_all(folder_.Path());
        std::filesystem::create_directories(folder_.Path());
        std::ofstream(File(), std::ios::binary) << damage.bytes;
        Tests::LogCapture log;
        ASSERT_TRUE(Preferences::Open(folder_.Path())) << damage.what;
        EXPECT_EQ(JsonSerialization::LoadJSON<SaveData>(), Played()) << damage.what;
        if (log.Has(LogType::Warning, "is damaged")) {
            ++setAside;
            EXPECT_TRUE(log.Has(LogType::Warning, "carried over from the damaged store")) << damage.what;
        }
        Preferences::Close();
        ExpectSoundStore(damage.what);
    }
    EXPECT_GT(setAside, 0);
    ASSERT_TRUE(Preferences::Open(folder_.Path()));
}

}  // namespace
}  // namespace Nuvra::Games::Rolvex
