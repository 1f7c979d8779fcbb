/*
 * Reads JSON text into JsonValue trees, writes them back as compact text, and checks typed access
 * to them. Parse runs a Parser over the text: Value looks at one character and calls the method
 * for that kind, which calls Value again for nested values, all moving one shared cursor. Dump
 * walks the tree the other way through Write and WriteText. SequenceAt holds the UTF-8 rule for
 * both the parser and IsValidUtf8. Parse errors and As calls on the wrong kind throw JsonError,
 * while Find answers null.
 */
#include "engine/storage/JsonValue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <unordered_set>

namespace Engine {

namespace {

/// The length of the UTF-8 sequence at the start of `text`, or 0 where it is not one.
std::size_t SequenceAt(std::string_view text) {
    // The text must hold at least one byte, since the lead byte is read without a check.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t point = 0;
    // The lead byte's top bits tell the length, and its low bits begin the code point. E2 82 AC
    // starts with 2, and two rounds of six bits in the loop below make it 0x20AC.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length: the smallest point that needs so many bytes. C0 80 decodes to 0, below
    // 0x80, so this overlong form is refused.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    return point < kLeast[length] || point > 0x10FFFF || surrogate ? 0 : length;
}

// Expects a point from Escaped: no surrogate, at most 0x10FFFF. For 0xE9 the second branch gives
// 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// Serves for one text. Each method that reads a value leaves the cursor just past it, and a
// failure leaves by exception through all levels, so no half-read value gets out.
class Parser {
public:
    explicit Parser(std::string_view text) : text(text) {}

    JsonValue Document() {
        JsonValue value = Value(0);
        SkipSpace();
        if (at != text.size())
            Fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(std::string_view what) const {
        throw JsonError("Not JSON at offset " + std::to_string(at) + ": " + std::string(what));
    }

    void SkipSpace() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }

    bool Take(char expected) {
        SkipSpace();
        if (at < text.size() && text[at] == expected) {
            ++at;
            return true;
        }
        return false;
    }

    void Expect(char expected) {
        if (!Take(expected))
            Fail(std::string("expected '") + expected + "'");
    }

    void Word(std::string_view word) {
        // Near the end substr gives a shorter piece, which does not match. Letters after the word
        // are left to the caller: truex fails in Document as text after the value.
        if (text.substr(at, word.size()) != word)
            Fail("unknown word");
        at += word.size();
    }

    JsonValue Value(int depth) {
        // Depth counts the arrays and objects around a value, so the 1 in [[1]] has depth 2. The
        // limit bounds the recursion, and with it the stack that a long run of '[' can take.
        if (depth >= JsonValue::kMaxDepth)
            Fail("nested too deeply");
        SkipSpace();
        if (at >= text.size())
            Fail("the text ends early");
        switch (text[at]) {
            case '{': return Object(depth);
            case '[': return Array(depth);
            case '"': return JsonValue(Text());
            case 't': Word("true"); return JsonValue(true);
            case 'f': Word("false"); return JsonValue(false);
            case 'n': Word("null"); return JsonValue();
            default: return Number();
        }
    }

    JsonValue Object(int depth) {
        ++at;
        JsonValue::Members members;
        // An empty object is settled here, since the loop demands a name each time round. For the
        // same reason a comma right before the closing brace fails.
        if (Take('}'))
            return JsonValue::MakeObject();
        // A set of the names, so that an object of many members costs no square of their count.
        std::unordered_set<std::string> names;
        do {
            SkipSpace();
            if (at >= text.size() || text[at] != '"')
                Fail("expected a member's name");
            std::string key = Text();
            // The set gets a copy, because the key itself is moved into the members below.
            if (!names.insert(key).second)
                Fail("a member named twice");
            Expect(':');
            members.emplace_back(std::move(key), Value(depth + 1));
        } while (Take(','));
        Expect('}');
        return JsonValue::MakeObject(std::move(members));
    }

    JsonValue Array(int depth) {
        ++at;
        JsonValue array = JsonValue::MakeArray();
        if (Take(']'))
            return array;
        do {
            array.Push(Value(depth + 1));
        } while (Take(','));
        Expect(']');
        return array;
    }

    char32_t Hex4() {
        if (text.size() - at < 4)
            Fail("a short escape");
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 4, value, 16);
        // from_chars stops at the first character that is no hex digit: 12G4 gives 0x12 with the
        // end after two characters, which the second test refuses.
        if (error != std::errc() || end != text.data() + at + 4)
            Fail("a bad escape");
        at += 4;
        return value;
    }

