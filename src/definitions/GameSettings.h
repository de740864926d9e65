#pragma once
// Build settings read from assets/settings.json: the save cipher's pass phrase and salt.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/LoadResult.h"

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::LoadResult;

struct GameSettings {
    /// 32 ASCII letters and digits.
    std::string SavePassPhrase;
    /// 13 bytes, written in the file as 26 hex digits.
    std::vector<std::uint8_t> SaveSalt;
};

/// Reads and validates a settings file; the error names the file as given.
LoadResult<GameSettings> LoadGameSettings(const std::filesystem::path& file);
/// The same from text; `fileName` starts every error message.
LoadResult<GameSettings> LoadGameSettingsFromText(std::string_view text, const std::string& fileName);

}  // namespace Nuvra::Games::Rolvex
