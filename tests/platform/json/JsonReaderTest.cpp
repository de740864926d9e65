/*
 * Feeds JSON texts to JsonReader and compares the single error string it keeps. Failed reads
 * through JsonNode do not stop the caller; they record a message in the reader, which ErrorOf
 * returns after parsing and running a reading callback. Messages begin with the name given to the
 * reader, then carry a text position for syntax errors or the path of the offending node for the
 * rest. Later tests push depth, length and odd bytes to show that a message stays one short
 * printable line.
 */
#include "platform/json/JsonReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Nuvra::Platform {
namespace {

// Parses `text` and runs `read` on its root; returns the reader's error ("" when none).
template <typename Read>
std::string ErrorOf(const std::string& text, Read read) {
    // The name serves as a label in messages; Parse works on the text in memory and no such file
    // is needed.
    JsonReader reader("data/x.json");
    const JsonNode root = reader.Parse(text);
    // After a failed parse the callback is skipped, so the error returned is the parser's own.
    if (reader.Ok()) read(root);
    return reader.Error();
}

TEST(JsonReader, ParseErrorsNameFileLineAndColumn) {
    // Columns count from 1. In the first case the second line is two spaces, "a" in columns 3 to
    // 5, a colon, a space, then the stray comma in column 8. The overflow is reported at the last
    // character of 1e999, column 11. A repeated key is well-formed syntax, so it is reported by
    // path instead of position.
    const struct {
        const char* text;
        const char* expectedStart;
    } cases[] = {
        {"{\n  \"a\": ,\n}", "data/x.json: parse error at line 2, column 8: syntax error"},
        {"", "data/x.json: parse error at line 1, column 1: syntax error"},
        {"{} []", "data/x.json: parse error at line 1, column 4: syntax error"},
        {"{\"a\": 1e999}", "data/x.json: parse error at line 1, column 11: number overflow"},
        {"{\"a\": [1, {\"b\": 1, \"b\": 2}]}", "data/x.json: a[1].b: field given twice"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.text, [](const JsonNode&) {});
        // rfind with position 0 is a prefix test, which leaves the rest of the parser's wording
        // free.
        EXPECT_EQ(error.rfind(c.expectedStart, 0), 0u) << "got: " << error;
    }
}

TEST(JsonReader, FirstErrorWinsAndNamesThePath) {
    // The loop goes on after element 1 fails on "two", and element 2 would fail on -3 as well.
    // Seeing list[1].n at the end proves that a later failure does not overwrite the first.
    const std::string error = ErrorOf(R"({"list": [{"n": 1}, {"n": "two"}, {"n": -3}]})", [](const JsonNode& root) {
        const JsonNode list = root.Field("list");
        for (std::size_t i = 0; i < list.Size(); ++i) list.Element(i).Field("n").PositiveInteger();
    });
    EXPECT_EQ(error, R"(data/x.json: list[1].n: expected a positive integer, got "two")");
}

TEST(JsonReader, ValueRules) {
    using Check = void (*)(const JsonNode&);
    // The lambdas capture nothing, so they convert to the plain function pointer in the table. An
    // empty expected text means the read must succeed. The value beyond int is 2 to the power 32,
    // which a plain narrowing to 32 bits would turn into 0 instead of an error.
    const struct {
        const char* name;
        const char* text;
        Check check;
        const char* expected;
    } cases[] = {
        {"integral float is an integer", R"({"v": 3.0})", [](const JsonNode& r) { EXPECT_EQ(r.Field("v").Integer(), 3); },
         ""},
        {"fraction is not an integer", R"({"v": 2.5})", [](const JsonNode& r) { r.Field("v").Integer(); },
         "data/x.json: v: expected an integer, got 2.5"},
        {"integer beyond int", R"({"v": 4294967296})", [](const JsonNode& r) { r.Field("v").Integer(); },
         "data/x.json: v: expected an integer, got 4294967296"},
        {"range", R"({"v": 4})", [](const JsonNode& r) { r.Field("v").IntegerIn(0, 3); },
         "data/x.json: v: expected an integer from 0 to 3, got 4"},
        {"positive excludes zero", R"({"v": 0})", [](const JsonNode& r) { r.Field("v").PositiveNumber(); },
         "data/x.json: v: expected a positive number, got 0"},
        {"colour without alpha", R"({"v": [0.5, 0, 1]})",
         [](const JsonNode& r) { EXPECT_EQ(r.Field("v").ColorValue(), Color(0.5f, 0, 1, 1)); }, ""},
        {"colour with a string", R"({"v": [0.5, "0", 1]})", [](const JsonNode& r) { r.Field("v").ColorValue(); },
         R"(data/x.json: v: expected a colour [r, g, b] or [r, g, b, a] with components from 0 to 1, got [0.5,"0",1])"},
        {"odd keys are quoted", R"({"a b": {"c": true}})",
         [](const JsonNode& r) { r.Field("a b").ExpectObject({"d"}); },
         R"(data/x.json: ["a b"].c: unknown field; expected one of d)"},
        {"missing field", R"({"a": {}})", [](const JsonNode& r) { r.Field("a").Field("b").String(); },
         "data/x.json: a.b: missing required field"},
        {"absent optional field reads nothing", R"({})",
         [](const JsonNode& r) { EXPECT_FALSE(r.OptionalField("b").Present()); EXPECT_EQ(r.OptionalField("b").Integer(), 0); },
         ""},
        {"root type", R"([1])", [](const JsonNode& r) { r.ExpectObject({}); },
         "data/x.json: document: expected an object, got [1]"},
        {"long values are shortened",
         R"({"v": "0123456789012345678901234567890123456789012345678901234567890123456789"})",
         [](const JsonNode& r) { r.Field("v").Integer(); },
         R"(data/x.json: v: expected an integer, got "01234567890123456789012345678901234567890123456789012345...)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorOf(c.text, c.check), c.expected) << c.name;
    }
}

