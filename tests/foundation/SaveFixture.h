#pragma once
// tests/data/save_fixture.json, made by tools/make_save_fixture.py without our
// code: the settings it used and clear texts with their stored form.

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/EncryptionHelper.h"
#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Bytes.h"
#include "platform/crypto/Pbkdf2.h"

namespace Nuvra::Tests {

struct SaveFixture {
    struct Case {
        std::string clear;
        std::string stored;
        std::string digest;
    };
    std::string passPhrase;
    Platform::Bytes salt;
    std::vector<Case> cases;

    static const SaveFixture& Get() {
        static const SaveFixture fixture = Load();
        return fixture;
    }

    /// Configures EncryptionHelper as the game would from these settings.
    static void Configure() { Utils::EncryptionHelper::Configure(Get().passPhrase, Get().salt); }

    /// Any plain bytes (not necessarily UTF-16) in the envelope's cipher and Base64.
    static std::string StoredFromPlainBytes(const Platform::Bytes& plain) {
        const Platform::Bytes derived =
            Platform::Pbkdf2HmacSha1(Platform::AsBytes(Get().passPhrase), Get().salt, 1000, 48);
        const Platform::Bytes key(derived.begin(), derived.begin() + 32);
        const Platform::Bytes iv(derived.begin() + 32, derived.end());
        return Platform::Base64::Encode(Platform::Aes256Cbc::Encrypt(key, iv, plain));
    }

    /// The first stored text with its padding broken: in CBC, flipping a bit of
    /// the last-but-one block flips the same bit of the padding-length byte,
    /// here lifting it past 16.
    static std::string StoredWithBadPadding() {
        Platform::Bytes cipher = *Platform::Base64::Decode(Get().cases.front().stored);
        cipher.at(cipher.size() - 17) ^= 0x20;
        return Platform::Base64::Encode(cipher);
    }

private:
    static SaveFixture Load() {
        std::ifstream in(std::string(ROLVEX_TEST_DATA) + "/save_fixture.json");
        const nlohmann::json json = nlohmann::json::parse(in);
        SaveFixture fixture;
        fixture.passPhrase = json.at("savePassPhrase").get<std::string>();
        const std::string hex = json.at("saveSalt").get<std::string>();
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            fixture.salt.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        }
        for (const auto& c : json.at("cases")) {
            fixture.cases.push_back({c.at("clear").get<std::string>(), c.at("stored").get<std::string>(),
                                     c.at("digest").get<std::string>()});
        }
        return fixture;
    }
};

}  // namespace Nuvra::Tests
