#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

#include <limits>

namespace Nuvra::Platform {
namespace {
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    const std::size_t at = kAlphabet.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// EVP_DecodeBlock skips blanks and accepts stray padding, so the text is
// checked here first and only canonical input reaches it.
bool IsCanonical(std::string_view text, std::size_t& padding) {
    if (text.size() % 4 != 0) return false;
    padding = 0;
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
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    // EVP_EncodeBlock takes an int length; texts this large never reach a save.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4 * 3)) return {};
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
    std::size_t padding = 0;
    if (!IsCanonical(text, padding)) return std::nullopt;
    if (text.empty()) return Bytes{};
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    Bytes out(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // The block decoder counts padding as zero bytes.
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

}  // namespace Nuvra::Platform
