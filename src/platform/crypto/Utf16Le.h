#pragma once
// UTF-8 text to UTF-16 little-endian bytes and back, without a byte order mark.

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace Nuvra::Platform {

/// Reads the UTF-8 code point at `at` and moves past it. Overlong forms, encoded
/// surrogates and values past U+10FFFF are malformed: U+FFFD, one byte consumed.
char32_t NextUtf8CodePoint(std::string_view text, std::size_t& at);

class Utf16Le {
public:
    /// Characters beyond U+FFFF become surrogate pairs; each malformed UTF-8
    /// sequence becomes U+FFFD.
    static Bytes Encode(std::string_view utf8);
    /// nullopt for an odd byte count or an unpaired surrogate.
    static std::optional<std::string> Decode(ByteView bytes);
};

}  // namespace Nuvra::Platform
