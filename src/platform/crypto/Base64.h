#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Bytes.h"

namespace Nuvra::Platform {

class Base64 {
public:
    static std::string Encode(ByteView bytes);
    /// Strict: nullopt for a character outside the alphabet, a length that is not
    /// a multiple of four, misplaced padding or non-zero bits under the padding.
    static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace Nuvra::Platform
