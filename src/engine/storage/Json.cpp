/*
 * Turns reflected values into compact JSON and lays JSON back over them. Writing is one recursion:
 * Append picks by kind, and records and containers call it again for what they hold, all adding to
 * one string. Reading parses the text with nlohmann first, then Reader walks the parsed tree and
 * the target's type together and throws at the first thing that does not fit. Read lets that throw
 * out, while ReadEach catches it field by field and, for broken text, falls back on SplitMembers
 * to keep what it can. IsWritten decides for both directions which fields count.
 */
#include "engine/storage/Json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/Format.h"
#include "engine/scene/Node.h"

namespace Engine::Json {
namespace {

using Parsed = nlohmann::json;

/// Only a record that holds its own kind can nest so far, and then only in a text that was made to do harm.
constexpr int kDeepest = 100;

// Reading asks this too, so a field that is not saved keeps its value even when the text has a
// member of its name.
bool IsWritten(const Field& field) {
    return field.IsSaved() && field.type().kind != Kind::Opaque;
}

/// Whether the text leaves out the fields that follow the clock.
enum class Form { Whole, Settled };

void Append(std::string& text, Value value, Form form);

// JSON has no number for infinity or NaN, so those go out as quoted words, which ReadReal takes
// back. A float is formatted as a float, since 0.1f widened to a double is 0.10000000149011612 and
// would carry that tail into the text.
void AppendReal(std::string& text, Value value) {
    const double number = value.GetReal();
    if (!std::isfinite(number)) {
        text += Format("\"{}\"", number);
    } else if (*value.GetType().id == typeid(float)) {
        text += Format("{}", static_cast<float>(number));
    } else {
        text += Format("{}", number);
    }
}

// The form goes down with every nested value, so a settled text leaves out Ticking fields at every
// depth.
void AppendRecord(std::string& text, Value record, Form form) {
    text += '{';
    for (const Field* field : record.GetType().fields) {
        if (IsWritten(*field) && (form == Form::Whole || field->Attribute<Ticking>() == nullptr)) {
            // No value's text ends in an opening brace, so a '{' at the end means that no field
            // was written yet and no comma is due. The loop's position could not tell this, since
            // fields may be skipped.
            text.append(text.back() == '{' ? "\"" : ",\"").append(field->name).append("\":");
            Box scratch;
            Append(text, field->Open(record, scratch), form);
        }
    }
    text += '}';
}

// Names in a JSON object must be texts; pairs let a dictionary have keys of another kind.
void AppendElements(std::string& text, Value container, Form form) {
    const bool hasKeys = container.GetKind() == Kind::Dictionary;
    text += '[';
    for (std::size_t i = 0; i < container.Size(); ++i) {
        text += i > 0 ? "," : "";
        if (hasKeys) {
            text += '[';
            Append(text, container.KeyAt(i), form);
            text += ',';
        }
        Append(text, container.At(i), form);
        text += hasKeys ? "]" : "";
    }
    text += ']';
}

void Append(std::string& text, Value value, Form form) {
    switch (value.GetKind()) {
        case Kind::Bool: text += value.GetInteger() != 0 ? "true" : "false"; break;
        case Kind::Integer:
        case Kind::Enum: text += std::to_string(value.GetInteger()); break;
        case Kind::Real: AppendReal(text, value); break;
        case Kind::Text:
            // Bytes that are not UTF-8 become the replacement character; with dump's default
            // handler they would throw and lose the whole text.
            text += Parsed(value.As<std::string>()).dump(-1, ' ', false, Parsed::error_handler_t::replace);
            break;
        case Kind::Reference:
            // The doubled brace in the format stands for one, so id 7 gives {"$ref":7}.
            text += Format("{}{}}}", kReferenceOpening, value.GetObject() ? value.GetObject()->InstanceId() : 0);
            break;
        case Kind::Record: AppendRecord(text, value, form); break;
        case Kind::List:
        case Kind::Array:
        case Kind::Dictionary: AppendElements(text, value, form); break;
        case Kind::Optional: value.Size() > 0 ? Append(text, value.At(0), form) : void(text += "null"); break;
        case Kind::Opaque: text += "null"; break;
    }
}

void Require(bool fits, const Parsed& source, Value target) {
    if (!fits) {
        throw std::invalid_argument(Format("This {} does not fit a {}", source.type_name(), target.GetType().name));
    }
}

std::int64_t IntegerOf(const Parsed& source, Value target) {
    // A number past the signed range is held as unsigned and turns negative when taken as int64,
    // as 9223372036854775808 does. A negative number in the text is held as signed, so it passes.
    const bool isTooLarge = source.is_number_unsigned() && source.get<std::int64_t>() < 0;
    Require(source.is_number_integer() && !isTooLarge, source, target);
    return source.get<std::int64_t>();
}

/// An enum holds one of its values, or for flags any mix of them; nothing is its default, so it reads too.
std::int64_t EnumeratorOf(const Parsed& source, Value target) {
    const std::int64_t number = IntegerOf(source, target);
    const Type& type = target.GetType();
    // Gathers the bits of all enumerators. With flags 1, 2 and 4 it becomes 7: a 5 passes, having
    // no bit outside it, while 8 is refused. Without flags only 0 or an exact match passes.
    std::int64_t known = 0;
    bool named = number == 0;
    for (const Type::Enumerator& enumerator : type.enumerators) {
        named = named || enumerator.value == number;
        known |= enumerator.value;
    }
    Require(named || (type.isFlags && (number & ~known) == 0), source, target);
    return number;
}

void ReadReal(const Parsed& source, Value target) {
    if (source == "nan" || source == "-nan" || source == "inf" || source == "-inf") {
        target.SetReal(std::stod(source.get<std::string>()));
        return;
    }
    Require(source.is_number(), source, target);
    const auto number = source.get<double>();
    // 1e39 is finite as a double but infinite as a float, so a float target refuses it instead of
    // silently becoming infinite.
    Require(*target.GetType().id != typeid(float) || std::isfinite(static_cast<float>(number)), source, target);
    target.SetReal(number);
}

// An id of 0 or less, one too big for an int, or an empty resolver gives null and no failure. A
// member without a whole number under "$ref" throws.
void ReadReference(const Parsed& source, Value target, const Resolver& resolver) {
    const std::int64_t id = IntegerOf(source.at("$ref"), target);
    Object* object = resolver && id > 0 && std::in_range<int>(id) ? resolver(static_cast<int>(id)) : nullptr;
    const Type& wanted = target.GetType().element();
    // Where the id names a node but the field wants a component, the node's first matching
    // component is taken.
    if (auto* node = dynamic_cast<Node*>(object); node != nullptr && !wanted.Matches(*node)) {
        for (const auto& component : node->Components()) {
            if (wanted.Matches(*component)) {
                object = component.get();
                break;
            }
        }
    }
    target.SetObject(object);
}

/// The members of an object's text, each a text of its own, told apart without parsing: a text that was cut short, or
/// that has a bad byte in one member, may still give the others. Empty for a text that is no object.
std::vector<std::string_view> SplitMembers(std::string_view text) {
    std::vector<std::string_view> members;
    if (text.empty() || text.front() != '{') {
        return members;
    }
    std::size_t start = 1;
    // Braces and brackets share one counter, and only a comma or closing brace at depth 0 ends a
    // member. The text {"a":1,"b":[2 gives "a":1 and "b":[2, the second being whatever is left at
    // the end.
    int depth = 0;
    bool isInString = false;
    for (std::size_t at = 1; at < text.size(); ++at) {
        const char letter = text[at];
        if (isInString) {
            // Steps over the character after a backslash, so that an escaped quote does not end
            // the string.
            at += letter == '\\' ? 1 : 0;
            isInString = letter != '"';
        } else if (letter == '"') {
            isInString = true;
        } else if (letter == '{' || letter == '[') {
            ++depth;
        } else if ((letter == '}' || letter == ']') && depth > 0) {
            --depth;
        } else if (depth == 0 && (letter == ',' || letter == '}')) {
            members.push_back(text.substr(start, at - start));
            if (letter == '}') {
                return members;
            }
            start = at + 1;
        }
    }
    members.push_back(text.substr(std::min(start, text.size())));
    return members;
}

/// The members of a text that does not parse whole, each read alone. Those that cannot be are named in `unfit`.
Parsed ParseEachMember(std::string_view text, std::vector<std::string>& unfit) {
    const std::vector<std::string_view> members = SplitMembers(text);
    if (members.empty()) {
        // ReadEach comes here only after the whole text failed to parse, so this parse throws and
        // its error reaches the caller.
        return Parsed::parse(text);
    }
    Parsed record = Parsed::object();
    for (const std::string_view member : members) {
        // Braces make the member an object of its own. An empty piece, as after a trailing comma,
        // becomes {} and adds nothing; a piece that does not parse comes back discarded instead of
        // throwing.
        Parsed one = Parsed::parse(Format("{{{}}}", member), nullptr, false);
        if (one.is_object()) {
            record.update(one);
        } else {
            constexpr std::size_t kShown = 40;
            unfit.push_back(Format("{} (not JSON)", member.substr(0, kShown)));
        }
    }
    return record;
}

/// Lays parsed JSON over a value.
class Reader {
public:
    explicit Reader(const Resolver& resolver) : resolver(resolver) {}

