/*
 * Exercises saving a record as encrypted JSON in the preferences store and loading it back,
 * including what happens when the stored text cannot be read. Each test opens the store in its own
 * temporary folder after configuring the encryption, and looks at results both through the store
 * and through the raw rows of its database file. An unreadable record must not stop the load: its
 * text moves to a backup key, a warning names that key and defaults are returned. Keys of earlier
 * backups are not reused.
 */
#include "foundation/JsonSerialization.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "foundation/EncryptionHelper.h"
#include "foundation/SaveFixture.h"
#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"
#include "platform/crypto/Base64.h"
#include "platform/storage/Preferences.h"

namespace Nuvra::Utils {
namespace {
using Platform::LogType;
using Platform::Preferences;

// A small record with the same contract as the game's: lenient about keys,
// strict about types.
struct Record {
    int Score = 0;
    std::string Name = "nobody";
    bool operator==(const Record&) const = default;
};

void to_json(nlohmann::ordered_json& json, const Record& r) { json = {{"Score", r.Score}, {"Name", r.Name}}; }
// An absent key leaves the field as it was in the record passed in, and extra keys are not looked
// at. A wrong type throws, which the tests expect to end in a backup and not in a half-read
// record.
void from_json(const nlohmann::ordered_json& json, Record& r) {
    if (!json.is_object()) throw std::invalid_argument("Record must be an object");
    if (auto it = json.find("Score"); it != json.end()) {
        // Needed because get<int> would accept a fraction and cut it, turning 1.5 into 1.
        if (!it->is_number_integer()) throw std::invalid_argument("Score must be an integer");
        r.Score = it->get<int>();
    }
    if (auto it = json.find("Name"); it != json.end()) r.Name = it->get<std::string>();
}

const std::string kKey = "com.nuvra.rolvex";
const std::string kBackup = "com.nuvra.rolvex.unreadable";
// The record with its digest and its last good copy with its own.
const std::set<std::string> kRecordKeys = {kKey, kKey + ".digest", kKey + ".copy", kKey + ".copy.digest"};

class JsonSerializationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tests::SaveFixture::Configure();
        ASSERT_TRUE(Preferences::Open(folder_.Path()));
    }
    // Runs before the members are destroyed, so the store is closed before the temporary folder
    // object goes away.
    void TearDown() override { Preferences::Close(); }

    // Reads the database file itself, so a value that is set but not yet written does not show up
    // here.
    std::map<std::string, std::string> Rows() const { return Tests::RawRows(folder_.Path() / "prefs.sqlite"); }
    std::set<std::string> Keys() const {
        std::set<std::string> keys;
        for (const auto& [key, value] : Rows()) keys.insert(key);
        return keys;
    }

    Tests::TempFolder folder_;
    Tests::LogCapture log_;
};

TEST_F(JsonSerializationTest, StoresUnderTheIdentifierAndLoadsBack) {
    ASSERT_EQ(std::string(Platform::Application::Identifier()), kKey);
    const Record saved{42, "Ñandú 🎮"};
    ASSERT_TRUE(JsonSerialization::SaveJSON(saved));
    const auto rows = Rows();  // flushed at once
    ASSERT_EQ(rows.count(kKey), 1u);
    EXPECT_EQ(EncryptionHelper::Decrypt(rows.at(kKey)), "{\"Score\":42,\"Name\":\"Ñandú 🎮\"}");

    // Reopening makes the load read what reached the disk and not values still held in memory.
    Preferences::Close();
    ASSERT_TRUE(Preferences::Open(folder_.Path()));
    EXPECT_EQ(JsonSerialization::LoadJSON<Record>(), saved);
}

TEST_F(JsonSerializationTest, SavingTheSameRecordTwiceStoresTheSameText) {
    const Record record{7, "same"};
    ASSERT_TRUE(JsonSerialization::SaveJSON(record));
    const std::string first = Preferences::GetString(kKey);
    ASSERT_TRUE(JsonSerialization::SaveJSON(record));
    // Holds only if encryption adds nothing random: equal clear text under equal settings must
    // give equal stored text.
    EXPECT_EQ(Preferences::GetString(kKey), first);
}

TEST_F(JsonSerializationTest, FirstStartGivesDefaultsAndWritesNothing) {
    EXPECT_EQ(JsonSerialization::LoadJSON<Record>(), Record{});
    EXPECT_FALSE(Preferences::HasKey(kKey));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(log_.Count(LogType::Warning), 0u);
}

TEST_F(JsonSerializationTest, AbsentFieldsKeepDefaultsAndUnknownKeysAreIgnored) {
    Preferences::SetString(kKey, EncryptionHelper::Encrypt("{\"Score\":3,\"Later\":[1,2]}"));
    EXPECT_EQ(JsonSerialization::LoadJSON<Record>(), (Record{3, "nobody"}));
}

