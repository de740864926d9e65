/*
 * Converts the progress record to and from JSON, refusing damaged input instead of guessing at it.
 * Reading first checks the shape of the object and its keys, then hands each field to a helper
 * that leaves it alone when its key is absent and throws when the value has the wrong type or does
 * not fit. Writing puts out every field, so its output passes those key checks. Bounds that depend
 * on the game are not checked here: a negative gem count reads without error.
 */
#include "progress/SaveData.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/json/MessageText.h"

namespace Nuvra::Games::Rolvex {
namespace {
using Json = nlohmann::ordered_json;

[[noreturn]] void WrongType(const char* key, const char* expected) {
    throw std::invalid_argument(std::string("SaveData: \"") + key + "\" must be " + expected);
}

// nlohmann converts between numbers and booleans silently; a save that says
// "Gems": true or 2.5 is damaged, not zero or two.
template <typename Integer>
void ReadInteger(const Json& json, const char* key, Integer& field) {
    const auto it = json.find(key);
    if (it == json.end()) return;
    using Limits = std::numeric_limits<Integer>;
    // Non-negative numbers parse as unsigned, and is_number_integer is true for them too, so this
    // test must come first: fetched as signed, 18446744073709551615 would become -1 and pass the
    // range check. For a 32-bit field, 3000000000 is above 2147483647 and throws.
    if (it->is_number_unsigned()) {
        const auto value = it->template get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(Limits::max())) WrongType(key, "an integer in range");
        field = static_cast<Integer>(value);
    } else if (it->is_number_integer()) {
        const auto value = it->template get<std::int64_t>();
        if (value < Limits::min() || value > Limits::max()) WrongType(key, "an integer in range");
        field = static_cast<Integer>(value);
    } else {
        // Even 2.0 ends here: its decimal point makes it a float to the parser.
        WrongType(key, "an integer");
    }
}

void ReadBool(const Json& json, const char* key, bool& field) {
    const auto it = json.find(key);
    if (it == json.end()) return;
    if (!it->is_boolean()) WrongType(key, "true or false");
    field = it->get<bool>();
}

void ReadBools(const Json& json, const char* key, std::vector<bool>& field) {
    const auto it = json.find(key);
    if (it == json.end()) return;
    if (!it->is_array()) WrongType(key, "an array of true/false");
    // Filled aside and moved in at the end, so a bad entry halfway leaves the field's old list
    // whole.
    std::vector<bool> values;
    values.reserve(it->size());
    for (const Json& item : *it) {
        if (!item.is_boolean()) WrongType(key, "an array of true/false");
        values.push_back(item.get<bool>());
    }
    field = std::move(values);
}
}  // namespace

void to_json(nlohmann::ordered_json& json, const SaveData& data) {
    json = Json::object();
    json["HighestScore"] = data.HighestScore;
    json["Gems"] = data.Gems;
    json["CurrentHero"] = data.CurrentHero;
    json["AudioMuted"] = data.AudioMuted;
    // Created before the loop so that an empty list is still written, as [], instead of leaving
    // the key out.
    json["BoughtHeroes"] = Json::array();
    for (const bool bought : data.BoughtHeroes) json["BoughtHeroes"].push_back(bought);
    json["DailyGemsCurrentTier"] = data.DailyGemsCurrentTier;
    json["DailyGemsLastClaimDate"] = data.DailyGemsLastClaimDate;
}

void from_json(const nlohmann::ordered_json& json, SaveData& data) {
    if (!json.is_object()) throw std::invalid_argument("SaveData: the record must be a JSON object");
    // A text with none of the fields is not this record; read as one, it would replace
    // the player's progress with a fresh record.
    static constexpr const char* Fields[] = {"HighestScore", "Gems", "CurrentHero", "AudioMuted",
                                             "BoughtHeroes", "DailyGemsCurrentTier", "DailyGemsLastClaimDate"};
    if (std::none_of(std::begin(Fields), std::end(Fields), [&](const char* key) { return json.contains(key); })) {
        std::string names;
        for (const char* key : Fields) names += (names.empty() ? "" : ", ") + std::string(key);
        throw std::invalid_argument("SaveData: the record has none of the fields " + names);
    }
    // A key the record never had is a garbled name (a damaged cipher block) or
    // another program's record: the field it stood for would silently fall back.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (std::none_of(std::begin(Fields), std::end(Fields), [&](const char* field) { return key == field; })) {
            Nuvra::Platform::ShortText quoted(80);
            Nuvra::Platform::PutQuoted(quoted, key);
            throw std::invalid_argument("SaveData: " + quoted.Take() + " is not a field of the record");
        }
    }
    // Fields are assigned one by one: a throw at Gems leaves HighestScore already overwritten, so
    // a caller that needs all or nothing must read into a temporary.
    ReadInteger(json, "HighestScore", data.HighestScore);
    ReadInteger(json, "Gems", data.Gems);
    ReadInteger(json, "CurrentHero", data.CurrentHero);
    ReadBool(json, "AudioMuted", data.AudioMuted);
    ReadBools(json, "BoughtHeroes", data.BoughtHeroes);
    ReadInteger(json, "DailyGemsCurrentTier", data.DailyGemsCurrentTier);
    ReadInteger(json, "DailyGemsLastClaimDate", data.DailyGemsLastClaimDate);
}

std::string_view BinaryTypeTag(const SaveData&) { return "Rolvex.SaveData"; }

}  // namespace Nuvra::Games::Rolvex
