#pragma once
// The save record in the preferences store: compact JSON, encrypted by
// EncryptionHelper, under the key Application::Identifier() (the record's key).
//
// Record types plug in through `void to_json(nlohmann::ordered_json&, const T&)`
// and `void from_json(const nlohmann::ordered_json&, T&)`, found by argument-
// dependent lookup; from_json throws for a value it will not accept.
//
// Every save writes, in one transaction, the record, its digest (key + ".digest",
// EncryptionHelper::Digest of the stored text) and a last good copy of both
// (key + ".copy", key + ".copy.digest"), so a kill never leaves both bad. A load
// takes the record when its text matches its digest and reads back; a record
// without a digest or copy (stored before they existed, or by another tool) is
// read as it is. Otherwise the record is damaged: its text is moved aside to a
// backup key (Identifier() + ".unreadable", or ".unreadable.2", ".3", ... when
// taken, so an older backup is never overwritten) and the game carries on from
// the copy when it is sound, else from a fresh record; one warning says which.
// When the store itself was found damaged and set aside, the same keys are taken
// from what its table still held (Preferences::Salvaged), under the same checks.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Nuvra::Utils {

class JsonSerialization {
public:
    /// One stored text of the record, judged without reading its JSON.
    struct StoredText {
        /// Whether the key is there at all.
        bool Present = false;
        /// The decrypted JSON text, when the stored text is the one written.
        std::optional<std::string> Clear;
        /// Otherwise, what is wrong, in one line.
        std::string Problem;
    };
    /// The record and its last good copy as the load finds them.
    struct Stored {
        StoredText Record;
        StoredText Copy;
        /// Read from the table of a damaged store set aside at its open.
        bool Salvaged = false;
    };

    /// The stored record; T{} when there is none (nothing is written) or it is unreadable.
    template <typename T>
    static T LoadJSON();
    /// Stores `data` and flushes the store at once; false (error logged) when it was not stored.
    template <typename T>
    static bool SaveJSON(const T& data);
    /// Erases every key of the store, not only the record, and flushes.
    static bool DeleteJSON();
    /// Erases the record, its digest and its copy (backups of unreadable records stay), and flushes.
    static bool EraseStored();
    /// The record and its copy checked against their digests and decrypted, changing nothing.
    static Stored Inspect();

    /// A record's JSON text as the store reads it: one JSON value and nothing after it,
    /// no NUL character anywhere, no key twice in one object, at most 1000 keys in one.
    /// Throws std::invalid_argument saying what is wrong in one line of printable ASCII.
    static nlohmann::ordered_json Parse(std::string_view text);

private:
    /// Hands the stored record's JSON to `accept` (which throws to refuse it), from the
    /// record or else its last good copy, repairing the store as it goes; false when
    /// neither was taken (first start, or both unreadable, set aside).
    static bool ReadStored(const std::function<void(const nlohmann::ordered_json&)>& accept);
    static bool WriteStored(const nlohmann::ordered_json& json);
};

template <typename T>
T JsonSerialization::LoadJSON() {
    T value{};
    ReadStored([&value](const nlohmann::ordered_json& json) {
        T read{};
        json.get_to(read);
        value = std::move(read);
    });
    return value;
}

template <typename T>
bool JsonSerialization::SaveJSON(const T& data) {
    const nlohmann::ordered_json json = data;
    return WriteStored(json);
}

}  // namespace Nuvra::Utils
