/*
 * Stores one tagged record as a framed CBOR payload and reads it back. Reading loads the whole
 * file, walks the frame with a bounds-checked cursor, runs a checking pass over the payload and
 * only then builds the JSON; a malformed file ends in an exception. Writing assembles all bytes in
 * memory, puts them in a temporary file beside the target and renames it over the target; its
 * failures are logged and returned as false.
 */
#include "foundation/BinarySerialization.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/crypto/Utf16Le.h"
#include "platform/json/MessageText.h"

namespace Nuvra::Utils {
namespace {
using Platform::Log;

constexpr std::string_view kMagic = "NVBS";
constexpr std::uint8_t kVersion = 1;
constexpr std::size_t kMaxShownTag = 40;
using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void Damaged(const std::string& what) {
    throw std::runtime_error(BinarySerialization::FilePath().string() + ": " + what);
}

// Reads the file's fields in order; running past the end means it is damaged.
class Reader {
public:
    explicit Reader(const Bytes& bytes) : bytes_(bytes) {}

    std::uint8_t U8() { return Take(1)[0]; }
    // Built from shifts, so the host's byte order does not matter: the bytes 2C 01 00 00 read as
    // 0x2C + 0x01 * 256 = 300.
    std::uint32_t U32() {
        const std::uint8_t* p = Take(4);
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::string Text(std::size_t size) {
        const std::uint8_t* p = Take(size);
        return std::string(p, p + size);
    }
    // Take checks the size before anything is allocated, so a huge length field in a small file
    // throws instead of claiming that much memory.
    Bytes Block(std::size_t size) {
        const std::uint8_t* p = Take(size);
        return Bytes(p, p + size);
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    const std::uint8_t* Take(std::size_t size) {
        // at_ never passes the end, so this subtraction cannot wrap, while at_ + size could. With
        // 10 bytes and at_ at 8, a request for 3 throws and a request for 2 is served.
        if (bytes_.size() - at_ < size) Damaged("the file is cut short");
        const std::uint8_t* p = bytes_.data() + at_;
        at_ += size;
        return p;
    }

    // Borrowed, not copied: the buffer must outlive the reader and stay unchanged, since Take
    // hands out pointers into it.
    const Bytes& bytes_;
    std::size_t at_ = 0;
};

// The decoder moves `at` forward itself, which is why the loop has no step of its own. An empty
// text passes.
bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        // A malformed sequence reads as U+FFFD one byte long; a real U+FFFD is three.
        if (Platform::NextUtf8CodePoint(text, at) == 0xFFFD && at - from == 1) return false;
    }
    return true;
}

// A first pass over the payload. The CBOR reader recurses once per level, so a
// payload of nested arrays a byte each would run the stack out; and its texts
// must be UTF-8 before they are logged or handed on as strings.
class PayloadCheck final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    static constexpr std::size_t kMaxDepth = 64;

    const std::string& Problem() const { return problem_; }

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t& text) override { return Text(text); }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t& text) override { return Text(text); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    // Malformed CBOR arrives here instead of as an exception; the message is kept for ReadPayload
    // to report.
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) override {
        problem_ = error.what();
        return false;
    }

private:
    bool Open() {
        // The outermost container is level 1, so 64 levels pass and the 65th is refused. Returning
        // false from a handler stops the parse and makes sax_parse return false.
        if (++depth_ <= kMaxDepth) return true;
        problem_ = "arrays and maps nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    bool Close() {
        --depth_;
        return true;
    }
    bool Text(const string_t& text) {
        if (IsUtf8(text)) return true;
        problem_ = "a text that is not UTF-8";
        return false;
    }

    std::size_t depth_ = 0;
    std::string problem_;
};

// The counterpart of Reader::U32: lowest byte first, the cast keeping the low eight bits of each
// shift.
void PutU32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

Bytes ReadWhole(const std::filesystem::path& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) Damaged("cannot be opened");
    Bytes bytes;
    std::uint8_t chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // has to be asked before the stream is closed. Closing comes before the throw, so the handle
    // is not leaked.
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) Damaged("cannot be read");
    return bytes;
}

bool WriteWhole(const std::filesystem::path& file, const Bytes& bytes) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Flushed to the disk before the rename, so the rename never exposes a partial file.
    ok = std::fflush(out) == 0 && ok;
    ok = ::fsync(::fileno(out)) == 0 && ok;
    // In these steps the call stands left of `&& ok`, so an earlier failure does not skip it and
    // the stream is closed whatever went wrong. A failure reported only at closing still counts.
    ok = std::fclose(out) == 0 && ok;
    return ok;
}
}  // namespace

