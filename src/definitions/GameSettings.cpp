/*
 * Turns the settings JSON into the pass phrase and the salt bytes, refusing values of the wrong
 * length or alphabet. Both public loaders only differ in where the text comes from; they hand the
 * parsed root to one shared function, which checks the fields and then asks the reader whether
 * anything failed.
 */
#include "definitions/GameSettings.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/json/JsonReader.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::JsonNode;
using Nuvra::Platform::JsonReader;

namespace {

constexpr std::size_t kPassPhraseLength = 32;
constexpr std::size_t kSaltBytes = 13;

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Returns 0 to 15 for a digit of either case and -1 for other characters, which the salt check
// uses as its validity test.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

LoadResult<GameSettings> Load(JsonReader& reader, const JsonNode& root) {
    GameSettings settings;
    if (root.ExpectObject({"savePassPhrase", "saveSalt"})) {
        const JsonNode phrase = root.Field("savePassPhrase");
        settings.SavePassPhrase = phrase.String();
        const std::string& p = settings.SavePassPhrase;
        // Ok() comes first so that a field that already failed is not reported again for its
        // length.
        if (phrase.Ok() && (p.size() != kPassPhraseLength || !std::all_of(p.begin(), p.end(), IsAsciiAlnum))) {
            phrase.Fail("expected exactly 32 ASCII letters and digits");
        }

        const JsonNode salt = root.Field("saveSalt");
        const std::string hex = salt.String();
        const bool allHex = std::all_of(hex.begin(), hex.end(), [](char c) { return HexDigit(c) >= 0; });
        if (salt.Ok() && (hex.size() != 2 * kSaltBytes || !allHex)) {
            salt.Fail("expected exactly 26 hex digits (13 bytes)");
        }
        // Decoding needs the checks above: they guarantee 26 valid digits, so no index runs past
        // the end and no -1 enters a byte. The pair "3f" gives 3 * 16 + 15 = 63.
        if (salt.Ok()) {
            for (std::size_t i = 0; i < kSaltBytes; ++i) {
                settings.SaveSalt.push_back(static_cast<std::uint8_t>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1])));
            }
        }
    }
    if (!reader.Ok()) return LoadResult<GameSettings>::Failure(reader.Error());
    return LoadResult<GameSettings>::Success(std::move(settings));
}

}  // namespace

LoadResult<GameSettings> LoadGameSettings(const std::filesystem::path& file) {
    JsonReader reader(file.string());
    const JsonNode root = reader.ParseFile(file);
    return Load(reader, root);
}

LoadResult<GameSettings> LoadGameSettingsFromText(std::string_view text, const std::string& fileName) {
    JsonReader reader(fileName);
    const JsonNode root = reader.Parse(text);
    return Load(reader, root);
}

}  // namespace Nuvra::Games::Rolvex
