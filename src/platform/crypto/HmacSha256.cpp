#include "platform/crypto/HmacSha256.h"

#include <mbedtls/md.h>

#include "platform/app/Log.h"

namespace Nuvra::Platform {
namespace {
// An empty view may have no pointer; the library is handed a real one.
const unsigned char* DataOf(ByteView bytes) {
    static const unsigned char kEmpty = 0;
    return bytes.empty() ? &kEmpty : bytes.data();
}
}  // namespace

Bytes HmacSha256(ByteView key, ByteView message) {
    const mbedtls_md_info_t* sha256 = mbedtls_md_info_from_type(MBEDTLS_MD_SHA256);
    Bytes tag(kHmacSha256Size);
    if (sha256 == nullptr ||
        mbedtls_md_hmac(sha256, DataOf(key), key.size(), DataOf(message), message.size(), tag.data()) != 0) {
        Log::Error("HMAC-SHA256: failed");
        return {};
    }
    return tag;
}

}  // namespace Nuvra::Platform
