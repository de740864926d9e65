#include "foundation/JsonSerialization.h"

#include <set>
#include <stdexcept>
#include <vector>

#include "foundation/EncryptionHelper.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/json/MessageText.h"
#include "platform/storage/Preferences.h"

namespace Nuvra::Utils {
namespace {
using Platform::Application;
using Platform::Log;
using Platform::Preferences;

// Longer messages are cut: they end up in one line of a log or of the save tool.
constexpr std::size_t kMessageLimit = 200;
// The parser's objects keep their keys in order and look each new one up from the
// start, so a text of many keys in one object would take minutes; records have a few.
constexpr std::size_t kMaxKeys = 1000;

std::string RecordKey() { return std::string(Application::Identifier()); }
std::string DigestKey() { return RecordKey() + ".digest"; }
std::string CopyKey() { return RecordKey() + ".copy"; }
std::string CopyDigestKey() { return CopyKey() + ".digest"; }

std::string NextBackupKey() {
    const std::string first = RecordKey() + ".unreadable";
    if (!Preferences::HasKey(first)) return first;
    for (int n = 2;; ++n) {
        std::string key = first + "." + std::to_string(n);
        if (!Preferences::HasKey(key)) return key;
    }
}

// The values under the record's four keys.
struct Raw {
    std::optional<std::string> record;
    std::optional<std::string> digest;
    std::optional<std::string> copy;
    std::optional<std::string> copyDigest;
    bool salvaged = false;

    bool Any() const { return record || digest || copy || copyDigest; }
    // Stored before digests, or planted by another tool: nothing to check it against.
    bool Unguarded() const { return record && !digest && !copy && !copyDigest; }
};

std::optional<std::string> Get(const std::string& key) {
    if (!Preferences::HasKey(key)) return std::nullopt;
    return Preferences::GetString(key);
}

// From the store; when it holds none of the keys, from a damaged store set aside at its open.
Raw ReadRaw() {
    Raw raw{Get(RecordKey()), Get(DigestKey()), Get(CopyKey()), Get(CopyDigestKey())};
    if (raw.Any()) return raw;
    Raw salvaged{Preferences::Salvaged(RecordKey()), Preferences::Salvaged(DigestKey()),
                 Preferences::Salvaged(CopyKey()), Preferences::Salvaged(CopyDigestKey())};
    salvaged.salvaged = salvaged.Any();
    return salvaged;
}

// The digest first: a changed cipher block can still decrypt, to a record with a field gone.
JsonSerialization::StoredText Judge(const std::optional<std::string>& text, const std::optional<std::string>& digest,
                                    bool needsDigest) {
    JsonSerialization::StoredText judged;
    judged.Present = text.has_value();
    if (!text) {
        judged.Problem = "it is missing";
    } else if (!digest && needsDigest) {
        judged.Problem = "its digest is missing";
    } else if (digest && EncryptionHelper::Digest(*text) != *digest) {
        judged.Problem = "it does not match its digest";
    } else if (judged.Clear = EncryptionHelper::Decrypt(*text); !judged.Clear) {
        judged.Problem = "the text cannot be decrypted";
    }
    return judged;
}

// Why `text` was not taken, or nullopt when `accept` took its JSON.
std::optional<std::string> Refusal(const JsonSerialization::StoredText& text,
                                   const std::function<void(const nlohmann::ordered_json&)>& accept) {
    if (!text.Clear) return text.Problem;
    nlohmann::ordered_json json;
    try {
        json = JsonSerialization::Parse(*text.Clear);
    } catch (const std::exception& error) {
        return std::string("the text is not JSON: ") + error.what();
    }
    try {
        accept(json);
    } catch (const std::exception& error) {
        return std::string("the record was refused: ") + error.what();
    }
    return std::nullopt;
}

// The record and its last good copy, each with its digest: saved together, they go bad only one at a time.
void Put(const std::string& stored) {
    const std::string digest = EncryptionHelper::Digest(stored);
    Preferences::SetString(RecordKey(), stored);
    Preferences::SetString(DigestKey(), digest);
    Preferences::SetString(CopyKey(), stored);
    Preferences::SetString(CopyDigestKey(), digest);
}

void Erase() {
    for (const std::string& key : {RecordKey(), DigestKey(), CopyKey(), CopyDigestKey()}) Preferences::DeleteKey(key);
}
}  // namespace

nlohmann::ordered_json JsonSerialization::Parse(std::string_view text) {
    using Json = nlohmann::ordered_json;
    // The parser stops at a NUL as at the end of the text, so "{...}\0junk" would pass.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        throw std::invalid_argument("a NUL character at byte " + std::to_string(nul));
    }
    // The parser keeps the last of repeated keys; which one the writer meant is unknown.
    std::vector<std::set<std::string, std::less<>>> keys;  // one set per object being read
    std::string repeated;
    const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            keys.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            keys.pop_back();
        } else if (event == Json::parse_event_t::key && !keys.empty()) {
            if (keys.back().size() >= kMaxKeys) {
                throw std::invalid_argument("an object with more than " + std::to_string(kMaxKeys) + " keys");
            }
            const std::string& key = parsed.get_ref<const std::string&>();
            if (!keys.back().insert(key).second && repeated.empty()) repeated = key;
        }
        return true;
    };
    Json json;
    try {
        json = Json::parse(text.begin(), text.end(), watch);
    } catch (const nlohmann::json::exception& error) {
        // The parser's message echoes the bytes it stopped at, broken UTF-8 and all
        // (and a number too large for a double is its out_of_range, not a parse_error).
        throw std::invalid_argument(Platform::PlainText(error.what(), kMessageLimit));
    }
    if (!repeated.empty()) {
        // A key may hold any character, a line break too: quoted and escaped, it stays on the line.
        Platform::ShortText key(kMessageLimit);
        Platform::PutQuoted(key, repeated);
        throw std::invalid_argument("the key " + key.Take() + " appears more than once");
    }
    return json;
}