    std::string Text() {
        ++at;
        std::string out;
        while (true) {
            if (at >= text.size())
                Fail("an unended text");
            const char c = text[at];
            if (c == '"') {
                ++at;
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                Fail("a control character in a text");
            if (c != '\\') {
                // Copies one whole UTF-8 character at a time, so broken bytes fail the parse
                // instead of entering the value.
                const std::size_t length = SequenceAt(text.substr(at));
                if (length == 0)
                    Fail("a text that is not UTF-8");
                out.append(text.substr(at, length));
                at += length;
                continue;
            }
            if (++at >= text.size())
                Fail("an unended escape");
            // The increment puts the cursor past the escape letter, where Hex4 expects the digits.
            switch (text[at++]) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': AppendUtf8(out, Escaped()); break;
                default: Fail("a bad escape");
            }
        }
    }

    // A point past 0xFFFF is escaped as a high and a low surrogate. Either without the other is
    // refused, as UTF-8 has no form for it.
    char32_t Escaped() {
        const char32_t first = Hex4();
        if (first >= 0xDC00 && first <= 0xDFFF)
            Fail("a lone surrogate");
        if (first < 0xD800 || first > 0xDBFF)
            return first;
        if (text.substr(at, 2) != "\\u")
            Fail("a lone surrogate");
        at += 2;
        const char32_t second = Hex4();
        if (second < 0xDC00 || second > 0xDFFF)
            Fail("a lone surrogate");
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }

    // The form is checked by hand before from_chars converts it, because from_chars also takes
    // forms that JSON forbids, such as 01 and 1. with no digit after the point.
    JsonValue Number() {
        const std::size_t start = at;
        const auto digits = [&] {
            const std::size_t from = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9')
                ++at;
            return at - from;
        };
        if (at < text.size() && text[at] == '-')
            ++at;
        const std::size_t whole = at;
        if (digits() == 0)
            Fail("unknown word");
        // Only the digits before the point are counted here, so 0 and 0.5 pass and 01 does not.
        if (text[whole] == '0' && at - whole > 1)
            Fail("a number with a leading zero");
        // A point or an exponent makes the value a Double even where it is whole: 1e3 reads as
        // Double, 1000 as Int.
        bool fraction = false;
        if (at < text.size() && text[at] == '.') {
            ++at;
            if (digits() == 0)
                Fail("a bad number");
            fraction = true;
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-'))
                ++at;
            if (digits() == 0)
                Fail("a bad number");
            fraction = true;
        }
        const char* first = text.data() + start;
        const char* last = text.data() + at;
        if (!fraction) {
            std::int64_t value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            if (error == std::errc() && end == last)
                return JsonValue(value);
            // A whole number past 64 bits reads as a fraction, as other readers take it.
        }
        double value = 0;
        // 9223372036854775808, one past the largest int64, is converted here, while 1e400 fits no
        // double and fails.
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last || !std::isfinite(value))
            Fail("a number out of range");
        return JsonValue(value);
    }

    // A view, so the caller's text must outlive the parser.
    std::string_view text;
    // Stays at or below the text's size, which keeps substr from throwing and the subtraction in
    // Hex4 from wrapping.
    std::size_t at = 0;
};

void WriteText(std::string& out, std::string_view text) {
    out += '"';
    // Runs of plain characters go in whole; only the ones that need an escape are looked at one by one.
    std::size_t plain = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // The cast keeps the bytes of multi-byte characters, negative where char is signed, from
        // being taken for control characters.
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20)
            continue;
        // Everything from plain up to here goes out before the escape, and plain then moves past
        // the escaped byte. In a"b the a is copied here and the b after the loop.
        out.append(text, plain, at - plain);
        plain = at + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            }
        }
    }
    out.append(text, plain, text.size() - plain);
    out += '"';
}