    void Read(const Parsed& source, Value target) {
        // The outermost value counts as 1, so level 101 is refused. A throw skips the decrement
        // below, so a Reader that threw must not be used again; Read and ReadEach make a new one
        // for every value.
        Require(++depth <= kDeepest, source, target);
        switch (target.GetKind()) {
            case Kind::Bool: target.SetInteger(source.get<bool>() ? 1 : 0); break;
            case Kind::Integer: target.SetInteger(IntegerOf(source, target)); break;
            case Kind::Enum: target.SetInteger(EnumeratorOf(source, target)); break;
            case Kind::Real: ReadReal(source, target); break;
            case Kind::Text: target.As<std::string>() = source.get<std::string>(); break;
            case Kind::Reference: ReadReference(source, target, resolver); break;
            case Kind::Record: ReadRecord(source, target); break;
            case Kind::List:
            case Kind::Array:
            case Kind::Dictionary: ReadElements(source, target); break;
            case Kind::Optional: ReadOptional(source, target); break;
            case Kind::Opaque: break;
        }
        --depth;
    }

private:
    void ReadRecord(const Parsed& source, Value record) {
        Require(source.is_object(), source, record);
        for (const Field* field : record.GetType().fields) {
            if (const auto member = source.find(field->name); member != source.end() && IsWritten(*field)) {
                Box scratch;
                const Value opened = field->Open(record, scratch);
                Read(*member, opened);
                // Reached only once the whole member was read. A throw skips it for this field,
                // while earlier fields keep what they were given.
                field->Commit(record, opened);
            }
        }
    }