JsonSerialization::Stored JsonSerialization::Inspect() {
    const Raw raw = ReadRaw();
    return {Judge(raw.record, raw.digest, !raw.Unguarded()), Judge(raw.copy, raw.copyDigest, true), raw.salvaged};
}

// Each damaged text is moved rather than copied aside, so loading again does not
// stack up copies of it; every repair is one transaction.
bool JsonSerialization::ReadStored(const std::function<void(const nlohmann::ordered_json&)>& accept) {
    const Raw raw = ReadRaw();
    if (!raw.Any()) return false;
    const std::optional<std::string> refused = Refusal(Judge(raw.record, raw.digest, !raw.Unguarded()), accept);
    if (!refused) {
        if (raw.salvaged) {
            Put(*raw.record);
            Log::Warning(std::string("save record: carried over from the damaged store") +
                         (Preferences::Save() ? "" : ", but it could not be stored in the fresh one yet"));
        } else if (raw.copy != raw.record || raw.copyDigest != raw.digest) {
            // A copy gone bad, or a record from before digests: the next kill must find both sound.
            Put(*raw.record);
            if (Preferences::Save()) Log::Info("save record: stored its digest and last good copy again");
        }
        return true;
    }
    const std::optional<std::string> copyRefused = Refusal(Judge(raw.copy, raw.copyDigest, true), accept);
    const std::optional<std::string>& damaged = raw.record ? raw.record : raw.copy;
    std::string backup;
    if (damaged && (raw.record || copyRefused)) {
        backup = NextBackupKey();
        Preferences::SetString(backup, *damaged);
    }
    const std::string kept = backup.empty() ? "" : "kept it under key '" + backup + "' and ";
    if (!copyRefused) {
        Put(*raw.copy);
        const bool saved = Preferences::Save();
        Log::Warning("save record damaged (" + *refused + "); " + kept + "restored the last good copy of the save" +
                     (saved ? "" : ", which could not be stored yet"));
        return true;
    }
    Erase();
    const std::string reason = *refused + (raw.copy && raw.record ? "; its last good copy: " + *copyRefused : "");
    if (!Preferences::Save()) {
        Log::Warning("save record unreadable (" + reason + "); it could not be moved to key '" + backup +
                     "' and stays where it is; starting a fresh record");
        return false;
    }
    Log::Warning("save record unreadable (" + reason + "); " + kept + "started a fresh record");
    return false;
}

bool JsonSerialization::WriteStored(const nlohmann::ordered_json& json) {
    std::string text;
    try {
        text = json.dump();
    } catch (const nlohmann::json::exception& error) {
        Log::Error(std::string("save record not stored: ") + error.what());
        return false;
    }
    const std::string stored = EncryptionHelper::Encrypt(text);
    if (stored.empty()) {
        Log::Error("save record not stored: encryption failed");
        return false;
    }
    Put(stored);
    return Preferences::Save();
}

bool JsonSerialization::DeleteJSON() {
    Preferences::DeleteAll();
    return Preferences::Save();
}

bool JsonSerialization::EraseStored() {
    Erase();
    return Preferences::Save();
}

}  // namespace Nuvra::Utils
