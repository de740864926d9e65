/*
 * Encrypts or decrypts a whole buffer in one call, using mbedTLS for AES-256 in CBC mode with
 * PKCS#7 padding. Both directions check sizes first, then share one routine that builds a fresh
 * cipher context, so no state passes between calls.
 */
#include "platform/crypto/Aes256Cbc.h"

#include <mbedtls/cipher.h>

#include <limits>

#include "platform/app/Log.h"

namespace Nuvra::Platform {
namespace {
// Ties the context's release to scope, so the early returns in Run free it too.
class Cipher {
public:
    Cipher() { mbedtls_cipher_init(&context_); }
    ~Cipher() { mbedtls_cipher_free(&context_); }
    Cipher(const Cipher&) = delete;
    Cipher& operator=(const Cipher&) = delete;
    mbedtls_cipher_context_t* get() { return &context_; }

private:
    mbedtls_cipher_context_t context_;
};

// The input limit keeps the buffer size computed in Run, input plus one block, from wrapping round
// to a tiny value.
bool SizesOk(ByteView key, ByteView iv, ByteView input) {
    return key.size() == Aes256Cbc::kKeySize && iv.size() == Aes256Cbc::kIvSize &&
           input.size() <= std::numeric_limits<std::size_t>::max() - Aes256Cbc::kBlockSize;
}

// One pass through the cipher: key, IV, the whole input, the padding. Returns
// nullopt on any failure, which for decryption includes bad padding.
std::optional<Bytes> Run(bool encrypt, ByteView key, ByteView iv, ByteView input) {
    const mbedtls_cipher_info_t* info = mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_AES_256_CBC);
    if (info == nullptr) return std::nullopt;
    Cipher cipher;
    if (mbedtls_cipher_setup(cipher.get(), info) != 0 ||
        mbedtls_cipher_setkey(cipher.get(), key.data(), static_cast<int>(Aes256Cbc::kKeySize * 8),
                              encrypt ? MBEDTLS_ENCRYPT : MBEDTLS_DECRYPT) != 0 ||
        mbedtls_cipher_set_padding_mode(cipher.get(), MBEDTLS_PADDING_PKCS7) != 0) {
        return std::nullopt;
    }
    // Room for the input and a padding block, as the cipher asks.
    Bytes out(input.size() + Aes256Cbc::kBlockSize);
    std::size_t written = 0;
    if (mbedtls_cipher_crypt(cipher.get(), iv.data(), iv.size(), input.data(), input.size(), out.data(), &written) !=
        0) {
        return std::nullopt;
    }
    // Padding changes the length: 16 plain bytes encrypt to 32, and 32 decrypt to between 16 and
    // 31.
    out.resize(written);
    return out;
}
}  // namespace

Bytes Aes256Cbc::Encrypt(ByteView key, ByteView iv, ByteView plain) {
    if (!SizesOk(key, iv, plain)) {
        Log::Error("AES-256-CBC: key must be 32 bytes and IV 16 bytes");
        return {};
    }
    std::optional<Bytes> out = Run(true, key, iv, plain);
    if (!out) {
        Log::Error("AES-256-CBC: encryption failed");
        // Empty can only mean failure, since even empty plain text encrypts to one 16-byte padding
        // block.
        return {};
    }
    return *out;
}

std::optional<Bytes> Aes256Cbc::Decrypt(ByteView key, ByteView iv, ByteView cipher) {
    // Padded CBC output is one or more whole blocks, so 0 or 20 bytes are refused here.
    if (!SizesOk(key, iv, cipher) || cipher.empty() || cipher.size() % kBlockSize != 0) return std::nullopt;
    return Run(false, key, iv, cipher);
}

}  // namespace Nuvra::Platform
