#pragma once
// The player's progress record, stored by JsonSerialization under the
// application identifier. Field order is the JSON key order.

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Nuvra::Games::Rolvex {

struct SaveData {
    std::int32_t HighestScore = 0;
    std::int32_t Gems = 0;
    std::int32_t CurrentHero = 0;
    bool AudioMuted = false;
    /// One flag per hero, in the game's hero order.
    std::vector<bool> BoughtHeroes;
    std::int32_t DailyGemsCurrentTier = 0;
    /// UTC file time: 100-nanosecond ticks since 1601-01-01.
    std::int64_t DailyGemsLastClaimDate = 0;

    bool operator==(const SaveData&) const = default;
};

void to_json(nlohmann::ordered_json& json, const SaveData& data);
/// Absent keys keep their defaults; a key that is not a field, a value of the
/// wrong type (or beyond its integer type), or an object with none of the keys,
/// throws std::invalid_argument naming the key.
void from_json(const nlohmann::ordered_json& json, SaveData& data);
/// The record's tag in BinarySerialization files.
std::string_view BinaryTypeTag(const SaveData&);

}  // namespace Nuvra::Games::Rolvex
