#pragma once
// HMAC with SHA-256 (RFC 2104, FIPS 180-4): the digest that tells a stored
// record from one that changed after it was written.

#include <cstddef>

#include "platform/crypto/Bytes.h"

namespace Nuvra::Platform {

inline constexpr std::size_t kHmacSha256Size = 32;

/// The 32-byte tag of `message` under `key` (any length); empty (error logged) when the library fails.
Bytes HmacSha256(ByteView key, ByteView message);

}  // namespace Nuvra::Platform