TEST_F(JsonSerializationTest, AStoredTextWhosePlusSignsBecameSpacesStillLoads) {
    // Find a record whose stored text holds a '+' (deterministic for one key).
    Record record;
    std::string stored;
    // The search is tested before the next record is made, so record and stored still belong
    // together when the loop stops.
    for (int i = 0; i < 200 && stored.find('+') == std::string::npos; ++i) {
        record = Record{i, "player " + std::to_string(i)};
        stored = EncryptionHelper::Encrypt(nlohmann::ordered_json(record).dump());
    }
    ASSERT_NE(stored.find('+'), std::string::npos);
    std::replace(stored.begin(), stored.end(), '+', ' ');
    Preferences::SetString(kKey, stored);
    EXPECT_EQ(JsonSerialization::LoadJSON<Record>(), record);
    // No backup key means the text was read as it stood, not set aside and replaced.
    EXPECT_FALSE(Preferences::HasKey(kBackup));
}

TEST_F(JsonSerializationTest, DeleteJSONErasesEveryKey) {
    Preferences::SetString("unrelated", "x");
    ASSERT_TRUE(JsonSerialization::SaveJSON(Record{1, "a"}));
    // The unrelated key shows that deleting clears the whole store, not just the record's four
    // keys.
    std::set<std::string> keys = kRecordKeys;
    keys.insert("unrelated");
    ASSERT_EQ(Keys(), keys);
    EXPECT_TRUE(JsonSerialization::DeleteJSON());
    EXPECT_FALSE(Preferences::HasKey("unrelated"));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(JsonSerialization::LoadJSON<Record>(), Record{});
}

TEST_F(JsonSerializationTest, AnUnreadableRecordIsKeptAsideAndAFreshOneStarts) {
    // The rows fail at different depths. The first four do not decrypt: 20 bytes are not whole
    // 16-byte blocks, and three plain bytes are not UTF-16. The last three decrypt well, but one
    // is not JSON and two are refused by from_json.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not Base64", "%%% not base64 %%%"},
        {"not whole blocks", Platform::Base64::Encode(Platform::Bytes(20, 1))},
        {"bad padding", Tests::SaveFixture::StoredWithBadPadding()},
        {"not UTF-16", Tests::SaveFixture::StoredFromPlainBytes({0x7b, 0x00, 0x7d})},
        {"not JSON", EncryptionHelper::Encrypt("Score: 12")},
        {"wrong field type", EncryptionHelper::Encrypt("{\"Score\":\"twelve\"}")},
        {"not an object", EncryptionHelper::Encrypt("[12]")},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Clears the backup of the previous case. Otherwise this one would go under a numbered key
        // and the count of one row would fail.
        ASSERT_TRUE(JsonSerialization::DeleteJSON());
        Preferences::SetString(kKey, text);
        ASSERT_TRUE(Preferences::Save());
        // A capture per case, so a warning from an earlier case cannot satisfy the check.
        Tests::LogCapture log;

        EXPECT_EQ(JsonSerialization::LoadJSON<Record>(), Record{});
        EXPECT_TRUE(log.Has(LogType::Warning, kBackup));
        // Moved aside and already on disk, so the next load starts fresh without a second copy.
        const auto rows = Rows();
        EXPECT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.count(kBackup) ? rows.at(kBackup) : "<missing>", text);
        EXPECT_EQ(JsonSerialization::LoadJSON<Record>(), Record{});
        EXPECT_EQ(Rows().size(), 1u);
    }
}

TEST_F(JsonSerializationTest, ALaterDamageNeverOverwritesAnOlderBackup) {
    // The '!' lies outside the Base64 alphabet, so none of these decrypts. The first goes to the
    // plain backup key and the following ones get .2 and .3.
    const std::vector<std::string> damaged = {"first!", "second!", "third!"};
    for (const std::string& text : damaged) {
        Preferences::SetString(kKey, text);
        EXPECT_EQ(JsonSerialization::LoadJSON<Record>(), Record{});
    }
    EXPECT_EQ(Rows(), (std::map<std::string, std::string>{
                          {kBackup, "first!"}, {kBackup + ".2", "second!"}, {kBackup + ".3", "third!"}}));
    EXPECT_TRUE(log_.Has(LogType::Warning, kBackup + ".3"));

    // A good save afterwards leaves the backups alone.
    ASSERT_TRUE(JsonSerialization::SaveJSON(Record{5, "ok"}));
    auto rows = Rows();
    // Takes out the record, its copy and both digests, leaving just the backups to compare.
    for (const std::string& key : kRecordKeys) rows.erase(key);
    EXPECT_EQ(rows, (std::map<std::string, std::string>{
                        {kBackup, "first!"}, {kBackup + ".2", "second!"}, {kBackup + ".3", "third!"}}));
    EXPECT_EQ(JsonSerialization::LoadJSON<Record>(), (Record{5, "ok"}));
}

}  // namespace
}  // namespace Nuvra::Utils
