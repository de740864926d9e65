// settings.json through the game's settings loader: an accepted file configures the save cipher.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "definitions/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Nuvra::Fuzz::Check;
    const auto result = Nuvra::Games::Rolvex::LoadGameSettingsFromText(Nuvra::Fuzz::AsText(data, size), "settings.json");
    if (!result) {
        Nuvra::Fuzz::CheckErrorLine(result.Error());
        return 0;
    }
    const auto& settings = result.Value();
    // size() counts bytes. The letters and digits check that follows admits ASCII only, which
    // makes 32 bytes the same as 32 characters.
    Check(settings.SavePassPhrase.size() == 32, "a pass phrase of 32 characters");
    // The ranges are spelled out because std::isalnum depends on the locale and is undefined for
    // negative char values.
    Check(std::all_of(settings.SavePassPhrase.begin(), settings.SavePassPhrase.end(),
                      [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }),
          "a pass phrase of ASCII letters and digits");
    // Only the length is fixed; the salt may hold any byte values.
    Check(settings.SaveSalt.size() == 13, "a salt of 13 bytes");
    return 0;
}
