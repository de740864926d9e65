/*
 * Folds a run of bytes into the running value, its length first and then eight bytes at a time, so
 * the order of the Add calls matters too.
 */
#include "platform/backend/desktop/SceneFingerprint.h"

#include <cstring>

namespace Nuvra::Platform::Desktop {

void SceneFingerprint::Mix(std::uint64_t word) {
    value_ ^= word;
    value_ *= 0x9E3779B97F4A7C15ull;
    value_ ^= value_ >> 29;
}

void SceneFingerprint::Add(const void* bytes, std::size_t count) {
    Mix(count);
    const auto* at = static_cast<const unsigned char*>(bytes);
    std::size_t left = count;
    for (; left >= sizeof(std::uint64_t); left -= sizeof(std::uint64_t), at += sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof(word));
        Mix(word);
    }
    // One to seven bytes are left; the rest of the word stays zero.
    if (left > 0) {
        std::uint64_t word = 0;
        std::memcpy(&word, at, left);
        Mix(word);
    }
}

}  // namespace Nuvra::Platform::Desktop
