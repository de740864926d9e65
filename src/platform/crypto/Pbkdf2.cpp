/*
 * Derives key bytes from a passphrase and salt by running mbedTLS's PBKDF2 over HMAC-SHA1.
 * Arguments are checked first, then a scoped digest context is set up and handed to the library,
 * which fills the result. Bad arguments and library failures are logged and give an empty result.
 */
#include "platform/crypto/Pbkdf2.h"

#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>

#include <cstdint>
#include <limits>

#include "platform/app/Log.h"

namespace Nuvra::Platform {
namespace {
// Frees the context on each return path. Copying is deleted because two copies would free the same
// inner buffers.
class MdContext {
public:
    MdContext() { mbedtls_md_init(&context_); }
    ~MdContext() { mbedtls_md_free(&context_); }
    MdContext(const MdContext&) = delete;
    MdContext& operator=(const MdContext&) = delete;
    mbedtls_md_context_t* get() { return &context_; }

private:
    mbedtls_md_context_t context_;
};

// An empty view may have no pointer; the library is handed a real one.
const unsigned char* DataOf(ByteView bytes) {
    static const unsigned char kEmpty = 0;
    return bytes.empty() ? &kEmpty : bytes.data();
}
}  // namespace

Bytes Pbkdf2HmacSha1(ByteView passphrase, ByteView salt, int iterations, std::size_t length) {
    constexpr auto kIntMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // The int limit also keeps the narrowing casts of iterations and length below lossless.
    if (iterations < 1 || passphrase.size() > kIntMax || salt.size() > kIntMax || length > kIntMax) {
        Log::Error("PBKDF2: invalid arguments");
        return {};
    }
    Bytes out(length);
    if (length == 0) return out;
    const mbedtls_md_info_t* sha1 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA1);
    MdContext md;
    // The last argument, 1, allocates the HMAC buffers that PBKDF2 needs.
    if (sha1 == nullptr || mbedtls_md_setup(md.get(), sha1, 1) != 0 ||
        mbedtls_pkcs5_pbkdf2_hmac(md.get(), DataOf(passphrase), passphrase.size(), DataOf(salt), salt.size(),
                                  static_cast<unsigned int>(iterations), static_cast<std::uint32_t>(length),
                                  out.data()) != 0) {
        Log::Error("PBKDF2: derivation failed");
        return {};
    }
    return out;
}

}  // namespace Nuvra::Platform
