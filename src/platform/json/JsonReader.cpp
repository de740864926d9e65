/*
 * Turns JSON text into a tree and hands out nodes that read typed, range-checked values from it.
 * ParseFile loads the bytes and passes them to Parse, which runs SyntaxCheck over the text before
 * building the tree in root_. Each node carries a pointer into that tree, its own path for
 * messages, and the reader that collects errors, so the reader must outlive its nodes. A value
 * that does not fit is reported through JsonReader::Fail, which keeps the first error, and the
 * read returns a fallback. Once the reader is no longer Ok, value reads return fallbacks quietly,
 * so a caller can read a whole structure and check for an error at the end.
 */
#include "platform/json/JsonReader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <system_error>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/json/MessageText.h"

namespace Nuvra::Platform {
namespace {

using Json = nlohmann::json;

// Limit for the value shown after "got" in an error message.
constexpr std::size_t kDescribeLimit = 60;
// Longer keys are shown quoted and shortened, so one odd name cannot swamp the line.
constexpr std::size_t kKeyLimit = 40;
// Paths longer than this lose their middle.
constexpr std::size_t kPathLimit = 160;
// What the parser says, with the input it echoes.
constexpr std::size_t kParseMessageLimit = 200;
// Containers below this depth show as [...] or {...} in a description.
constexpr int kDescribeDepth = 8;

std::string Quoted(std::string_view text, std::size_t limit) {
    ShortText out(limit);
    PutQuoted(out, text);
    return out.Take();
}

// Writes a value compactly, as dump() would, but stops at the limit and at kDescribeDepth,
// so neither a huge nor a deep value costs more than the line it ends up in.
void PutValue(ShortText& out, const Json& value, int depth) {
    // Tested on entry because a nested call may start just after a key has used up the space.
    if (out.Full()) return;
    if (value.is_string()) {
        PutQuoted(out, value.get_ref<const std::string&>());
    } else if (value.is_array() || value.is_object()) {
        const bool object = value.is_object();
        // The outermost value has depth 0, so a non-empty container at depth 8 is abbreviated.
        // Empty ones still show as [] or {}, since there is nothing to descend into.
        if (depth >= kDescribeDepth && !value.empty()) {
            out.Put(object ? "{...}" : "[...]");
            return;
        }
        out.Put(object ? '{' : '[');
        bool first = true;
        // Stopping when the text is full keeps a huge array from being walked to its end for a
        // one-line message.
        for (auto it = value.begin(); it != value.end() && !out.Full(); ++it) {
            if (!first) out.Put(',');
            first = false;
            if (object) {
                PutQuoted(out, it.key());
                out.Put(':');
            }
            PutValue(out, it.value(), depth + 1);
        }
        out.Put(object ? '}' : ']');
    } else if (value.is_binary()) {
        out.Put("<binary>");
    } else {
        out.Put(value.dump());
    }
}

// Library messages echo the input: strip the exception tag, escape every byte that
// is not printable ASCII, and keep it short.
std::string PlainMessage(std::string what) {
    for (std::size_t tag = what.find("[json.exception."); tag != std::string::npos; tag = what.find("[json.exception.")) {
        const std::size_t end = what.find(']', tag);
        if (end == std::string::npos) break;
        what.erase(tag, end + 1 - tag + (end + 1 < what.size() && what[end + 1] == ' ' ? 1 : 0));
    }
    return PlainText(what, kParseMessageLimit);
}

// The ranges are spelled out so that the result does not depend on the locale and bytes of
// non-ASCII characters count as not plain. An empty key is not plain either, as it would leave
// nothing visible in the path.
bool IsPlainKey(std::string_view key) {
    if (key.empty() || key.size() > kKeyLimit) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Plain keys read as "a.b"; anything else as a["odd key"], so the path stays unambiguous.
std::string ChildPath(const std::string& parent, std::string_view key) {
    // The document itself has the empty path, so a plain key at the top level is written without a
    // leading dot.
    if (!IsPlainKey(key)) return parent + "[" + Quoted(key, kKeyLimit) + "]";
    if (parent.empty()) return std::string(key);
    return parent + "." + std::string(key);
}

// Indexes count from zero; the third element of a top-level array is "[2]".
std::string ElementPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

// Deep documents make long paths; their start and end say where, cut between steps.
std::string ShortPath(std::string path) {
    if (path.size() <= kPathLimit) return path;
    // The head gets about a third of the room, 160 / 3 = 53 characters, and ends before the last
    // separator found there. With a separator at 50, head is 50 and the tail may use 160 - 50 - 3
    // = 107 characters. For a path of 300 the search for its start begins at 193. Moving forward
    // to a separator only shortens the tail, so the result stays within the limit and the two
    // parts cannot overlap.
    std::size_t head = path.find_last_of(".[", kPathLimit / 3);
    if (head == std::string::npos || head == 0) head = kPathLimit / 3;
    std::size_t tail = path.find_first_of(".[", path.size() - (kPathLimit - head - 3));
    if (tail == std::string::npos) tail = path.size() - (kPathLimit - head - 3);
    return path.substr(0, head) + "..." + path.substr(tail);
}

// "1" rather than "1.0", and the shortest text that reads back for the rest.
std::string NumberText(float value) {
    // The bound keeps the cast in range and also excludes infinity, which equals its own floor.
    if (std::floor(value) == value && std::fabs(value) < 1e9f) return std::to_string(static_cast<long long>(value));
    return Json(value).dump();
}

std::string JoinKeys(std::initializer_list<std::string_view> keys) {
    std::string joined;
    for (std::string_view key : keys) {
        if (!joined.empty()) joined += ", ";
        joined += key;
    }
    return joined;
}

// A first pass over the text that finds syntax errors and repeated keys without
// throwing (the browser build runs without exception support).
class SyntaxCheck final : public nlohmann::json_sax<Json> {
public:
    // Keeps only a view, so the text must stay alive as long as the check.
    explicit SyntaxCheck(std::string_view text) : text_(text) {}

    // Set for a repeated key or too deep nesting; a syntax error leaves it empty and puts line and
    // column in the message instead.
    const std::string& Path() const { return path_; }
    const std::string& Message() const { return message_; }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    // Returning false from a handler stops the parse. Repeated keys must be caught here, because
    // the tree keeps one value per key and would no longer show that there were two. The parser
    // reports keys only inside an object, so a frame is present.
    bool key(string_t& key) override {
        Frame& top = frames_.back();
        if (!top.keys.insert(key).second) {
            // In {"a":{"b":1,"b":2}} the path to the inner object is "a", and adding the repeated
            // key gives "a.b".
            path_ = ChildPath(PathToTop(), key);
            message_ = "field given twice";
            return false;
        }
        top.lastKey = key;
        return true;
    }
    bool end_object() override {
        frames_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override {
        frames_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error) override {
        std::string what = PlainMessage(error.what());
        // Some errors, such as a number too large for a double, come without a position, so one is
        // worked out from the byte offset.
        if (what.rfind("parse error at line ", 0) != 0) what = Location(position) + ": " + what;
        message_ = what;
        return false;
    }

private:
    // One open container. Objects use keys and lastKey, arrays use count.
    struct Frame {
        bool object;
        // A set, so an object with very many keys is still checked quickly.
        std::unordered_set<std::string> keys;
        // The key whose value is being read, which is the step from this object to the next frame.
        std::string lastKey;
        // Elements begun so far, the current one included, so the current index is count - 1.
        std::size_t count;
    };

    // Only arrays need counting, as key() has already noted the position in an object. A value at
    // the top level has no frame.
    bool Value() {
        if (!frames_.empty() && !frames_.back().object) ++frames_.back().count;
        return true;
    }

    // The parser keeps its own stack, but whatever walks the tree afterwards may
    // recurse; refusing deep documents here keeps every later step bounded.
    bool Open(bool object) {
        // The new container is itself an element of the one around it and must be counted before
        // its own frame is pushed. In [5,[ the 5 makes the count 1 and the inner array makes it 2,
        // giving the step [1]. Without this, an array whose first element is a container would
        // have count 0 and the index would wrap.
        Value();
        if (frames_.size() >= JsonReader::MaxDepth) {
            // All open frames together lead to the container being refused, so the path names that
            // one and not its parent.
            path_ = PathThrough(frames_.size());
            message_ = "expected arrays and objects nested at most " + std::to_string(JsonReader::MaxDepth) +
                       " levels deep";
            return false;
        }
        frames_.push_back(Frame{object, {}, {}, 0});
        return true;
    }

    // The path of the value the first `depth` containers lead to.
    std::string PathThrough(std::size_t depth) const {
        std::string path;
        for (std::size_t i = 0; i < depth; ++i) {
            const Frame& frame = frames_[i];
            // Each frame adds the step to its child. For {"a":[10,{"b": the frames hold key a,
            // count 2 and key b, so depth 2 gives "a[1]" and depth 3 gives "a[1].b".
            path = frame.object ? ChildPath(path, frame.lastKey) : ElementPath(path, frame.count - 1);
        }
        return path;
    }

    // The path of the container on top of the stack.
    std::string PathToTop() const { return PathThrough(frames_.size() - 1); }

    std::string Location(std::size_t position) const {
        // Clamped so that a position past the end, as when the text breaks off, cannot read
        // outside the view.
        const std::size_t end = std::min(position, text_.size());
        std::size_t line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < end; ++i) {
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        return "parse error at line " + std::to_string(line) + ", column " + std::to_string(end - lineStart);
    }

    std::string_view text_;
    std::vector<Frame> frames_;
    std::string path_;
    std::string message_;
};

}  // namespace

// ---- JsonReader ----

JsonReader::JsonReader(std::string fileName) : file_(std::move(fileName)) {}

// Destroying root_ needs the complete Json type, which is available here.
JsonReader::~JsonReader() = default;

// Parsing again replaces root_, so nodes from an earlier call must not be used afterwards. On
// failure the returned node has no value, and reading from it gives fallbacks.
JsonNode JsonReader::Parse(std::string_view text) {
    SyntaxCheck check(text);
    if (!Json::sax_parse(text.begin(), text.end(), &check)) {
        if (!check.Path().empty()) {
            Fail(check.Path(), check.Message());
        } else if (error_.empty()) {
            // Written directly and not through Fail, which would insert "document" before a
            // message that already has its line and column.
            error_ = file_ + ": " + check.Message();
        }
        return JsonNode(this, nullptr, {});
    }
    // The last argument turns exceptions off: a failure shows as a discarded value, which is
    // tested next.
    root_ = std::make_unique<Json>(Json::parse(text.begin(), text.end(), nullptr, false));
    if (root_->is_discarded()) {
        if (error_.empty()) error_ = file_ + ": not valid JSON";
        return JsonNode(this, nullptr, {});
    }
    return JsonNode(this, root_.get(), {});
}

JsonNode JsonReader::ParseFile(const std::filesystem::path& file) {
    std::error_code ec;
    std::ifstream in;
    // The check keeps directories out, which some platforms let a stream open. The error_code
    // overload reports a missing file as false without throwing. Binary mode leaves the bytes as
    // they are, so positions in messages match the file.
    if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
    if (!in.is_open()) {
        if (error_.empty()) error_ = file_ + ": cannot open";
        return JsonNode(this, nullptr, {});
    }
    std::string text;
    // The last read usually comes up short and fails, yet its bytes count. A file of 5000 bytes
    // gives 4096, then a failed read with 904 that are still appended, then a read with none,
    // which ends the loop.
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) text.append(chunk, static_cast<std::size_t>(in.gcount()));
    // Reaching the end sets only the eof and fail bits; bad means that the read itself went wrong.
    if (in.bad()) {
        if (error_.empty()) error_ = file_ + ": cannot read";
        return JsonNode(this, nullptr, {});
    }
    return Parse(text);
}

void JsonReader::Fail(std::string_view path, std::string_view message) {
    // The first error wins, since later ones are often only its consequences.
    if (!error_.empty()) return;
    error_ = file_ + ": " + (path.empty() ? std::string("document") : ShortPath(std::string(path))) + ": " +
             std::string(message);
}

std::string JsonReader::Describe(const Json& value) {
    ShortText text(kDescribeLimit);
    PutValue(text, value, 0);
    return text.Take();
}

// ---- JsonNode ----

bool JsonNode::Ok() const { return reader_ != nullptr && reader_->Ok(); }

// The gate in front of the value reads: false for an absent value as well as after any error,
// which is what keeps one missing field from causing a chain of reports.
bool JsonNode::Usable() const { return value_ != nullptr && Ok(); }

// These tests look only at the value and not at Ok, so they still answer by type after an error.
// An absent value is none of these types.
bool JsonNode::IsObject() const { return value_ != nullptr && value_->is_object(); }
bool JsonNode::IsArray() const { return value_ != nullptr && value_->is_array(); }
bool JsonNode::IsNumber() const { return value_ != nullptr && value_->is_number(); }
bool JsonNode::IsString() const { return value_ != nullptr && value_->is_string(); }

// The result is false on every path, so a bool check can report and return in one statement. The
// offending value is appended, as in "expected an array, got 5".
bool JsonNode::Fail(std::string_view what) const {
    if (reader_ == nullptr) return false;
    std::string message(what);
    if (value_ != nullptr) message += ", got " + JsonReader::Describe(*value_);
    reader_->Fail(path_, message);
    return false;
}

// Refuses the first key outside the list, so a misspelt optional field is reported and not
// silently ignored. Allowed keys that are absent pass here; Field is what insists on them.
bool JsonNode::ExpectObject(std::initializer_list<std::string_view> allowed) const {
    if (!ExpectMap()) return false;
    for (const auto& item : value_->items()) {
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
            reader_->Fail(ChildPath(path_, item.key()), "unknown field; expected one of " + JoinKeys(allowed));
            return false;
        }
    }
    return true;
}

bool JsonNode::ExpectMap() const {
    if (!Usable()) return false;
    if (!value_->is_object()) return Fail("expected an object");
    return true;
}

// Both bounds are inclusive, and the largest size_t as maxSize means no upper limit.
bool JsonNode::ExpectArray(std::size_t minSize, std::size_t maxSize) const {
    if (!Usable()) return false;
    if (!value_->is_array()) return Fail("expected an array");
    const std::size_t size = value_->size();
    if (size >= minSize && size <= maxSize) return true;
    const auto entries = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " entry" : " entries"); };
    // The wording follows the bounds: 2 and 2 give "exactly 2 entries", 1 without an upper limit
    // gives "at least 1 entry", and 2 and 4 give "2 to 4 entries".
    if (minSize == maxSize) return Fail("expected exactly " + entries(minSize));
    if (maxSize == static_cast<std::size_t>(-1)) return Fail("expected at least " + entries(minSize));
    return Fail("expected " + std::to_string(minSize) + " to " + entries(maxSize));
}

