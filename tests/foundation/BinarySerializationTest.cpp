/*
 * Exercises saving, loading and deleting one binary record in a temporary folder that stands as
 * the application's data path. Small record types supply the JSON conversions and a type tag, and
 * the tests compare the resulting file byte by byte with a layout built by hand. Damaged files are
 * made by saving a good one, changing its bytes and loading it again, where the load must throw a
 * one-line message naming the file. The data path has to be set before the first save or load,
 * which the fixture does.
 */
#include "foundation/BinarySerialization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/StorageTestSupport.h"
#include "platform/app/Application.h"

namespace Nuvra::Utils {
namespace {
using Platform::LogType;
using Bytes = std::vector<std::uint8_t>;

// The main record under test. Its defaults, level 1 and no flags, are what a load must return when
// there is no file, and the defaulted comparison checks both fields.
struct Profile {
    int Level = 1;
    std::vector<bool> Flags;
    bool operator==(const Profile&) const = default;
};
// An ordered_json keeps keys as inserted, so Level comes before Flags both in the CBOR payload and
// in the logged text that a test looks for.
void to_json(nlohmann::ordered_json& json, const Profile& p) { json = {{"Level", p.Level}, {"Flags", p.Flags}}; }
void from_json(const nlohmann::ordered_json& json, Profile& p) {
    // Strict on purpose: at() throws on a missing key and get() on a wrong type, so a record of
    // another shape cannot load half filled.
    p.Level = json.at("Level").get<int>();
    p.Flags = json.at("Flags").get<std::vector<bool>>();
}
std::string_view BinaryTypeTag(const Profile&) { return "Test.Profile"; }

// Has no from_json because it is saved but not loaded: its tag alone must stop a load as Profile.
struct Other {
    std::string Text = "other";
};
void to_json(nlohmann::ordered_json& json, const Other& o) { json = {{"Text", o.Text}}; }
std::string_view BinaryTypeTag(const Other&) { return "Test.Other"; }

// Claims to be a Profile but writes a text where Profile wants a number.
struct FakeProfile {};
void to_json(nlohmann::ordered_json& json, const FakeProfile&) { json = {{"Level", "high"}, {"Flags", nlohmann::ordered_json::array()}}; }
std::string_view BinaryTypeTag(const FakeProfile&) { return "Test.Profile"; }

// Replaces the payload after `start` (and its length before it) with `payload`.
void SetPayload(Bytes& file, std::size_t start, const Bytes& payload) {
    // Cuts the file just before the four-byte length, then writes the new length low byte first. A
    // payload of 1,000,000 bytes (0x000F4240) gives 40 42 0F 00. The start must be at least 4, or
    // the subtraction wraps around.
    file.resize(start - 4);
    for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<std::uint8_t>(payload.size() >> shift));
    file.insert(file.end(), payload.begin(), payload.end());
}

class BinarySerializationTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Application::SetPersistentDataPath(folder_.Path()); }

    std::filesystem::path File() const { return folder_.Path() / "playerInfo.dat"; }
    Bytes ReadFile() const {
        const std::string bytes = Tests::ReadAll(File());
        return Bytes(bytes.begin(), bytes.end());
    }
    void WriteFile(const Bytes& bytes) const {
        std::ofstream out(File(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Turns a failed load into its message. An exception that is not a std::runtime_error, such as
    // one straight from the JSON library, passes through and fails the test. The text for a load
    // that succeeds holds none of the words the tests search for, so they fail then too.
    std::string LoadError() const {
        try {
            BinarySerialization::LoadBinary<Profile>();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "<no exception>";
    }

    Tests::TempFolder folder_;
    Tests::LogCapture log_;
};

TEST_F(BinarySerializationTest, NoFileGivesDefaultsAndCreatesNone) {
    EXPECT_EQ(BinarySerialization::LoadBinary<Profile>(), Profile{});
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

TEST_F(BinarySerializationTest, RoundTripsInTheDocumentedLayout) {
    const Profile saved{12, {true, false, true}};
    ASSERT_TRUE(BinarySerialization::SaveBinary(saved));
    EXPECT_EQ(BinarySerialization::FilePath(), File());

    const Bytes bytes = ReadFile();
    const std::string tag = "Test.Profile";
    const Bytes payload = nlohmann::ordered_json::to_cbor(nlohmann::ordered_json(saved));
    // Four magic bytes, a version byte and a tag length byte, followed by the tag, the payload
    // length and the CBOR payload.
    Bytes expected = {'N', 'V', 'B', 'S', 1, static_cast<std::uint8_t>(tag.size())};
    // push_back, not insert: GCC 12 misreads the bounds of an insert here under -O2.
    for (char c : tag) expected.push_back(static_cast<std::uint8_t>(c));
    const auto m = static_cast<std::uint32_t>(payload.size());
    // The length is spelled out byte by byte, low byte first, so the expected file does not depend
    // on the byte order of the machine running the test.
    expected.insert(expected.end(), {static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(m >> 8),
                                     static_cast<std::uint8_t>(m >> 16), static_cast<std::uint8_t>(m >> 24)});
    expected.insert(expected.end(), payload.begin(), payload.end());
    EXPECT_EQ(bytes, expected);

    EXPECT_EQ(BinarySerialization::LoadBinary<Profile>(), saved);
    EXPECT_TRUE(log_.Has(LogType::Log, "{\"Level\":12,\"Flags\":[true,false,true]}"));
    // Only the file itself: the temporary one was renamed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
}

TEST_F(BinarySerializationTest, AFileOfAnotherTypeThrows) {
    ASSERT_TRUE(BinarySerialization::SaveBinary(Other{}));
    const std::string error = LoadError();
    EXPECT_NE(error.find("Test.Other"), std::string::npos) << error;
    EXPECT_NE(error.find("Test.Profile"), std::string::npos) << error;
}

TEST_F(BinarySerializationTest, DamagedBytesThrow) {
    ASSERT_TRUE(BinarySerialization::SaveBinary(Profile{3, {true}}));
    const Bytes good = ReadFile();
    // The tag has 12 characters, so the payload starts at 4 + 1 + 1 + 12 + 4 = 22.
    const std::size_t payloadStart = 4 + 1 + 1 + std::string("Test.Profile").size() + 4;
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    // The saved file has 38 bytes: 22 before the payload and 16 of CBOR. A tag length of 250
    // therefore points past the end. In the hand-made payloads, 0x81 opens an array of one item,
    // 0xA1 a map of one pair, and 0x61 and 0x62 texts of one and two bytes.
    const std::vector<Case> cases = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"bad magic", [](Bytes& b) { b[0] = 'X'; }},
        {"unknown version", [](Bytes& b) { b[4] = 2; }},
        {"tag length past the end", [](Bytes& b) { b[5] = 250; }},
        {"cut short", [](Bytes& b) { b.pop_back(); }},
        {"bytes after the record", [](Bytes& b) { b.push_back(0); }},
        {"payload not CBOR", [&](Bytes& b) { b[payloadStart] = 0xFF; }},
        {"a type tag with a line break and a byte that is not text", [](Bytes& b) {
             // These are the first two bytes of the tag. An error that quotes the tag unescaped
             // would break the line or hold a byte outside ASCII, which the printable check below
             // catches.
             b[6] = '\n';
             b[7] = 0xC3;
         }},
        // The CBOR reader recurses a level per byte here: without a bound, the stack runs out.
        {"arrays nested a million deep", [&](Bytes& b) { SetPayload(b, payloadStart, Bytes(1000000, 0x81)); }},
        // {"\xff": 1}: logging the record would throw a JSON error instead.
        {"a key that is not UTF-8", [&](Bytes& b) { SetPayload(b, payloadStart, {0xA1, 0x61, 0xFF, 0x01}); }},
        {"a text that is not UTF-8", [&](Bytes& b) { SetPayload(b, payloadStart, {0xA1, 0x61, 'a', 0x62, 0xC3, 0x28}); }},
    };
    for (const Case& c : cases) {
        // Starts from the good bytes again, so one case's damage does not carry over into the
        // next.
        Bytes bytes = good;
        c.damage(bytes);
        WriteFile(bytes);
        const std::string error = LoadError();
        EXPECT_NE(error.find("playerInfo.dat"), std::string::npos) << c.name << ": " << error;
        // Accepts 0x20 to 0x7E. Bytes from 0x80 up fail whether char is signed, where they are
        // negative, or unsigned, where they are too large.
        EXPECT_TRUE(std::all_of(error.begin(), error.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; }))
            << c.name << ": not one line of printable text: " << error;
    }
}

TEST_F(BinarySerializationTest, ARecordOfTheWrongShapeThrows) {
    // The tag matches here, so the refusal has to come from reading the fields: Level holds a text
    // where get<int> needs a number.
    ASSERT_TRUE(BinarySerialization::SaveBinary(FakeProfile{}));
    EXPECT_NE(LoadError().find("refused"), std::string::npos) << LoadError();
}

TEST_F(BinarySerializationTest, DeleteRemovesTheFile) {
    ASSERT_TRUE(BinarySerialization::SaveBinary(Profile{}));
    ASSERT_TRUE(std::filesystem::exists(File()));
    BinarySerialization::DeleteBinaryFile();
    EXPECT_FALSE(std::filesystem::exists(File()));
    BinarySerialization::DeleteBinaryFile();  // none left: still fine
    EXPECT_EQ(log_.Count(LogType::Error), 0u);
}

}  // namespace
}  // namespace Nuvra::Utils