std::filesystem::path BinarySerialization::FilePath() {
    return Platform::Application::PersistentDataPath() / "playerInfo.dat";
}

std::optional<nlohmann::ordered_json> BinarySerialization::ReadPayload(std::string_view tag) {
    const std::filesystem::path file = FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const Bytes bytes = ReadWhole(file);

    Reader reader(bytes);
    // Magic and version come first because the meaning of all later bytes depends on them.
    if (reader.Text(kMagic.size()) != kMagic) Damaged("not a binary save file (bad magic)");
    if (const std::uint8_t version = reader.U8(); version != kVersion) {
        Damaged("unsupported version " + std::to_string(version));
    }
    // The inner U8 runs first, as the argument, and leaves the cursor on the tag's first byte. The
    // payload below is read the same way.
    const std::string stored = reader.Text(reader.U8());
    if (stored != tag) {
        // The stored tag is whatever the file holds: quoted and escaped, so the message stays one line.
        Platform::ShortText shown(2 * kMaxShownTag);
        Platform::PutQuoted(shown, stored);
        Damaged("holds a " + shown.Take() + " record, not a '" + std::string(tag) + "'");
    }
    const Bytes payload = reader.Block(reader.U32());
    if (!reader.AtEnd()) Damaged("has bytes after the record");

    PayloadCheck check;
    if (!nlohmann::ordered_json::sax_parse(payload, &check, nlohmann::ordered_json::input_format_t::cbor)) {
        Damaged("the record is damaged: " + Platform::PlainText(check.Problem(), 200));
    }
    // A second pass over the same bytes, this time building the value. PayloadCheck has bounded
    // the nesting, so the recursion here is bounded too.
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::from_cbor(payload);
    } catch (const nlohmann::json::exception& error) {
        Damaged("the record is damaged: " + Platform::PlainText(error.what(), 200));
    }
    Log::Info(file.filename().string() + ": " + json.dump());
    return json;
}

bool BinarySerialization::WritePayload(std::string_view tag, const nlohmann::ordered_json& json) {
    const std::filesystem::path file = FilePath();
    // The length is stored in one byte: a tag of 256 bytes would be recorded as 0, and a reader
    // would take the tag's own bytes for the payload length.
    if (tag.empty() || tag.size() > std::numeric_limits<std::uint8_t>::max()) {
        Log::Error(file.string() + ": not written, the type tag must be 1 to 255 bytes");
        return false;
    }
    Bytes payload;
    try {
        payload = nlohmann::ordered_json::to_cbor(json);
    } catch (const nlohmann::json::exception& error) {
        Log::Error(file.string() + ": not written: " + error.what());
        return false;
    }
    if (payload.size() > std::numeric_limits<std::uint32_t>::max()) {
        Log::Error(file.string() + ": not written, the record is too large");
        return false;
    }
    Bytes bytes;
    // Magic, then version and tag length, tag, payload length, payload: a 10-byte tag and a
    // 100-byte payload make 4 + 2 + 10 + 4 + 100 = 120 bytes.
    bytes.reserve(kMagic.size() + 2 + tag.size() + 4 + payload.size());
    bytes.insert(bytes.end(), kMagic.begin(), kMagic.end());
    bytes.insert(bytes.end(), {kVersion, static_cast<std::uint8_t>(tag.size())});
    bytes.insert(bytes.end(), tag.begin(), tag.end());
    PutU32(bytes, static_cast<std::uint32_t>(payload.size()));
    bytes.insert(bytes.end(), payload.begin(), payload.end());

    std::filesystem::path temporary = file;
    // Appends to the name without a separator, so the temporary file lies in the target's
    // directory and the rename does not have to cross file systems.
    temporary += ".tmp";
    std::error_code ec;
    if (!WriteWhole(temporary, bytes)) {
        std::filesystem::remove(temporary, ec);
        Log::Error(file.string() + ": not written, cannot write " + temporary.string());
        return false;
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        // Taken before the cleanup, because remove overwrites ec with its own result.
        const std::string reason = ec.message();
        std::filesystem::remove(temporary, ec);
        Log::Error(file.string() + ": not written: " + reason);
        return false;
    }
    return true;
}

void BinarySerialization::DeleteBinaryFile() {
    std::error_code ec;
    // Removing a file that does not exist leaves ec clear, so only a real failure is logged.
    std::filesystem::remove(FilePath(), ec);
    if (ec) Log::Error(FilePath().string() + ": cannot delete: " + ec.message());
}

}  // namespace Nuvra::Utils