JsonNode JsonNode::Field(std::string_view key) const {
    JsonNode child = OptionalField(key);
    // Reported only while this node is usable, so fields of an absent parent add nothing. If this
    // node is not an object, the field counts as missing too.
    if (!child.Present() && Usable()) reader_->Fail(child.path_, "missing required field");
    return child;
}

JsonNode JsonNode::OptionalField(std::string_view key) const {
    // Built before any check, so that an absent child still knows where it should have been; Field
    // uses that path in its error.
    std::string path = ChildPath(path_, key);
    if (!Usable() || !value_->is_object()) return JsonNode(reader_, nullptr, std::move(path));
    const auto found = value_->find(key);
    if (found == value_->end()) return JsonNode(reader_, nullptr, std::move(path));
    // A key given as null is found and yields a node with a value, unlike a key that is not there.
    return JsonNode(reader_, &*found, std::move(path));
}

std::size_t JsonNode::Size() const {
    // Does not look at Ok: after an error the real count is still returned, while Element then
    // gives nodes without a value.
    if (value_ == nullptr || !(value_->is_array() || value_->is_object())) return 0;
    return value_->size();
}

JsonNode JsonNode::Element(std::size_t index) const {
    std::string path = ElementPath(path_, index);
    if (!Usable() || !value_->is_array() || index >= value_->size()) return JsonNode(reader_, nullptr, std::move(path));
    return JsonNode(reader_, &(*value_)[index], std::move(path));
}

