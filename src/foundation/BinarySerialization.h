#pragma once
// A binary copy of a record in PersistentDataPath()/playerInfo.dat. The game
// keeps its progress with JsonSerialization and does not use this store; it
// serves tools and tests, so unlike the rest of the engine it reports a
// damaged file by throwing std::runtime_error.
//
// Byte layout, integers little-endian, nothing after the payload:
//   offset  size  field
//   0       4     magic "NVBS"
//   4       1     version: 1
//   5       1     n: length of the type tag, 1..255
//   6       n     type tag: BinaryTypeTag(record), ASCII
//   6+n     4     m: payload length, u32
//   10+n    m     payload: the record's JSON (its to_json) as CBOR (RFC 8949)
//
// Record types plug in like JsonSerialization's, plus
// `std::string_view BinaryTypeTag(const T&)` found by argument-dependent lookup.

#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Nuvra::Utils {

class BinarySerialization {
public:
    /// The record in the file, or T{} when there is no file (none is created).
    /// Logs the record's JSON. Throws std::runtime_error for a damaged file or
    /// one holding another type.
    template <typename T>
    static T LoadBinary();
    /// Replaces the file through a temporary file and a rename, so it is never
    /// left half written. False (error logged) when it could not be written.
    template <typename T>
    static bool SaveBinary(const T& data);
    /// Removes the file; nothing when there is none.
    static void DeleteBinaryFile();
    static std::filesystem::path FilePath();

private:
    /// The payload of a file holding `tag`; nullopt when there is no file.
    static std::optional<nlohmann::ordered_json> ReadPayload(std::string_view tag);
    static bool WritePayload(std::string_view tag, const nlohmann::ordered_json& json);
};

template <typename T>
T BinarySerialization::LoadBinary() {
    const T fresh{};
    const std::optional<nlohmann::ordered_json> json = ReadPayload(BinaryTypeTag(fresh));
    if (!json) return fresh;
    try {
        T value{};
        json->get_to(value);
        return value;
    } catch (const std::exception& error) {
        throw std::runtime_error(FilePath().string() + ": the record was refused: " + error.what());
    }
}

template <typename T>
bool BinarySerialization::SaveBinary(const T& data) {
    const nlohmann::ordered_json json = data;
    return WritePayload(BinaryTypeTag(data), json);
}

}  // namespace Nuvra::Utils
