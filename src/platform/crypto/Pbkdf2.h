#pragma once
// PBKDF2 with HMAC-SHA1 (RFC 8018), the key derivation of the save record.

#include <cstddef>

#include "platform/crypto/Bytes.h"

namespace Nuvra::Platform {

/// `length` derived bytes; empty when iterations < 1 or the derivation fails.
Bytes Pbkdf2HmacSha1(ByteView passphrase, ByteView salt, int iterations, std::size_t length);

}  // namespace Nuvra::Platform
