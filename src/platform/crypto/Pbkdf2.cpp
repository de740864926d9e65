/*
 * Hands the caller's passphrase, salt and iteration count to OpenSSL's key derivation, once each
 * size is known to fit the int parameters it takes; bad arguments and a failed derivation are both
 * logged and give an empty result.
 */
#include "platform/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <limits>

#include "platform/app/Log.h"

namespace Nuvra::Platform {

Bytes Pbkdf2HmacSha1(ByteView passphrase, ByteView salt, int iterations, std::size_t length) {
    constexpr auto kIntMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (iterations < 1 || passphrase.size() > kIntMax || salt.size() > kIntMax || length > kIntMax) {
        Log::Error("PBKDF2: invalid arguments");
        return {};
    }
    Bytes out(length);
    // Asking for zero bytes is a success with nothing in it: no log line, and OpenSSL is not
    // called.
    if (length == 0) return out;
    // OpenSSL wants a non-null pointer even for an empty passphrase.
    static const char kEmpty = '\0';
    const char* pass = passphrase.empty() ? &kEmpty : reinterpret_cast<const char*>(passphrase.data());
    if (PKCS5_PBKDF2_HMAC_SHA1(pass, static_cast<int>(passphrase.size()), salt.data(), static_cast<int>(salt.size()),
                               iterations, static_cast<int>(length), out.data()) != 1) {
        Log::Error("PBKDF2: derivation failed");
        return {};
    }
    return out;
}

}  // namespace Nuvra::Platform
