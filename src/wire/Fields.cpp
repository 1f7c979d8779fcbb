/*
 * Turns parsed JSON into checked C++ values and reports what does not fit as `Invalid`, with the
 * dotted path of the field. Raw text passes through ParseMessage, a Fields is laid over the
 * resulting value, and its typed readers find a member, test its kind and then its bounds before
 * they return it. A Fields keeps only a reference to the value, so the value must outlive both the
 * Fields and the references that Any and Object return.
 */
#include "wire/Fields.h"

#include <algorithm>

namespace Wire {

Invalid::Invalid(std::string_view field, std::string_view reason)
    : std::runtime_error(std::string(field) + ": " + std::string(reason)), field(field) {}

namespace {

bool IsAllowed(char c, TextRule::Letters letters) {
    const bool digit = c >= '0' && c <= '9';
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    switch (letters) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative there, fall
        // below 0x20 and get every non-ASCII text refused.
        case TextRule::Letters::Printable: return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
        case TextRule::Letters::Key: return digit || upper || lower || c == '_';
        case TextRule::Letters::LowerKey: return digit || lower || c == '_';
        case TextRule::Letters::Token: return digit || upper || lower || c == '_' || c == '-';
        case TextRule::Letters::UpperHex: return digit || (c >= 'A' && c <= 'F');
    }
    return false;
}

}  // namespace

// Both bounds are inclusive and count bytes, so a two-byte letter uses two of maxLength, and a
// rule of 43 to 43 takes exactly 43 bytes.
void Check(std::string_view field, std::string_view text, const TextRule& rule) {
    if (text.size() < rule.minLength)
        throw Invalid(field, "too short");
    if (text.size() > rule.maxLength)
        throw Invalid(field, "too long");
    // IsAllowed sees single bytes and passes those from 0x80 up under Printable, so only this test
    // refuses broken multi-byte sequences.
    if (!Engine::IsValidUtf8(text))
        throw Invalid(field, "not UTF-8");
    if (!std::ranges::all_of(text, [&](char c) { return IsAllowed(c, rule.letters); })) {
        throw Invalid(field, "holds a character it may not");
    }
}

Fields::Fields(const Engine::JsonValue& message, std::string_view where) : message(message), where(where) {
    if (!message.IsObject())
        throw Invalid(where, "not an object");
}

// Builds the path for errors: "code" read from the default `where` becomes "message.code".
std::string Fields::Name(std::string_view name) const {
    return where + "." + std::string(name);
}

bool Fields::Has(std::string_view name) const {
    return message.Find(name) != nullptr;
}

const Engine::JsonValue& Fields::Member(std::string_view name) const {
    const Engine::JsonValue* member = message.Find(name);
    if (!member)
        throw Invalid(Name(name), "missing");
    return *member;
}

const Engine::JsonValue& Fields::Any(std::string_view name) const {
    return Member(name);
}

std::string Fields::Text(std::string_view name, const TextRule& rule) const {
    const Engine::JsonValue& member = Member(name);
    if (!member.IsText())
        throw Invalid(Name(name), "not a text");
    Check(Name(name), member.AsText(), rule);
    return member.AsText();
}

// A null member counts as absent here, unlike in Flag, Whole or Text, which refuse it.
std::optional<std::string> Fields::OptionalText(std::string_view name, const TextRule& rule) const {
    const Engine::JsonValue* member = message.Find(name);
    if (!member || member->IsNull())
        return std::nullopt;
    return Text(name, rule);
}

// `absent` is the result for a missing member only; a null or a number throws.
bool Fields::Flag(std::string_view name, bool absent) const {
    const Engine::JsonValue* member = message.Find(name);
    if (!member)
        return absent;
    if (member->GetKind() != Engine::JsonValue::Kind::Bool)
        throw Invalid(Name(name), "not true or false");
    return member->AsBool();
}

std::int64_t Fields::Whole(std::string_view name, std::int64_t min, std::int64_t max) const {
    const Engine::JsonValue& member = Member(name);
    if (member.GetKind() != Engine::JsonValue::Kind::Int)
        throw Invalid(Name(name), "not a whole number");
    if (member.AsInt() < min || member.AsInt() > max)
        throw Invalid(Name(name), "out of range");
    return member.AsInt();
}

// Only a missing id gives nullopt. An id that is null, negative or above kMaxRequestId throws.
std::optional<std::int64_t> Fields::RequestId() const {
    if (!Has("id"))
        return std::nullopt;
    return Whole("id", 0, kMaxRequestId);
}

int Fields::Code() const {
    // The upper bound of INT32_MAX keeps the cast to int from losing anything.
    return static_cast<int>(Whole("code", 0, INT32_MAX));
}

std::vector<std::string> Fields::Texts(std::string_view name, std::size_t maxCount, const TextRule& rule) const {
    const Engine::JsonValue& member = Member(name);
    if (!member.IsArray())
        throw Invalid(Name(name), "not an array");
    // The count is tested before the reserve, so maxCount also bounds the memory set aside here.
    if (member.AsArray().size() > maxCount)
        throw Invalid(Name(name), "too many entries");
    std::vector<std::string> texts;
    texts.reserve(member.AsArray().size());
    for (const Engine::JsonValue& item : member.AsArray()) {
        if (!item.IsText())
            throw Invalid(Name(name), "holds an entry that is not a text");
        // One bad entry refuses the whole array, and the error names the array rather than the
        // entry's index.
        Check(Name(name), item.AsText(), rule);
        texts.push_back(item.AsText());
    }
    return texts;
}

const Engine::JsonValue& Fields::Object(std::string_view name) const {
    const Engine::JsonValue& member = Member(name);
    if (!member.IsObject())
        throw Invalid(Name(name), "not an object");
    return member;
}

Engine::JsonValue ToJson(const std::map<std::string, std::string>& texts) {
    Engine::JsonValue::Members members;
    members.reserve(texts.size());
    for (const auto& [key, value] : texts)
        members.emplace_back(key, value);
    return Engine::JsonValue::MakeObject(std::move(members));
}

// Translating the parser's exception lets a caller catch `Invalid` alone for both bad JSON and bad
// fields. Any kind of JSON value passes here; it is the Fields constructor that insists on an
// object.
Engine::JsonValue ParseMessage(std::string_view text) {
    try {
        return Engine::JsonValue::Parse(text);
    } catch (const Engine::JsonError&) {
        throw Invalid("message", "not JSON");
    }
}

}  // namespace Wire
