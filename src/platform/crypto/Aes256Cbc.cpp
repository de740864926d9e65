/*
 * Encrypts and decrypts whole buffers through OpenSSL's EVP interface. Both directions check sizes
 * first, since EVP reads the key and IV through bare pointers, and then share one routine. Encrypt
 * reports failure as an empty result with a log entry, Decrypt as nullopt without one.
 */
#include "platform/crypto/Aes256Cbc.h"

#include <openssl/evp.h>

#include <limits>
#include <memory>

#include "platform/app/Log.h"

namespace Nuvra::Platform {
namespace {
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// EVP takes int lengths; the spare block keeps input plus padding within that range.
bool SizesOk(ByteView key, ByteView iv, ByteView input) {
    return key.size() == Aes256Cbc::kKeySize && iv.size() == Aes256Cbc::kIvSize &&
           input.size() < static_cast<std::size_t>(std::numeric_limits<int>::max()) - Aes256Cbc::kBlockSize;
}

// One pass through EVP: init, update, final. Returns nullopt on any failure,
// which for decryption includes bad padding.
std::optional<Bytes> Run(bool encrypt, ByteView key, ByteView iv, ByteView input) {
    Context context(EVP_CIPHER_CTX_new());
    if (!context) return std::nullopt;
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one extra block is always enough room.
    Bytes out(input.size() + Aes256Cbc::kBlockSize);
    int written = 0;
    if (!input.empty() &&
        EVP_CipherUpdate(context.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int tail = 0;
    // The final step writes behind what update produced. Encrypting 20 bytes yields 16 from update
    // and 16 here, so the 36-byte buffer shrinks to 32.
    if (EVP_CipherFinal_ex(context.get(), out.data() + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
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
        return {};
    }
    return *out;
}

std::optional<Bytes> Aes256Cbc::Decrypt(ByteView key, ByteView iv, ByteView cipher) {
    // Even an empty plain text encrypts to one padded block, so empty cipher text is refused.
    if (!SizesOk(key, iv, cipher) || cipher.empty() || cipher.size() % kBlockSize != 0) return std::nullopt;
    return Run(false, key, iv, cipher);
}

}  // namespace Nuvra::Platform