    void ReadElements(const Parsed& source, Value container) {
        Require(source.is_array(), source, container);
        if (container.GetKind() == Kind::Dictionary) {
            // Emptied first, so that entries which the text lacks do not stay. Each key is read
            // whole into its own box before Insert uses it to find the value's place.
            container.Reset(0);
            for (const Parsed& pair : source) {
                const Box key(container.GetType().key());
                Read(pair.at(0), key.View());
                Read(pair.at(1), container.Insert(key.View()));
            }
            return;
        }
        if (container.GetKind() == Kind::List) {
            container.Reset(source.size());
        }
        // A fixed array is not reset, so the shorter length rules: three numbers for an array of
        // two lose the third, and one number leaves the second element as it was.
        for (std::size_t i = 0; i < std::min(source.size(), container.Size()); ++i) {
            Read(source[i], container.At(i));
        }
    }

    void ReadOptional(const Parsed& source, Value optional) {
        if (source.is_null()) {
            optional.Reset(0);
            return;
        }
        // A value already there is read over, not replaced, so a record inside keeps the fields
        // that the text leaves out.
        if (optional.Size() == 0) {
            optional.Reset(1);
        }
        Read(source, optional.At(0));
    }

    const Resolver& resolver;
    int depth = 0;
};

}  // namespace

std::string Write(Value value) {
    std::string text;
    Append(text, value, Form::Whole);
    return text;
}

std::string WriteSettled(Value value) {
    std::string text;
    Append(text, value, Form::Settled);
    return text;
}

void Read(std::string_view text, Value target, const Resolver& resolver) {
    // The text is parsed in full before the target is touched, so a syntax error changes nothing.
    Reader(resolver).Read(Parsed::parse(text), target);
}

std::vector<std::string> ReadEach(std::string_view text, Value target, const Resolver& resolver) {
    std::vector<std::string> unfit;
    Parsed source = Parsed::parse(text, nullptr, false);
    if (source.is_discarded()) {
        source = ParseEachMember(text, unfit);
    }
    Require(source.is_object() && target.GetKind() == Kind::Record, source, target);
    // Walks the type's fields, not the text's members, so a member that no field is named after is
    // passed over without an entry in the result.
    for (const Field* field : target.GetType().fields) {
        const auto member = source.find(field->name);
        if (member == source.end() || !IsWritten(*field)) {
            continue;
        }
        try {
            // Tried on a value of its own first, so that a member that fails halfway changes nothing.
            const Box trial(field->type());
            // A new Reader for each pass starts its depth at zero, whatever failed before. The
            // resolver is asked in both passes.
            Reader(resolver).Read(*member, trial.View());
            Box scratch;
            const Value opened = field->Open(target, scratch);
            // Goes over the field's present value, not the trial's, so nested fields that the text
            // lacks are kept.
            Reader(resolver).Read(*member, opened);
            field->Commit(target, opened);
        } catch (const std::exception& failure) {
            unfit.push_back(Format("{} ({})", field->name, failure.what()));
        }
    }
    return unfit;
}

}  // namespace Engine::Json
