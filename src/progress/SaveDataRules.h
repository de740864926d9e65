#pragma once
// What a sound save record is, in one place. The game's start-up, `rolvex save
// import` and `rolvex save dump` all read a record's text with ReadSaveData and
// hold its values against the same bounds, taken from the loaded definitions:
// the save tool refuses a record with a fault, the game repairs one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/GameDefinitions.h"
#include "platform/json/LoadResult.h"
#include "progress/SaveData.h"

namespace Nuvra::Games::Rolvex {

/// The bounds of a record's values; an unknown count leaves only the lower bound.
struct SaveLimits {
    /// Number of heroes: CurrentHero below it and bought, BoughtHeroes no longer.
    std::optional<std::size_t> Heroes;
    /// Number of daily gem tiers: DailyGemsCurrentTier below it.
    std::optional<std::size_t> DailyTiers;

    /// The bounds the definitions set.
    static SaveLimits For(const GameDefinitions& definitions);
};

/// One value out of bounds.
struct SaveFault {
    /// The JSON key, e.g. "CurrentHero".
    std::string Field;
    /// What is wrong, e.g. "999 is not a hero (0 to 4)".
    std::string Problem;
    /// The nearest sound value, as RepairSaveData sets it.
    std::string Repair;
};

/// The record in a JSON text, read as the game reads a stored one (strict JSON,
/// one object, at least one known field, each of its type); the error names the field.
Nuvra::Platform::LoadResult<SaveData> ReadSaveData(std::string_view text);
/// The values of `data` out of `limits`; empty when the record is sound.
std::vector<SaveFault> FindSaveFaults(const SaveData& data, const SaveLimits& limits);
/// Sets every value out of `limits` to its nearest sound value and says what it changed.
std::vector<SaveFault> RepairSaveData(SaveData& data, const SaveLimits& limits);

}  // namespace Nuvra::Games::Rolvex
