#pragma once
// UTF-8 text to UTF-16 little-endian bytes and back, without a byte order mark.

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace Nuvra::Platform {

class Utf16Le {
public:
    /// Characters beyond U+FFFF become surrogate pairs; each malformed UTF-8
    /// sequence becomes U+FFFD.
    static Bytes Encode(std::string_view utf8);
    /// nullopt for an odd byte count or an unpaired surrogate.
    static std::optional<std::string> Decode(ByteView bytes);
};

}  // namespace Nuvra::Platform
