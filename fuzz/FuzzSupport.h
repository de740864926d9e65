#pragma once
// What every harness checks, and the game's own files it starts from. A failed
// check prints what broke and aborts, so libFuzzer keeps the input as a crash.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Nuvra::Fuzz {

/// Aborts with `what` when `holds` is false.
void Check(bool holds, std::string_view what);
/// A loader's error: one non-empty line of printable ASCII.
void CheckErrorLine(std::string_view error);
/// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text);

/// The source tree's assets folder.
std::filesystem::path AssetsFolder();
/// The text of a file of the assets folder; aborts when it cannot be read.
std::string AssetText(std::string_view name);
/// A folder of this process alone, made on first use and removed at exit.
const std::filesystem::path& ScratchFolder();

/// The fuzzer's bytes as text.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Nuvra::Fuzz
