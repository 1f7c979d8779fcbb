#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

/// A text that is not JSON, or a value of another kind than the reader asked for.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A plain JSON value, for what crosses a socket: null, true or false, a whole number, a fraction, a text, an array, or
/// an object whose members keep their order.
///
/// Whole numbers are kept as 64-bit integers and never pass through a double. An object tells an absent member
/// (`Find` gives null) from one that is empty. Parsing is strict: the text must be UTF-8, an object may not name a
/// member twice, and nesting is bounded, so text from outside cannot exhaust the stack.
class JsonValue {
public:
    enum class Kind { Null, Bool, Int, Double, Text, Array, Object };
    using Items = std::vector<JsonValue>;
    using Members = std::vector<std::pair<std::string, JsonValue>>;

    static constexpr int kMaxDepth = 64;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : data(value) {}
    JsonValue(int value) : data(std::int64_t{value}) {}
    JsonValue(std::int64_t value) : data(value) {}
    JsonValue(double value);
    JsonValue(std::string value) : data(std::move(value)) {}
    JsonValue(std::string_view value) : data(std::string(value)) {}
    JsonValue(const char* value) : data(std::string(value)) {}

    static JsonValue MakeArray(Items items = {});
    static JsonValue MakeObject(Members members = {});

    /// Throws `JsonError` naming the offset of the first fault.
    static JsonValue Parse(std::string_view text);
    /// Compact text; the same value always gives the same text.
    std::string Dump() const;

    Kind GetKind() const { return static_cast<Kind>(data.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsText() const { return GetKind() == Kind::Text; }
    bool IsObject() const { return GetKind() == Kind::Object; }
    bool IsArray() const { return GetKind() == Kind::Array; }

    /// Each throws `JsonError` for a value of another kind.
    bool AsBool() const;
    std::int64_t AsInt() const;
    /// A whole number reads as a fraction too.
    double AsDouble() const;
    const std::string& AsText() const;
    const Items& AsArray() const;
    Items& AsArray();
    const Members& AsObject() const;

    /// The member of an object, or null where it has none or is no object.
    const JsonValue* Find(std::string_view key) const;
    /// Sets a member of an object, keeping its place when it is there already.
    JsonValue& Set(std::string_view key, JsonValue value);
    /// Appends to an array.
    void Push(JsonValue value);

    bool operator==(const JsonValue& other) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Items, Members> data;
};

/// Whether a text is well-formed UTF-8, with no surrogate and no overlong form.
bool IsValidUtf8(std::string_view text);

/// Adds `text` to `out` as a quoted JSON text, escaped as `JsonValue::Dump` writes it: for a reply written as it goes,
/// without a tree of values.
void AppendJsonText(std::string& out, std::string_view text);

/// A kind's name as a reader's message shows it.
std::string_view NameOf(JsonValue::Kind kind);

}  // namespace Engine
