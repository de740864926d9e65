// A JSON record as `rolvex save import FILE` reads it: ReadSaveData, then the
// game's bounds from the assets' game.json. A record it would store must come
// back the same from the text the store writes, and repair must leave a sound record.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "progress/SaveDataRules.h"

namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Fuzz::Check;

const SaveLimits& Limits() {
    static const SaveLimits limits = [] {
        const auto game = LoadGameDefinitionsFromText(Nuvra::Fuzz::AssetText("game.json"), "game.json");
        Check(game.Ok(), "the assets' game.json loads");
        return SaveLimits::For(game.Value());
    }();
    return limits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = ReadSaveData(Nuvra::Fuzz::AsText(data, size));
    if (!record) {
        Nuvra::Fuzz::CheckErrorLine(record.Error());
        return 0;
    }
    SaveData repaired = record.Value();
    const auto faults = RepairSaveData(repaired, Limits());
    Check(faults.empty() == (repaired == record.Value()), "repair changes a record exactly when it finds a fault");
    Check(FindSaveFaults(repaired, Limits()).empty(), "a repaired record is sound");
    for (const SaveFault& fault : faults) {
        Check(!fault.Field.empty() && !fault.Problem.empty() && !fault.Repair.empty(), "a fault says what and how");
    }
    // What the store would write, read back as the game reads it.
    const nlohmann::ordered_json written = record.Value();
    const auto again = ReadSaveData(written.dump());
    Check(again.Ok() && again.Value() == record.Value(), "an imported record reads back the same");
    return 0;
}
