// The stored record's decoding, as the game's load reads it: Base64, AES-256-CBC,
// UTF-16LE, strict JSON, then the record. The first byte picks the layer the
// rest of the input enters at, so the fuzzer reaches past the cipher:
//   0: the stored text itself;
//   1: the cipher's clear bytes (UTF-16LE), encrypted here with the game's key;
//   2: a clear text (UTF-8), which must come back as it went in when it is well-formed;
//   3: the stored text, in a store that also holds a sound record's digest and last good
//      copy, as a save damaged after it was written: the load must give the sound record,
//      never another one.
// Any record that decodes is written again and must decode to the same record.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "definitions/GameSettings.h"
#include "foundation/EncryptionHelper.h"
#include "foundation/JsonSerialization.h"
#include "platform/app/Log.h"
#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/app/Application.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/storage/Preferences.h"
#include "progress/SaveData.h"

namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Fuzz::Check;
using Nuvra::Utils::EncryptionHelper;
namespace Crypto = Nuvra::Platform;

struct Key {
    Crypto::Bytes key;
    Crypto::Bytes iv;
};

// The game's settings configure the helper; the same derivation gives the harness
// the key to make cipher texts from clear bytes.
const Key& TheKey() {
    static const Key key = [] {
        const auto settings = LoadGameSettingsFromText(Nuvra::Fuzz::AssetText("settings.json"), "settings.json");
        Check(settings.Ok(), "the assets' settings.json loads");
        const auto& s = settings.Value();
        EncryptionHelper::Configure(s.SavePassPhrase, s.SaveSalt);
        Check(EncryptionHelper::IsConfigured(), "the cipher is configured");
        Nuvra::Platform::Log::SetEcho(false);
        const Crypto::Bytes derived = Crypto::Pbkdf2HmacSha1(Crypto::AsBytes(s.SavePassPhrase), s.SaveSalt, 1000, 48);
        return Key{Crypto::Bytes(derived.begin(), derived.begin() + 32), Crypto::Bytes(derived.begin() + 32, derived.end())};
    }();
    return key;
}

// ReadStored then LoadJSON, without the store around them.
std::optional<SaveData> Decode(const std::string& stored) {
    const std::optional<std::string> clear = EncryptionHelper::Decrypt(stored);
    if (!clear) return std::nullopt;
    Check(Nuvra::Fuzz::IsUtf8(*clear), "a decrypted text is well-formed UTF-8");
    try {
        SaveData data;
        Nuvra::Utils::JsonSerialization::Parse(*clear).get_to(data);
        return data;
    } catch (const std::exception& error) {
        Check(error.what()[0] != '\0', "a refused record says why");
        return std::nullopt;
    }
}

// A record of every field, stored as the game stores it.
const SaveData& SoundRecord() {
    static const SaveData record = [] {
        SaveData data;
        data.HighestScore = 4321;
        data.Gems = 77;
        data.CurrentHero = 1;
        data.BoughtHeroes = {true, true, false, false, false};
        data.DailyGemsCurrentTier = 2;
        data.DailyGemsLastClaimDate = 134169120000000000;
        return data;
    }();
    return record;
}

// The stored text where the sound record's was, beside the digest and copy saved with it.
void LoadDamaged(const std::string& stored) {
    using Nuvra::Platform::Preferences;
    static const bool opened = Preferences::Open(Nuvra::Fuzz::ScratchFolder());
    Check(opened, "the scratch store opens");
    const std::string key(Nuvra::Platform::Application::Identifier());
    const nlohmann::ordered_json json = SoundRecord();
    const std::string sound = EncryptionHelper::Encrypt(json.dump());
    Preferences::DeleteAll();
    Preferences::SetString(key, stored);
    Preferences::SetString(key + ".digest", EncryptionHelper::Digest(sound));
    Preferences::SetString(key + ".copy", sound);
    Preferences::SetString(key + ".copy.digest", EncryptionHelper::Digest(sound));
    Check(Nuvra::Utils::JsonSerialization::LoadJSON<SaveData>() == SoundRecord(),
          "a damaged record gives way to its last good copy");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Key& key = TheKey();
    if (size == 0) return 0;
    const std::string_view rest = Nuvra::Fuzz::AsText(data + 1, size - 1);
    std::string stored;
    switch (data[0] % 4) {
        case 0:
            stored = std::string(rest);
            break;
        case 1:
            stored = Crypto::Base64::Encode(Crypto::Aes256Cbc::Encrypt(key.key, key.iv, Crypto::AsBytes(rest)));
            break;
        case 3:
            LoadDamaged(std::string(rest));
            return 0;
        default: {
            stored = EncryptionHelper::Encrypt(rest);
            const std::optional<std::string> clear = EncryptionHelper::Decrypt(stored);
            Check(clear.has_value(), "the helper reads what it wrote");
            if (Nuvra::Fuzz::IsUtf8(rest)) Check(*clear == rest, "a well-formed text comes back as it went in");
            break;
        }
    }
    const std::optional<SaveData> record = Decode(stored);
    if (!record) return 0;
    const nlohmann::ordered_json json = *record;
    const std::optional<SaveData> again = Decode(EncryptionHelper::Encrypt(json.dump()));
    Check(again.has_value() && *again == *record, "a stored record written again reads back the same");
    return 0;
}
