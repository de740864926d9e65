/*
 * Turns stored text into a record and brings its values within the game's bounds. Reading and
 * repairing are separate steps: ReadSaveData reports text that does not parse or convert as a
 * failure, but leaves out-of-bounds values as they are. RepairSaveData changes the record in place
 * and returns one fault for each change, and FindSaveFaults runs the same rules on a copy, so the
 * two cannot disagree.
 */
#include "progress/SaveDataRules.h"

#include <exception>

#include "foundation/JsonSerialization.h"

namespace Nuvra::Games::Rolvex {
namespace {

// A template because the claim date is 64-bit and the other fields are 32-bit.
template <typename Integer>
void AtLeastZero(std::vector<SaveFault>& faults, const char* field, Integer& value, const char* meaning) {
    if (value >= 0) return;
    faults.push_back({field, std::to_string(value) + " is negative", std::string("0") + meaning});
    value = 0;
}

// An index into a list of `count` entries: below 0 becomes 0, past the end the last one.
void IndexBelow(std::vector<SaveFault>& faults, const char* field, std::int32_t& value,
                std::optional<std::size_t> count, const char* what) {
    // Without a usable count only the lower bound holds; a count of 0 must stop here, since
    // subtracting 1 from it would wrap.
    if (!count || *count == 0) {
        AtLeastZero(faults, field, value, "");
        return;
    }
    const auto last = static_cast<std::int32_t>(*count - 1);
    if (value >= 0 && value <= last) return;
    // With three entries the last index is 2, so 7 becomes 2 and -4 becomes 0.
    const std::int32_t nearest = value < 0 ? 0 : last;
    faults.push_back({field, std::to_string(value) + " is not a " + what + " (0 to " + std::to_string(last) + ")",
                      std::to_string(nearest)});
    value = nearest;
}

}  // namespace

SaveLimits SaveLimits::For(const GameDefinitions& definitions) {
    SaveLimits limits;
    limits.Heroes = definitions.charactersShopData.size();
    limits.DailyTiers = definitions.dailyGems.Tiers.size();
    return limits;
}

Nuvra::Platform::LoadResult<SaveData> ReadSaveData(std::string_view text) {
    using Result = Nuvra::Platform::LoadResult<SaveData>;
    try {
        // Local to the attempt, so a conversion that throws midway discards the half-filled
        // record.
        SaveData data;
        Nuvra::Utils::JsonSerialization::Parse(text).get_to(data);
        return Result::Success(std::move(data));
    } catch (const std::exception& error) {
        return Result::Failure(error.what());
    }
}

std::vector<SaveFault> RepairSaveData(SaveData& data, const SaveLimits& limits) {
    std::vector<SaveFault> faults;
    AtLeastZero(faults, "HighestScore", data.HighestScore, "");
    AtLeastZero(faults, "Gems", data.Gems, "");
    // Order matters: the index is bounded first, the list is cut next, and only then is ownership
    // checked against both. With three heroes, a CurrentHero of 9 becomes 2; if BoughtHeroes[2] is
    // false it then falls to 0, and the field is reported twice.
    IndexBelow(faults, "CurrentHero", data.CurrentHero, limits.Heroes, "hero");
    if (limits.Heroes && data.BoughtHeroes.size() > *limits.Heroes) {
        faults.push_back({"BoughtHeroes",
                          std::to_string(data.BoughtHeroes.size()) + " entries for " + std::to_string(*limits.Heroes) +
                              " heroes",
                          "the first " + std::to_string(*limits.Heroes)});
        data.BoughtHeroes.resize(*limits.Heroes);
        data.BoughtHeroes.shrink_to_fit();
    }
    // The hero played must be one bought (the first always is), or the shop is skipped for free.
    if (limits.Heroes && data.CurrentHero > 0) {
        const auto hero = static_cast<std::size_t>(data.CurrentHero);
        // The size test comes first because a list shorter than the hero count is not padded here;
        // a missing entry counts as not bought.
        if (hero >= data.BoughtHeroes.size() || !data.BoughtHeroes[hero]) {
            faults.push_back({"CurrentHero",
                              "hero " + std::to_string(hero) + " is not bought (BoughtHeroes[" + std::to_string(hero) +
                                  "] is " + (hero < data.BoughtHeroes.size() ? "false" : "missing") + ")",
                              "0"});
            data.CurrentHero = 0;
        }
    }
    IndexBelow(faults, "DailyGemsCurrentTier", data.DailyGemsCurrentTier, limits.DailyTiers, "daily gem tier");
    AtLeastZero(faults, "DailyGemsLastClaimDate", data.DailyGemsLastClaimDate, " (never claimed)");
    return faults;
}

std::vector<SaveFault> FindSaveFaults(const SaveData& data, const SaveLimits& limits) {
    SaveData copy = data;
    return RepairSaveData(copy, limits);
}

}  // namespace Nuvra::Games::Rolvex
