#pragma once
// The envelope of the save record: UTF-16LE bytes of the text (no byte order
// mark), AES-256-CBC with PKCS#7 padding, standard Base64. Key and IV come
// from one PBKDF2-HMAC-SHA1 derivation of 48 bytes over the pass phrase's
// UTF-8 bytes and the salt, 1000 iterations: bytes 0..31 key, 32..47 IV.
// Beside it, a digest tells a stored text from one that changed after it was
// written: HMAC-SHA256 over the stored text (spaces read as "+"), keyed with
// bytes 48..79 of the same derivation (80 bytes long), as lowercase hex.

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace Nuvra::Utils {

class EncryptionHelper {
public:
    /// Derives key and IV; called once at start-up with the values from settings (the salt is 13 bytes).
    static void Configure(std::string_view passPhrase, Platform::ByteView salt);
    static bool IsConfigured();

    /// The stored form of `clearText`; empty (error logged) before Configure().
    static std::string Encrypt(std::string_view clearText);
    /// The clear text, or nullopt when `cipherText` is not a text this envelope made.
    /// Spaces count as "+", so texts that went through URL decoding still load.
    static std::optional<std::string> Decrypt(std::string_view cipherText);
    /// The digest of a stored text: 64 hex digits; empty (error logged) before Configure().
    static std::string Digest(std::string_view storedText);
};

}  // namespace Nuvra::Utils