// The keys are copied, but the nodes point into the reader's tree. Json stores its members sorted
// by key, so they come in that order and not in the order of the text.
std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
    std::vector<std::pair<std::string, JsonNode>> members;
    if (!Usable() || !value_->is_object()) return members;
    members.reserve(value_->size());
    for (const auto& item : value_->items()) {
        members.emplace_back(item.key(), JsonNode(reader_, &item.value(), ChildPath(path_, item.key())));
    }
    return members;
}

int JsonNode::ReadInteger(long long min, long long max, std::string_view expected) const {
    // The fallback is the value in range nearest to zero: 0 for Integer, 1 for PositiveInteger, 5
    // for a range of 5 to 9. Bounds must be ordered and fit an int, because the results are cast
    // to one.
    const int fallback = static_cast<int>(std::clamp(0LL, min, max));
    if (!Usable()) return fallback;
    long long n = 0;
    bool whole = false;
    // Must come before the integer test, which is also true for unsigned values; a number above
    // LLONG_MAX would otherwise be converted without notice.
    if (value_->is_number_unsigned()) {
        const auto u = value_->get<std::uint64_t>();
        whole = u <= static_cast<std::uint64_t>(LLONG_MAX);
        n = static_cast<long long>(u);
    } else if (value_->is_number_integer()) {
        n = value_->get<std::int64_t>();
        whole = true;
    } else if (value_->is_number_float()) {
        // 3.0 is an integer to a designer.
        const double d = value_->get<double>();
        // 9.0e18 lies just below the long long limit of about 9.22e18, so the cast is defined. 2.5
        // is not whole and is refused.
        whole = std::floor(d) == d && std::fabs(d) < 9.0e18;
        n = whole ? static_cast<long long>(d) : 0;
    }
    // Strings, booleans, null and containers arrive here with whole still false and get the same
    // message as a number out of range.
    if (!whole || n < min || n > max) {
        Fail(expected);
        return fallback;
    }
    return static_cast<int>(n);
}