// One line of printable ASCII, short enough to read at a glance.
::testing::AssertionResult IsPlainShortLine(const std::string& text) {
    // Empty text fails too, so this check also proves that an error was reported at all.
    if (text.empty() || text.size() > 300) return ::testing::AssertionFailure() << text.size() << " characters";
    for (const char c : text) {
        // Plain char may be signed; going through unsigned char makes bytes from 0x80 up compare
        // and print as 128 to 255 rather than as negative numbers.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E) return ::testing::AssertionFailure() << "byte " << int(u) << " in: " << text;
    }
    // This is how nlohmann exception texts begin, so finding it means a raw library message leaked
    // into the error.
    if (text.find("[json.exception") != std::string::npos) return ::testing::AssertionFailure() << text;
    return ::testing::AssertionSuccess();
}

TEST(JsonReader, DeepDocumentsAreRefusedAtParse) {
    // Each array is element 0 of the one around it, so the path is a long run of [0]. The refusal
    // has to come from the parse itself, before the callback could see a root.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string error = ErrorOf(deep, [](const JsonNode& root) { root.ExpectObject({}); });
    EXPECT_EQ(error.rfind("data/x.json: [0][0][0]", 0), 0u) << error;
    EXPECT_NE(error.find("[0]...[0]"), std::string::npos) << "the long path loses its middle: " << error;
    const std::string tail = "[0][0]: expected arrays and objects nested at most 64 levels deep";
    EXPECT_EQ(error.compare(error.size() - tail.size(), tail.size(), tail), 0) << error;
    EXPECT_TRUE(IsPlainShortLine(error));

    std::string objects;
    // One level past the limit, here with objects; the arrays below sit exactly on it, so together
    // they pin both sides of the boundary. The expected texts spell out 64 and must change along
    // with MaxDepth.
    for (std::size_t i = 0; i < JsonReader::MaxDepth + 1; ++i) objects += "{\"a\":";
    objects += "1" + std::string(JsonReader::MaxDepth + 1, '}');
    EXPECT_NE(ErrorOf(objects, [](const JsonNode&) {}).find(".a.a: expected arrays and objects nested at most 64"),
              std::string::npos);

    const std::string deepest = std::string(JsonReader::MaxDepth, '[') + std::string(JsonReader::MaxDepth, ']');
    EXPECT_EQ(ErrorOf(deepest, [](const JsonNode&) {}), "") << "the limit itself is allowed";
}

