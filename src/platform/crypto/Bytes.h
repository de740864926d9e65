#pragma once
// The byte types the crypto wrappers speak.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Nuvra::Platform {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// The bytes of a text, without copying.
inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace Nuvra::Platform
