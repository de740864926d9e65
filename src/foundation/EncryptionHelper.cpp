/*
 * Turns save text into its encrypted Base64 form and back, and computes a keyed digest of that
 * stored form. Configure fills one process-wide Secret that the other methods read; until it
 * succeeds, Encrypt and Digest return an empty string and Decrypt returns nullopt, each logging an
 * error. Decrypt and Digest normalise the stored text alike, so one whose '+' became spaces still
 * opens and still matches its digest.
 */
#include "foundation/EncryptionHelper.h"

#include <algorithm>

#include "platform/app/Log.h"
#include "platform/crypto/Aes256Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/HmacSha256.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/Utf16Le.h"

namespace Nuvra::Utils {
namespace {
using Platform::Aes256Cbc;

constexpr int kIterations = 1000;
// PBKDF2's output does not depend on its length up to where it stops, so the
// longer derivation leaves key and IV as they were and adds the digest's key.
constexpr std::size_t kDerived = Aes256Cbc::kKeySize + Aes256Cbc::kIvSize + Platform::kHmacSha256Size;

struct Secret {
    bool configured = false;
    Platform::Bytes key;
    Platform::Bytes iv;
    Platform::Bytes digestKey;
};

// The stored text as the cipher reads it: URL decoding turns '+' into ' '.
std::string Normalised(std::string_view stored) {
    std::string text(stored);
    std::replace(text.begin(), text.end(), ' ', '+');
    return text;
}

// Built on first use, so a call made before Configure finds a Secret with configured false.
Secret& TheSecret() {
    static Secret secret;
    return secret;
}
}  // namespace

void EncryptionHelper::Configure(std::string_view passPhrase, Platform::ByteView salt) {
    Secret& secret = TheSecret();
    const Platform::Bytes derived = Platform::Pbkdf2HmacSha1(Platform::AsBytes(passPhrase), salt, kIterations, kDerived);
    // Anything but the full 80 bytes leaves the helper unconfigured, and the split below relies on
    // that length.
    secret.configured = derived.size() == kDerived;
    if (!secret.configured) {
        Platform::Log::Error("encryption: key derivation failed; saves are disabled");
        return;
    }
    const auto ivStart = derived.begin() + static_cast<std::ptrdiff_t>(Aes256Cbc::kKeySize);
    const auto digestStart = ivStart + static_cast<std::ptrdiff_t>(Aes256Cbc::kIvSize);
    secret.key.assign(derived.begin(), ivStart);
    secret.iv.assign(ivStart, digestStart);
    secret.digestKey.assign(digestStart, derived.end());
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
    const std::optional<Platform::Bytes> cipher = Platform::Base64::Decode(Normalised(cipherText));
    // Text that is not Base64 and bytes the cipher refuses both end as nullopt without a log line;
    // telling the player or the log is left to the caller.
    if (!cipher) return std::nullopt;
    const std::optional<Platform::Bytes> plain = Aes256Cbc::Decrypt(secret.key, secret.iv, *cipher);
    if (!plain) return std::nullopt;
    return Platform::Utf16Le::Decode(*plain);
}

std::string EncryptionHelper::Digest(std::string_view storedText) {
    const Secret& secret = TheSecret();
    if (!secret.configured) {
        Platform::Log::Error("encryption: Digest called before Configure");
        return {};
    }
    // Computed over the stored text, not the clear text, so a caller can compare digests before
    // decrypting.
    const Platform::Bytes tag = Platform::HmacSha256(secret.digestKey, Platform::AsBytes(Normalised(storedText)));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(tag.size() * 2);
    for (const std::uint8_t byte : tag) {
        // High half first, leading zeros kept: 0xA7 gives 'a' then '7', and 0x05 gives "05", so
        // the length is always two digits per byte.
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0f];
    }
    return hex;
}

}  // namespace Nuvra::Utils
