#pragma once
// The save record in the preferences store: compact JSON, encrypted by
// EncryptionHelper, under the key Application::Identifier().
//
// Record types plug in through `void to_json(nlohmann::ordered_json&, const T&)`
// and `void from_json(const nlohmann::ordered_json&, T&)`, found by argument-
// dependent lookup; from_json throws for a value it will not accept.
//
// A stored text that cannot be read back (not Base64, wrong key or padding,
// not UTF-16, not strict JSON (see Parse), refused by from_json) is moved
// aside to a backup key: Identifier() + ".unreadable", or ".unreadable.2",
// ".3", ... when taken, so an older backup is never overwritten. The store is
// flushed, a warning names the backup key, and the game starts from a fresh
// record.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Nuvra::Utils {

class JsonSerialization {
public:
    /// The stored record; T{} when there is none (nothing is written) or it is unreadable.
    template <typename T>
    static T LoadJSON();
    /// Stores `data` and flushes the store at once; false (error logged) when it was not stored.
    template <typename T>
    static bool SaveJSON(const T& data);
    /// Erases every key of the store, not only the record, and flushes.
    static bool DeleteJSON();

    /// A record's JSON text as the store reads it: one JSON value and nothing after it,
    /// no NUL character anywhere, no key twice in one object, at most 1000 keys in one.
    /// Throws std::invalid_argument saying what is wrong in one line of printable ASCII.
    static nlohmann::ordered_json Parse(std::string_view text);

private:
    /// The stored JSON; nullopt when absent or unreadable (then already set aside).
    static std::optional<nlohmann::ordered_json> ReadStored();
    static void SetAside(std::string_view reason);
    static bool WriteStored(const nlohmann::ordered_json& json);
};

template <typename T>
T JsonSerialization::LoadJSON() {
    const std::optional<nlohmann::ordered_json> json = ReadStored();
    if (!json) return T{};
    try {
        T value{};
        json->get_to(value);
        return value;
    } catch (const std::exception& error) {
        SetAside(std::string("the record was refused: ") + error.what());
        return T{};
    }
}

template <typename T>
bool JsonSerialization::SaveJSON(const T& data) {
    const nlohmann::ordered_json json = data;
    return WriteStored(json);
}

}  // namespace Nuvra::Utils
