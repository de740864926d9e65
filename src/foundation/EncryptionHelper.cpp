/*
 * Turns text into its stored form and back with one process-wide key and IV. Configure has to
 * succeed first: until then Encrypt logs and returns an empty string, and Decrypt logs and returns
 * nullopt. The two run matching steps in opposite order, so a change to one needs its mirror in
 * the other.
 */
#include "foundation/EncryptionHelper.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Utf16Le.h"

namespace Nuvra::Utils {
namespace {
using Platform::Aes256Cbc;

// Key and IV depend on this count; with another value, texts already stored no longer decrypt.
constexpr int kIterations = 1000;

struct Secret {
    bool configured = false;
    Platform::Bytes key;
    Platform::Bytes iv;
};

Secret& TheSecret() {
    static Secret secret;
    return secret;
}
}  // namespace

void EncryptionHelper::Configure(std::string_view passPhrase, Platform::ByteView salt) {
    Secret& secret = TheSecret();
    const Platform::Bytes derived = Platform::Pbkdf2HmacSha1(Platform::AsBytes(passPhrase), salt, kIterations,
                                                             Aes256Cbc::kKeySize + Aes256Cbc::kIvSize);
    // A derivation that fails after an earlier success also clears the flag, so the old key is no
    // longer used.
    secret.configured = derived.size() == Aes256Cbc::kKeySize + Aes256Cbc::kIvSize;
    if (!secret.configured) {
        Platform::Log::Error("encryption: key derivation failed; saves are disabled");
        return;
    }
    const auto split = derived.begin() + static_cast<std::ptrdiff_t>(Aes256Cbc::kKeySize);
    secret.key.assign(derived.begin(), split);
    secret.iv.assign(split, derived.end());
}

bool EncryptionHelper::IsConfigured() { return TheSecret().configured; }

std::string EncryptionHelper::Encrypt(std::string_view clearText) {
    const Secret& secret = TheSecret();
    if (!secret.configured) {
        Platform::Log::Error("encryption: Encrypt called before Configure");
        return {};
    }
    const Platform::Bytes plain = Platform::Utf16Le::Encode(clearText);
    return Platform::Base64::Encode(Aes256Cbc::Encrypt(secret.key, secret.iv, plain));
}

std::optional<std::string> EncryptionHelper::Decrypt(std::string_view cipherText) {
    const Secret& secret = TheSecret();
    if (!secret.configured) {
        Platform::Log::Error("encryption: Decrypt called before Configure");
        return std::nullopt;
    }
    std::string text(cipherText);
    // Base64 has no space in its alphabet, so the replacement cannot alter an intact text.
    std::replace(text.begin(), text.end(), ' ', '+');
    const std::optional<Platform::Bytes> cipher = Platform::Base64::Decode(text);
    if (!cipher) return std::nullopt;
    const std::optional<Platform::Bytes> plain = Aes256Cbc::Decrypt(secret.key, secret.iv, *cipher);
    if (!plain) return std::nullopt;
    return Platform::Utf16Le::Decode(*plain);
}

}  // namespace Nuvra::Utils
