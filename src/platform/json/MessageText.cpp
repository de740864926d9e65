/*
 * Turns the bytes of a data file into printable ASCII for one-line messages. PutQuoted decodes
 * UTF-8 and writes non-ASCII characters as JSON escapes, while PlainText works byte by byte
 * without decoding. Both write through a ShortText, which owns the limit, and hand it each escape
 * as a single piece so shortening cannot cut one in half.
 */
#include "platform/json/MessageText.h"

namespace Nuvra::Platform {
namespace {

// The UTF-8 sequence starting at text[i]: its code point and length, or length 0 when broken.
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t code = 0;
    // C0 and C1 could only start overlong forms, so two-byte leads begin at C2; a stray
    // continuation byte ends up in the broken case.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return {0, 0};
    }
    if (i + length > text.size()) return {0, 0};
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return {0, 0};
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
    return {code, length};
}

std::string Hex4(unsigned value) {
    static const char digits[] = "0123456789abcdef";
    std::string out = "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xFu];
    return out;
}

}  // namespace

void PutQuoted(ShortText& out, std::string_view text) {
    out.Put('"');
    for (std::size_t i = 0; i < text.size() && !out.Full();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        std::size_t step = 1;
        if (c == '"' || c == '\\') {
            out.Put(c == '"' ? "\\\"" : "\\\\");
        } else if (c == '\n' || c == '\t' || c == '\r') {
            out.Put(c == '\n' ? "\\n" : c == '\t' ? "\\t" : "\\r");
        } else if (u < 0x20 || u == 0x7F) {
            out.Put(Hex4(u));
        } else if (u < 0x80) {
            out.Put(c);
        } else {
            const auto [code, length] = DecodeUtf8(text, i);
            if (length == 0) {
                out.Put(Hex4(0xFFFD));
            } else if (code < 0x10000) {
                out.Put(Hex4(static_cast<unsigned>(code)));
                step = length;
            } else {
                // A surrogate pair, put as one piece so a cut never splits it.
                const char32_t v = code - 0x10000;
                out.Put(Hex4(static_cast<unsigned>(0xD800 + (v >> 10))) + Hex4(static_cast<unsigned>(0xDC00 + (v & 0x3FF))));
                step = length;
            }
        }
        i += step;
    }
    // Dropped when the text is already past the limit, so a shortened literal ends in "..."
    // without a closing quote.
    out.Put('"');
}

std::string PlainText(std::string_view text, std::size_t limit) {
    static const char digits[] = "0123456789abcdef";
    ShortText out(limit);
    for (const char c : text) {
        // Plain char may be signed; without the cast a byte like 0xE9 could index digits
        // negatively.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out.Put(c);
        } else {
            const char escape[] = {'\\', 'x', digits[u >> 4], digits[u & 0xFu]};
            out.Put(std::string_view(escape, sizeof escape));
        }
    }
    return out.Take();
}

}  // namespace Nuvra::Platform