TEST(JsonReader, DescribeStaysShortForDeepAndHugeValues) {
    nlohmann::json deep = nlohmann::json::array();
    nlohmann::json* inner = &deep;
    // Steps into each new array through the reference emplace_back returns, so building needs no
    // recursion. The pointer stays valid because no array receives a second element that could
    // move the first.
    for (int i = 0; i < 100000; ++i) inner = &inner->emplace_back(nlohmann::json::array());
    // This value never went through Parse, so the parser's depth limit does not apply and Describe
    // has to cut the nesting itself.
    EXPECT_EQ(JsonReader::Describe(deep), "[[[[[[[[[...]]]]]]]]]");

    // Parentheses matter here: braces could be taken as an initializer list and wrap the numbers
    // in one more array.
    const nlohmann::json wide(std::vector<int>(100000, 7));
    EXPECT_EQ(JsonReader::Describe(wide), "[7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,7,...");
}

TEST(JsonReader, OddNamesAndBytesComeOutEscapedOnOneLine) {
    const auto unknownKey = [](const JsonNode& r) { r.ExpectObject({"x"}); };
    const auto integer = [](const JsonNode& r) { r.Field("v").Integer(); };
    // Built by appending: GCC 12 warns falsely on some literal + string sums.
    std::string longKeyText = "{\"";
    longKeyText.append(5000, 'k').append("\": 1}");
    std::string longKeyError = "data/x.json: [\"";
    // A key in a path is cut to 40 characters: the opening quote, 36 letters and three dots.
    longKeyError.append(36, 'k').append("...]: unknown field; expected one of x");
    std::string newlinesText = "{\"v\": \"";
    for (int i = 0; i < 100; ++i) newlinesText.append("\\n");
    newlinesText.append("\"}");
    std::string newlinesError = "data/x.json: v: expected an integer, got \"";
    // The length is counted after escaping and no escape is split: one quote, 28 two-character
    // escapes and three dots make 60 characters.
    for (int i = 0; i < 28; ++i) newlinesError.append("\\n");
    newlinesError.append("...");
    std::string unterminated = "{\"v\": \"";
    unterminated.append(100000, 'a');
    // Non-ASCII text is written as UTF-16 escapes. The four bytes f0 9f 8e b2 encode U+1F3B2,
    // which lies above U+FFFF and so comes out as the surrogate pair d83c, dfb2.
    const struct {
        const char* name;
        std::string text;
        void (*check)(const JsonNode&);
        std::string expected;  // empty: only the line rules apply
    } cases[] = {
        {"newline in a key", "{\"a\\nb\": 1}", unknownKey, R"(data/x.json: ["a\nb"]: unknown field; expected one of x)"},
        {"escapes in a key", R"({"q\"\\\u0007": 1})", unknownKey,
         R"(data/x.json: ["q\"\\\u0007"]: unknown field; expected one of x)"},
        {"long plain key", longKeyText, unknownKey, longKeyError},
        {"non-ASCII value", "{\"v\": \"\xc3\xa9\\u0001\xe2\x80\xa8\xf0\x9f\x8e\xb2\"}", integer,
         R"(data/x.json: v: expected an integer, got "\u00e9\u0001\u2028\ud83c\udfb2")"},
        {"long escaped value", newlinesText, integer, newlinesError},
        {"broken UTF-8 echoed by the parser", "{\"v\": \"\xff\xfe\"}", integer, ""},
        {"control byte echoed by the parser", "{\"v\": \"a\x01\"}", integer, ""},
        {"unterminated long string", unterminated, integer, ""},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.text, c.check);
        EXPECT_TRUE(IsPlainShortLine(error)) << c.name;
        if (!c.expected.empty()) {
            EXPECT_EQ(error, c.expected) << c.name;
        }
    }
}

TEST(JsonReader, MissingFileCannotOpen) {
    JsonReader reader("nowhere/x.json");
    // The argument is the path to open, while the message uses the name from the constructor.
    EXPECT_FALSE(reader.ParseFile("/nonexistent/nowhere/x.json").Present());
    EXPECT_EQ(reader.Error(), "nowhere/x.json: cannot open");

    JsonReader folder("a folder");
    // On some systems a directory opens like a file and fails only when read, yet it must be
    // reported the same way. The macro has to be a string literal, as it is joined to the suffix
    // by adjacency.
    folder.ParseFile(ROLVEX_TEST_DATA "/..");
    EXPECT_EQ(folder.Error(), "a folder: cannot open");
}

}  // namespace
}  // namespace Nuvra::Platform
