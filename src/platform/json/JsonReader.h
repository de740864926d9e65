#pragma once
// Reading designer files with validation. Every read knows the path of the field it
// reads; the first thing found wrong becomes the reader's one error line
// "<file>: <path>: <what is wrong>, got <value>", and later reads return safe defaults,
// so a loader reads straight through and checks Ok() at the end.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/math/Color.h"

namespace Nuvra::Platform {

class JsonReader;

/// A value of the document being read and the path that leads to it.
class JsonNode {
public:
    /// False for an absent optional field and after a failed parse.
    bool Present() const { return value_ != nullptr; }
    /// Like "ambients[2].Duration"; empty for the document itself.
    const std::string& Path() const { return path_; }
    const nlohmann::json* Json() const { return value_; }

    bool IsObject() const;
    bool IsArray() const;
    bool IsNumber() const;
    bool IsString() const;

    /// An object whose keys all appear in `allowed`; an unknown key is an error.
    bool ExpectObject(std::initializer_list<std::string_view> allowed) const;
    /// An object with any keys (a map keyed by name).
    bool ExpectMap() const;
    /// An array with at least `minSize` and at most `maxSize` elements.
    bool ExpectArray(std::size_t minSize = 0, std::size_t maxSize = static_cast<std::size_t>(-1)) const;

    /// A member that must be there.
    JsonNode Field(std::string_view key) const;
    /// A member that may be left out; not Present() then.
    JsonNode OptionalField(std::string_view key) const;
    /// Elements of an array, members of an object, 0 otherwise.
    std::size_t Size() const;
    JsonNode Element(std::size_t index) const;
    /// The members of an object in key order.
    std::vector<std::pair<std::string, JsonNode>> Members() const;

    int Integer() const;
    int NonNegativeInteger() const;
    /// At least 1.
    int PositiveInteger() const;
    int IntegerIn(int min, int max) const;
    float Number() const;
    float NonNegativeNumber() const;
    /// Greater than 0.
    float PositiveNumber() const;
    float NumberIn(float min, float max) const;
    bool Boolean() const;
    std::string String() const;
    std::string NonEmptyString() const;
    /// [r, g, b] or [r, g, b, a] in 0..1; a defaults to 1.
    Color ColorValue() const;
    /// [x, y] numbers.
    glm::vec2 Vec2() const;
    /// [x, y, z] numbers.
    glm::vec3 Vec3() const;
    /// [x, y] with each number from `min` to `max`.
    glm::vec2 Vec2In(float min, float max) const;
    /// [x, y, z] with each number from `min` to `max`.
    glm::vec3 Vec3In(float min, float max) const;

    /// Records "<path>: <what>, got <value>" as the reader's error; always false.
    bool Fail(std::string_view what) const;
    /// Whether the reader is still without error.
    bool Ok() const;

private:
    friend class JsonReader;
    JsonNode(JsonReader* reader, const nlohmann::json* value, std::string path)
        : reader_(reader), value_(value), path_(std::move(path)) {}

    int ReadInteger(long long min, long long max, std::string_view expected) const;
    float ReadNumber(double min, double max, bool minExclusive, std::string_view expected) const;
    bool Usable() const;

    JsonReader* reader_;
    const nlohmann::json* value_;
    std::string path_;
};

class JsonReader {
public:
    /// `fileName` is shown at the start of every error, exactly as given.
    explicit JsonReader(std::string fileName);
    ~JsonReader();
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    /// Arrays and objects nest at most this deep; Parse refuses deeper documents.
    static constexpr std::size_t MaxDepth = 64;

    /// Parses strict JSON (no comments, no repeated keys). On failure records
    /// "<file>: line L, column C: ..." and returns an absent node.
    JsonNode Parse(std::string_view text);
    /// Reads `file` and parses it; records "<file>: cannot open" when it cannot be read.
    JsonNode ParseFile(const std::filesystem::path& file);

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& FileName() const { return file_; }

    /// Records "<file>: <path>: <message>" unless an error is already recorded.
    void Fail(std::string_view path, std::string_view message);

    /// A value written compactly for messages in plain ASCII (strings escaped as in
    /// JSON), shortened when long or deep; never longer than one short line.
    static std::string Describe(const nlohmann::json& value);

private:
    std::string file_;
    std::string error_;
    std::unique_ptr<nlohmann::json> root_;
};

}  // namespace Nuvra::Platform
