/*
 * Turns a broken expectation into an abort of the process, and gives the harnesses their starting
 * files and a private place to write. CheckErrorLine, AssetText and the scratch folder report
 * trouble through Check, so their callers have no failure to handle. IsUtf8 differs: it returns a
 * plain answer and leaves the verdict to its caller.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Nuvra::Fuzz {

void Check(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

void CheckErrorLine(std::string_view error) {
    Check(!error.empty(), "a failed load gave no error message");
    for (const char c : error) {
        const auto u = static_cast<unsigned char>(c);
        // Line breaks and tabs lie below 0x20 and fail here too, which is what holds the message
        // to one line.
        if (u < 0x20 || u > 0x7E) {
            std::fprintf(stderr, "error message: %.*s\n", static_cast<int>(error.size()), error.data());
            Check(false, "the error message holds a byte that is not printable ASCII");
        }
    }
}

// Written apart from the game's own decoder on purpose: the check must not share its faults.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // 0xC0 and 0xC1 could start only overlong forms; leaving them out is why the minimum test
        // further down needs no case for two bytes.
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
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (c & 0x3Fu);
        }
        // E0 80 80 decodes to 0, below 0x800, so it is overlong. ED A0 80 passes this line as
        // 0xD800 and falls to the surrogate test.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000)) return false;
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::filesystem::path AssetsFolder() { return ROLVEX_SOURCE_ASSETS; }

std::string AssetText(std::string_view name) {
    std::ifstream in(AssetsFolder() / name, std::ios::binary);
    Check(static_cast<bool>(in), "cannot read an asset file the harness starts from");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
struct Scratch {
    std::filesystem::path folder;
    Scratch() {
        std::error_code ec;
        // The process id keeps fuzzers running side by side out of each other's files.
        folder = std::filesystem::temp_directory_path(ec) / ("rolvex-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder, ec);
        Check(!ec, "cannot make the scratch folder");
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};
}  // namespace

const std::filesystem::path& ScratchFolder() {
    // Destroyed at a normal exit only: abort() skips static destructors, so a failed check leaves
    // the folder behind.
    static const Scratch scratch;
    return scratch.folder;
}

}  // namespace Nuvra::Fuzz
