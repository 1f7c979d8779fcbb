/*
 * Turns described values into text and text into values, choosing the form by kind. `Parse` ends
 * in the setters of `Value`, which check that a number fits, while `ToText` calls itself for
 * elements and fields. The two are not mirror images: a list can be printed, but it is read only
 * if its type has a `fromText`.
 */
#include <algorithm>
#include <charconv>

#include "engine/base/Format.h"
#include "engine/reflection/Value.h"

namespace Engine {
namespace {

[[noreturn]] void Refuse(std::string_view text, std::string_view expected) {
    throw std::invalid_argument(Format("'{}' is not {}", text, expected));
}

template <class Number>
Number ParseNumber(std::string_view text, std::string_view expected) {
    Number number{};
    const char* const end = text.data() + text.size();
    // The whole text has to be used up. "12px" stops at the "p" and is refused, as are empty text,
    // a leading space and a number out of range.
    if (const auto [stop, error] = std::from_chars(text.data(), end, number); stop != end || error != std::errc()) {
        Refuse(text, expected);
    }
    return number;
}

std::string_view Trimmed(std::string_view text) {
    // For text that is all blanks the search gives `npos`, which `min` cuts down to the size. The
    // next line then adds 1 to `npos`, which wraps to 0 and gives empty text.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::int64_t ParseEnum(const Type& type, std::string_view text) {
    // Splits at the first bar and leaves the rest to the next call. With `A` as 1 and `B` as 4, "A
    // | B" gives 1 | 4 = 5. Blanks are trimmed only around a bar, and an enum that is not flags
    // treats the bar as part of the name.
    if (const std::size_t bar = text.find('|'); type.isFlags && bar != std::string_view::npos) {
        return ParseEnum(type, Trimmed(text.substr(0, bar))) | ParseEnum(type, Trimmed(text.substr(bar + 1)));
    }
    std::string names;
    for (const Type::Enumerator& enumerator : type.enumerators) {
        if (enumerator.name == text) {
            return enumerator.value;
        }
        names += (names.empty() ? "" : ", ") + enumerator.name;
    }
    // Text that names no enumerator may still be a plain number, even one without a name. The
    // collected names serve the error message.
    return ParseNumber<std::int64_t>(text, Format("a {} ({})", type.name, names));
}

std::string EnumText(const Type& type, std::int64_t value) {
    // An exact match comes first, so a named combination or a named zero keeps its own name
    // instead of being split up.
    const auto exact = std::ranges::find(type.enumerators, value, &Type::Enumerator::value);
    if (exact != type.enumerators.end()) {
        return exact->name;
    }
    for (const auto& [name, flag] : type.enumerators) {
        if (type.isFlags && flag != 0 && (value & flag) == flag) {
            // With `A` as 1 and `B` as 4, 5 becomes "A|" and then the text of 4, giving "A|B". A
            // rest without a name is written as a number, so 9 gives "A|8", which `ParseEnum` can
            // read back. Each step clears at least one bit, so the recursion ends.
            return name + "|" + EnumText(type, value & ~flag);
        }
    }
    return std::to_string(value);
}

template <class Item>
std::string Joined(std::size_t count, Item item) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "" : ", ") + item(i);
    }
    return text;
}

}  // namespace

void Value::Parse(std::string_view text) const {
    switch (GetKind()) {
        case Kind::Bool:
            if (text != "true" && text != "false") {
                Refuse(text, "true or false");
            }
            return SetInteger(text == "true" ? 1 : 0);
        // Reads 64 bits first and leaves the range to `SetInteger`, so "300" for an 8-bit type is
        // a valid number that then fails to fit.
        case Kind::Integer: return SetInteger(ParseNumber<std::int64_t>(text, "an integer"));
        case Kind::Real: return SetReal(ParseNumber<double>(text, "a number"));
        case Kind::Enum: return SetInteger(ParseEnum(*type, text));
        case Kind::Text: static_cast<std::string*>(address)->assign(text); return;
        default:
            if (type->operations.fromText == nullptr) {
                Refuse(text, GetKind() == Kind::List ? "a list" : "a " + type->name);
            }
            return type->operations.fromText(*type, address, text);
    }
}

std::string Value::ToText() const {
    switch (GetKind()) {
        case Kind::Bool: return GetInteger() != 0 ? "true" : "false";
        case Kind::Integer: return std::to_string(GetInteger());
        case Kind::Real:
            // A float is narrowed again before it is formatted, since 0.1 held as a float and
            // widened to double is no longer the double nearest to 0.1.
            return *type->id == typeid(float) ? Format("{}", static_cast<float>(GetReal())) : Format("{}", GetReal());
        case Kind::Enum: return EnumText(*type, GetInteger());
        case Kind::Text: return *static_cast<std::string*>(address);
        // Gives just the name and does not go into the object, so objects that refer to each other
        // cause no endless recursion.
        case Kind::Reference: return GetObject() != nullptr ? GetObject()->Name() : "none";
        case Kind::Optional: return Size() != 0 ? At(0).ToText() : "none";
        case Kind::List:
        case Kind::Array: return Format("[{}]", Joined(Size(), [&](std::size_t i) { return At(i).ToText(); }));
        case Kind::Dictionary:
            return Format("{{{}}}",
                          Joined(Size(), [&](std::size_t i) { return KeyAt(i).ToText() + ": " + At(i).ToText(); }));
        case Kind::Record:
            return Format("{{{}}}", Joined(type->fields.size(), [&](std::size_t i) {
                              // Each field gets its own scratch box, as the types differ.
                              // Properties are read through their getters, and nothing is
                              // committed.
                              Box scratch;
                              return type->fields[i]->name + ": " + type->fields[i]->Open(*this, scratch).ToText();
                          }));
        case Kind::Opaque: break;
    }
    return type->fullName;
}

}  // namespace Engine