int JsonNode::Integer() const { return ReadInteger(INT_MIN, INT_MAX, "expected an integer"); }
int JsonNode::NonNegativeInteger() const { return ReadInteger(0, INT_MAX, "expected a non-negative integer"); }
int JsonNode::PositiveInteger() const { return ReadInteger(1, INT_MAX, "expected a positive integer"); }
int JsonNode::IntegerIn(int min, int max) const {
    return ReadInteger(min, max, "expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
}

// The fallback is 0 even where the range excludes it, as in PositiveNumber, so callers must check
// Ok before relying on the result.
float JsonNode::ReadNumber(double min, double max, bool minExclusive, std::string_view expected) const {
    if (!Usable()) return 0.0f;
    bool fits = false;
    double d = 0.0;
    if (value_->is_number()) {
        d = value_->get<double>();
        // Compared as double before narrowing, so 1e300 is reported and never reaches the cast to
        // float.
        fits = std::isfinite(d) && std::fabs(d) <= FLT_MAX && (minExclusive ? d > min : d >= min) && d <= max;
    }
    if (!fits) {
        Fail(expected);
        return 0.0f;
    }
    return static_cast<float>(d);
}

float JsonNode::Number() const { return ReadNumber(-FLT_MAX, FLT_MAX, false, "expected a number"); }
float JsonNode::NonNegativeNumber() const { return ReadNumber(0.0, FLT_MAX, false, "expected a non-negative number"); }
float JsonNode::PositiveNumber() const { return ReadNumber(0.0, FLT_MAX, true, "expected a positive number"); }

float JsonNode::NumberIn(float min, float max) const {
    const std::string expected = "expected a number from " + NumberText(min) + " to " + NumberText(max);
    return ReadNumber(min, max, false, expected);
}

bool JsonNode::Boolean() const {
    if (!Usable()) return false;
    // No conversion is made: 0, 1 and "true" are errors. False can therefore mean a real false or
    // a failure, which Ok tells apart.
    if (!value_->is_boolean()) return Fail("expected true or false");
    return value_->get<bool>();
}

std::string JsonNode::String() const {
    if (!Usable()) return {};
    if (!value_->is_string()) {
        Fail("expected a string");
        return {};
    }
    return value_->get<std::string>();
}

std::string JsonNode::NonEmptyString() const {
    if (!Usable()) return {};
    // The type is tested first because get_ref needs an actual string. A string of blanks counts
    // as non-empty.
    if (!value_->is_string() || value_->get_ref<const std::string&>().empty()) {
        Fail("expected a non-empty string");
        return {};
    }
    return value_->get<std::string>();
}

namespace {

// Reads `count` numbers of an array into `out`; false when any is not a finite float.
bool ReadComponents(const Json& array, std::size_t count, float* out, float min, float max) {
    // The size must match exactly; extra components are refused and not dropped. On failure `out`
    // may already hold the first few numbers, so callers must discard it.
    if (!array.is_array() || array.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const Json& item = array[i];
        if (!item.is_number()) return false;
        const double d = item.get<double>();
        if (!std::isfinite(d) || d < min || d > max) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

}  // namespace

Color JsonNode::ColorValue() const {
    Color color(1.0f);
    if (!Usable()) return color;
    // With three components the fourth keeps its 1, so [1, 0, 0] gives Color(1, 0, 0, 1).
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Anything but an array counts as 0 components and so fails in the same test as a wrong
    // length.
    const std::size_t count = value_->is_array() ? value_->size() : 0;
    if ((count != 3 && count != 4) || !ReadComponents(*value_, count, c, 0.0f, 1.0f)) {
        Fail("expected a colour [r, g, b] or [r, g, b, a] with components from 0 to 1");
        return color;
    }
    return Color(c[0], c[1], c[2], c[3]);
}

glm::vec2 JsonNode::Vec2() const {
    if (!Usable()) return glm::vec2(0.0f);
    float v[2] = {0.0f, 0.0f};
    // The limits keep each component within float range before it is narrowed.
    if (!ReadComponents(*value_, 2, v, -FLT_MAX, FLT_MAX)) {
        Fail("expected [x, y] with two numbers");
        return glm::vec2(0.0f);
    }
    return glm::vec2(v[0], v[1]);
}

glm::vec3 JsonNode::Vec3() const {
    if (!Usable()) return glm::vec3(0.0f);
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (!ReadComponents(*value_, 3, v, -FLT_MAX, FLT_MAX)) {
        Fail("expected [x, y, z] with three numbers");
        return glm::vec3(0.0f);
    }
    return glm::vec3(v[0], v[1], v[2]);
}

// Both bounds are inclusive and apply to each component separately. One component outside them
// turns the whole result into zeros, even if zero is outside the range.
glm::vec2 JsonNode::Vec2In(float min, float max) const {
    if (!Usable()) return glm::vec2(0.0f);
    float v[2] = {0.0f, 0.0f};
    if (!ReadComponents(*value_, 2, v, min, max)) {
        Fail("expected [x, y] with two numbers from " + NumberText(min) + " to " + NumberText(max));
        return glm::vec2(0.0f);
    }
    return glm::vec2(v[0], v[1]);
}

// Follows the same rules as Vec2In, with exactly three components.
glm::vec3 JsonNode::Vec3In(float min, float max) const {
    if (!Usable()) return glm::vec3(0.0f);
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (!ReadComponents(*value_, 3, v, min, max)) {
        Fail("expected [x, y, z] with three numbers from " + NumberText(min) + " to " + NumberText(max));
        return glm::vec3(0.0f);
    }
    return glm::vec3(v[0], v[1], v[2]);
}

}  // namespace Nuvra::Platform
