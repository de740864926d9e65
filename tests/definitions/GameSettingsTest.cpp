/*
 * Checks the loader of the save settings, a pass phrase of 32 letters and digits and a salt
 * written as 26 hex digits. Good input must come back as text and raw bytes. Each bad input must
 * give one exact line made of the file name, the field and the fault, so a change of wording in
 * the loader has to be repeated here.
 */
#include "definitions/GameSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Nuvra::Games::Rolvex {
namespace {

TEST(GameSettings, ShippedFileLoads) {
    const std::filesystem::path file = ROLVEX_ASSETS "/settings.json";
    // Without the file the test is skipped rather than failed; once it exists, it must load.
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no settings.json shipped yet";
    const auto result = LoadGameSettings(file);
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value().SavePassPhrase.size(), 32u);
    EXPECT_EQ(result.Value().SaveSalt.size(), 13u);
}

TEST(GameSettings, SaltHexBecomesBytes) {
    // The salt mixes upper and lower case digits and starts with a zero byte. Each pair gives one
    // byte, so fF becomes 0xff and 26 digits become 13 bytes.
    const auto result = LoadGameSettingsFromText(
        R"({"savePassPhrase": "abcdefghijklmnopqrstuvwxyzABCD09", "saveSalt": "00017f80fFaB0c0D0e0F1a2b3c"})", "s");
    ASSERT_TRUE(result.Ok()) << result.Error();
    EXPECT_EQ(result.Value().SavePassPhrase, "abcdefghijklmnopqrstuvwxyzABCD09");
    const std::vector<std::uint8_t> expected = {0x00, 0x01, 0x7f, 0x80, 0xff, 0xab, 0x0c,
                                                0x0d, 0x0e, 0x0f, 0x1a, 0x2b, 0x3c};
    EXPECT_EQ(result.Value().SaveSalt, expected);
}

TEST(GameSettings, BadValuesGiveOneClearLine) {
    const std::string phrase = R"("abcdefghijklmnopqrstuvwxyzABCD09")";
    const std::string salt = R"("00017f80ffab0c0d0e0f1a2b3c")";
    // Both arguments are pasted in as raw JSON, so a string has to bring its own quotes. That is
    // how a case can pass the bare number 12 as the phrase.
    const auto doc = [](const std::string& p, const std::string& s) {
        return "{\"savePassPhrase\": " + p + ", \"saveSalt\": " + s + "}";
    };
    // Each text has a single fault, so the expected message does not depend on the order of the
    // checks. The phrase with a dash still has 32 characters and fails on the dash alone; the
    // short salt has 25 digits, the non-hex one has 26 and ends in g.
    const struct {
        const char* fault;
        std::string text;
        std::string message;
    } cases[] = {
        {"short phrase", doc(R"("abc")", salt),
         R"(assets/settings.json: savePassPhrase: expected exactly 32 ASCII letters and digits, got "abc")"},
        {"phrase with a dash", doc(R"("abcdefghijklmnopqrstuvwxyzABCD-9")", salt),
         R"(assets/settings.json: savePassPhrase: expected exactly 32 ASCII letters and digits, got "abcdefghijklmnopqrstuvwxyzABCD-9")"},
        {"phrase not a string", doc("12", salt), "assets/settings.json: savePassPhrase: expected a string, got 12"},
        {"salt too short", doc(phrase, R"("00017f80ffab0c0d0e0f1a2b3")"),
         R"(assets/settings.json: saveSalt: expected exactly 26 hex digits (13 bytes), got "00017f80ffab0c0d0e0f1a2b3")"},
        {"salt not hex", doc(phrase, R"("00017f80ffab0c0d0e0f1a2b3g")"),
         R"(assets/settings.json: saveSalt: expected exactly 26 hex digits (13 bytes), got "00017f80ffab0c0d0e0f1a2b3g")"},
        {"missing salt", "{\"savePassPhrase\": " + phrase + "}",
         "assets/settings.json: saveSalt: missing required field"},
        {"unknown key", "{\"savePassPhrase\": " + phrase + ", \"saveSalt\": " + salt + ", \"saveSlat\": 1}",
         "assets/settings.json: saveSlat: unknown field; expected one of savePassPhrase, saveSalt"},
    };
    for (const auto& c : cases) {
        const auto result = LoadGameSettingsFromText(c.text, "assets/settings.json");
        ASSERT_FALSE(result.Ok()) << c.fault;
        EXPECT_EQ(result.Error(), c.message) << c.fault;
    }
    // A file that cannot be opened is an error result too, headed by the path as the caller gave
    // it.
    EXPECT_EQ(LoadGameSettings("no/settings.json").Error(), "no/settings.json: cannot open");
}

}  // namespace
}  // namespace Nuvra::Games::Rolvex
