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

std::string NextBackupKey() {
    const std::string first = RecordKey() + ".unreadable";
    if (!Preferences::HasKey(first)) return first;
    for (int n = 2;; ++n) {
        std::string key = first + "." + std::to_string(n);
        if (!Preferences::HasKey(key)) return key;
    }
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

std::optional<nlohmann::ordered_json> JsonSerialization::ReadStored() {
    const std::string key = RecordKey();
    if (!Preferences::HasKey(key)) return std::nullopt;
    const std::optional<std::string> clear = EncryptionHelper::Decrypt(Preferences::GetString(key));
    if (!clear) {
        SetAside("the text cannot be decrypted");
        return std::nullopt;
    }
    try {
        return Parse(*clear);
    } catch (const std::exception& error) {
        SetAside(std::string("the text is not JSON: ") + error.what());
        return std::nullopt;
    }
}

// Moves the text rather than copying it, so loading again does not stack up
// copies of one damaged record; the move is one transaction.
void JsonSerialization::SetAside(std::string_view reason) {
    const std::string key = RecordKey();
    const std::string backup = NextBackupKey();
    Preferences::SetString(backup, Preferences::GetString(key));
    Preferences::DeleteKey(key);
    if (!Preferences::Save()) {
        Log::Warning("save record unreadable (" + std::string(reason) +
                     "); it could not be moved to key '" + backup + "' and stays where it is; starting a fresh record");
        return;
    }
    Log::Warning("save record unreadable (" + std::string(reason) + "); kept it under key '" + backup +
                 "' and started a fresh record");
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
    Preferences::SetString(RecordKey(), stored);
    return Preferences::Save();
}

bool JsonSerialization::DeleteJSON() {
    Preferences::DeleteAll();
    return Preferences::Save();
}

}  // namespace Nuvra::Utils
