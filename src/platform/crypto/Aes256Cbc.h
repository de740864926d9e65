#pragma once
// AES-256 in CBC mode with PKCS#7 padding.

#include <cstddef>
#include <optional>

#include "platform/crypto/Bytes.h"

namespace Nuvra::Platform {

class Aes256Cbc {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kIvSize = 16;
    static constexpr std::size_t kBlockSize = 16;

    /// The padded cipher text; empty (and an error logged) for a key or IV of the wrong size.
    static Bytes Encrypt(ByteView key, ByteView iv, ByteView plain);
    /// nullopt for a wrong key/IV size, a cipher text that is not whole blocks, or bad padding.
    static std::optional<Bytes> Decrypt(ByteView key, ByteView iv, ByteView cipher);
};

}  // namespace Nuvra::Platform