void Write(std::string& out, const JsonValue& value) {
    switch (value.GetKind()) {
        case JsonValue::Kind::Null: out += "null"; break;
        case JsonValue::Kind::Bool: out += value.AsBool() ? "true" : "false"; break;
        case JsonValue::Kind::Int: out += std::to_string(value.AsInt()); break;
        case JsonValue::Kind::Double: {
            // to_chars gives the shortest text that reads back as the same double, at most 24
            // characters. It writes 2.0 as 2, which the parser would take for an Int without the
            // added .0.
            char buffer[32];
            const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value.AsDouble());
            std::string number(buffer, error == std::errc() ? end : buffer);
            // Keeps a fraction a fraction when it is read again.
            if (number.find_first_of(".eE") == std::string::npos)
                number += ".0";
            out += number;
            break;
        }
        case JsonValue::Kind::Text: WriteText(out, value.AsText()); break;
        case JsonValue::Kind::Array: {
            out += '[';
            for (bool first = true; const JsonValue& item : value.AsArray()) {
                if (!std::exchange(first, false))
                    out += ',';
                Write(out, item);
            }
            out += ']';
            break;
        }
        case JsonValue::Kind::Object: {
            out += '{';
            // Members go out in their stored order, not sorted.
            for (bool first = true; const auto& [key, member] : value.AsObject()) {
                if (!std::exchange(first, false))
                    out += ',';
                WriteText(out, key);
                out += ':';
                Write(out, member);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace

JsonValue::JsonValue(double value) : data(value) {
    // Refused on the way in, since to_chars would write inf or nan, which is not JSON.
    if (!std::isfinite(value))
        throw JsonError("JSON has no infinite or undefined number");
}

JsonValue JsonValue::MakeArray(Items items) {
    JsonValue value;
    value.data = std::move(items);
    return value;
}

JsonValue JsonValue::MakeObject(Members members) {
    JsonValue value;
    value.data = std::move(members);
    return value;
}

JsonValue JsonValue::Parse(std::string_view text) {
    return Parser(text).Document();
}

void AppendJsonText(std::string& out, std::string_view text) {
    WriteText(out, text);
}

std::string JsonValue::Dump() const {
    std::string out;
    Write(out, *this);
    return out;
}

namespace {
template <class T>
const T& Get(const auto& data, JsonValue::Kind wanted, JsonValue::Kind actual) {
    // The reference points into the value's own data, so it must not outlive that value.
    if (const T* value = std::get_if<T>(&data))
        return *value;
    throw JsonError("Expected " + std::string(NameOf(wanted)) + ", found " + std::string(NameOf(actual)));
}
}  // namespace

bool JsonValue::AsBool() const {
    return Get<bool>(data, Kind::Bool, GetKind());
}
std::int64_t JsonValue::AsInt() const {
    return Get<std::int64_t>(data, Kind::Int, GetKind());
}
double JsonValue::AsDouble() const {
    // A whole number passes as a double, but AsInt refuses a Double, even 2.0. Past 2^53 the
    // conversion rounds: 9007199254740993 becomes 9007199254740992.
    if (GetKind() == Kind::Int)
        return static_cast<double>(AsInt());
    return Get<double>(data, Kind::Double, GetKind());
}
const std::string& JsonValue::AsText() const {
    return Get<std::string>(data, Kind::Text, GetKind());
}
const JsonValue::Items& JsonValue::AsArray() const {
    return Get<Items>(data, Kind::Array, GetKind());
}
JsonValue::Items& JsonValue::AsArray() {
    return const_cast<Items&>(std::as_const(*this).AsArray());  // NOLINT(cppcoreguidelines-pro-type-const-cast)
}
const JsonValue::Members& JsonValue::AsObject() const {
    return Get<Members>(data, Kind::Object, GetKind());
}

// A missing key and a value that is no object both give null, so the caller needs no check of the
// kind first. The pointer goes into this value's own members.
const JsonValue* JsonValue::Find(std::string_view key) const {
    const Members* members = std::get_if<Members>(&data);
    if (!members)
        return nullptr;
    const auto found = std::ranges::find(*members, key, &Members::value_type::first);
    return found == members->end() ? nullptr : &found->second;
}

// Needs an object: std::get throws bad_variant_access on other kinds, null included. A name
// already there keeps its place and gets the new value; a new one goes last.
JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
    Members& members = std::get<Members>(data);
    const auto found = std::ranges::find(members, key, &Members::value_type::first);
    if (found != members.end())
        return found->second = std::move(value);
    return members.emplace_back(std::string(key), std::move(value)).second;
}

// Needs an array; a null value does not turn into one, and std::get throws instead.
void JsonValue::Push(JsonValue value) {
    std::get<Items>(data).push_back(std::move(value));
}

// An empty text is valid. SequenceAt gives at least 1 for a good start, so each round shortens the
// text and the loop ends.
bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = SequenceAt(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

// The enumerator's number indexes the names, so their order must follow the declaration of Kind,
// and a new kind needs its name at the same place.
std::string_view NameOf(JsonValue::Kind kind) {
    static constexpr std::string_view kNames[] = {"null",   "true or false", "a whole number", "a number",
                                                  "a text", "an array",      "an object"};
    return kNames[static_cast<int>(kind)];
}

}  // namespace Engine
