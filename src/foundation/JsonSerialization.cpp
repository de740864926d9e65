#include "foundation/JsonSerialization.h"

#include "foundation/EncryptionHelper.h"
#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/storage/Preferences.h"

namespace Nuvra::Utils {
namespace {
using Platform::Application;
using Platform::Log;
using Platform::Preferences;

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

std::optional<nlohmann::ordered_json> JsonSerialization::ReadStored() {
    const std::string key = RecordKey();
    if (!Preferences::HasKey(key)) return std::nullopt;
    const std::optional<std::string> clear = EncryptionHelper::Decrypt(Preferences::GetString(key));
    if (!clear) {
        SetAside("the text cannot be decrypted");
        return std::nullopt;
    }
    try {
        return nlohmann::ordered_json::parse(*clear);
    } catch (const nlohmann::json::exception& error) {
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
