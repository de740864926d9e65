#include "platform/crypto/Base64.h"

#include <mbedtls/base64.h>

namespace Nuvra::Platform {
namespace {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// mbedtls_base64_decode skips line breaks and trailing blanks and ignores the
// bits under the padding, so the text is checked here first and only canonical
// input reaches it.
bool IsCanonical(std::string_view text) {
    if (text.size() % 4 != 0) return false;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    const std::size_t data = text.size() - padding;
    for (std::size_t i = 0; i < data; ++i) {
        if (SextetOf(text[i]) < 0) return false;
    }
    if (padding == 0) return true;
    // The last data character must not carry bits the padding says are absent.
    const int last = SextetOf(text[data - 1]);
    const int unusedMask = padding == 1 ? 0x03 : 0x0F;
    return (last & unusedMask) == 0;
}
}  // namespace

std::string Base64::Encode(ByteView bytes) {
    if (bytes.empty()) return {};
    // The encoder ends the text with a NUL, so one byte more.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    std::size_t written = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written, bytes.data(),
                              bytes.size()) != 0) {
        return {};
    }
    out.resize(written);
    return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
    if (!IsCanonical(text)) return std::nullopt;
    if (text.empty()) return Bytes{};
    Bytes out(text.size() / 4 * 3);
    std::size_t written = 0;
    if (mbedtls_base64_decode(out.data(), out.size(), &written, reinterpret_cast<const unsigned char*>(text.data()),
                              text.size()) != 0) {
        return std::nullopt;
    }
    out.resize(written);
    return out;
}

}  // namespace Nuvra::Platform
