#include "platform/json/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra::Platform {
namespace {

// Parses `text` and runs `read` on its root; returns the reader's error ("" when none).
template <typename Read>
std::string ErrorOf(const std::string& text, Read read) {
    JsonReader reader("data/x.json");
    const JsonNode root = reader.Parse(text);
    if (reader.Ok()) read(root);
    return reader.Error();
}

TEST(JsonReader, ParseErrorsNameFileLineAndColumn) {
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
        EXPECT_EQ(error.rfind(c.expectedStart, 0), 0u) << "got: " << error;
    }
}

TEST(JsonReader, FirstErrorWinsAndNamesThePath) {
    const std::string error = ErrorOf(R"({"list": [{"n": 1}, {"n": "two"}, {"n": -3}]})", [](const JsonNode& root) {
        const JsonNode list = root.Field("list");
        for (std::size_t i = 0; i < list.Size(); ++i) list.Element(i).Field("n").PositiveInteger();
    });
    EXPECT_EQ(error, R"(data/x.json: list[1].n: expected a positive integer, got "two")");
}

TEST(JsonReader, ValueRules) {
    using Check = void (*)(const JsonNode&);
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

TEST(JsonReader, MissingFileCannotOpen) {
    JsonReader reader("nowhere/x.json");
    EXPECT_FALSE(reader.ParseFile("/nonexistent/nowhere/x.json").Present());
    EXPECT_EQ(reader.Error(), "nowhere/x.json: cannot open");

    JsonReader folder("a folder");
    folder.ParseFile(ROLVEX_TEST_DATA "/..");
    EXPECT_EQ(folder.Error(), "a folder: cannot open");
}

}  // namespace
}  // namespace Nuvra::Platform
