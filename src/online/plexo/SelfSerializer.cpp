/*
 * Turns records into JSON objects under short keys and back, driven by their reflected fields.
 * `Serialize` and `Parse` walk the same list from `GetFieldInfos`, pass over what `Travels`
 * refuses, and let the caller's helpers handle a field before the default conversion by `ToJson`
 * or `FromJson`. Those two recurse through lists, arrays and dictionaries and throw
 * `std::invalid_argument` on a value they cannot convert. The field lists are built once per type
 * and shared by all threads behind a mutex.
 */
#include "online/plexo/SelfSerializer.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "online/plexo/Expirable.h"

namespace {

using Engine::JsonValue;
using Engine::Kind;

constexpr std::string_view kTimeCreated = "timeCreated";

/// What a nested record's address is, as the record base, where its type is one.
SelfSerializer* AsRecord(Engine::Value value) {
    if (value.GetKind() != Kind::Record || !value.GetType().IsA(Engine::TypeOf<SelfSerializer>()))
        return nullptr;
    return &value.As<SelfSerializer>();
}

/// A value of any kind, kept as it was read, as in a dictionary of a room's waiting players or of players' infos.
bool IsAnyValue(const Engine::Type& type) {
    // A type is identified by the address of its description, the same identity that keys the
    // cache in `GetFieldInfos`.
    return &type == &Engine::TypeOf<JsonValue>();
}

bool IsScalar(Kind kind) {
    return kind == Kind::Bool || kind == Kind::Integer || kind == Kind::Real || kind == Kind::Text;
}

JsonValue ToJson(Engine::Value value) {
    // Tested before the switch because such a value goes out as it stands, whatever kind its type
    // reports.
    if (IsAnyValue(value.GetType()))
        return value.As<JsonValue>();
    switch (value.GetKind()) {
        case Kind::Bool: return JsonValue(value.GetInteger() != 0);
        case Kind::Integer: return JsonValue(value.GetInteger());
        case Kind::Real: return JsonValue(value.GetReal());
        case Kind::Text: return JsonValue(value.As<std::string>());
        // The name is stored and not the number, so renaming an enumerator breaks reading of
        // stored records, while renumbering does not.
        case Kind::Enum: return JsonValue(value.ToText());
        case Kind::List:
        case Kind::Array: {
            JsonValue items = JsonValue::MakeArray();
            for (std::size_t i = 0; i < value.Size(); ++i)
                items.Push(ToJson(value.At(i)));
            return items;
        }
        case Kind::Dictionary: {
            JsonValue members = JsonValue::MakeObject();
            // JSON object keys are text, so a key of another type goes out in its text form: an
            // integer key 7 becomes "7", which `FromJson` parses back by the dictionary's key
            // type.
            for (std::size_t i = 0; i < value.Size(); ++i)
                members.Set(value.KeyAt(i).ToText(), ToJson(value.At(i)));
            return members;
        }
        case Kind::Record:
            if (SelfSerializer* record = AsRecord(value))
                return record->Serialize();
            // A record that does not derive from `SelfSerializer` has no keys to travel under and
            // is refused like an unsupported kind.
            [[fallthrough]];
        default: throw std::invalid_argument("A value of " + value.GetType().name + " does not travel");
    }
}

[[noreturn]] void DoesNotFit(Engine::Value target) {
    throw std::invalid_argument("A value does not fit a field of " + target.GetType().name);
}

void FromJson(const JsonValue& json, Engine::Value target) {
    if (IsAnyValue(target.GetType())) {
        target.As<JsonValue>() = json;
        return;
    }
    // A stored text reads into a bool or a number as its own text form would.
    if (json.IsText() &&
        (target.GetKind() == Kind::Bool || target.GetKind() == Kind::Integer || target.GetKind() == Kind::Real)) {
        // This has to come before the switch, whose cases for these three kinds turn a text away.
        // A stored "12" thus still fills an integer field.
        target.Parse(json.AsText());
        return;
    }
    switch (target.GetKind()) {
        case Kind::Bool:
            if (json.GetKind() != JsonValue::Kind::Bool)
                DoesNotFit(target);
            target.SetInteger(json.AsBool() ? 1 : 0);
            return;
        case Kind::Integer:
            // Numbers convert between widths, and a fraction to a whole number.
            if (json.GetKind() == JsonValue::Kind::Int) {
                target.SetInteger(json.AsInt());
            } else if (json.GetKind() == JsonValue::Kind::Double) {
                // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2.
                target.SetInteger(static_cast<std::int64_t>(json.AsDouble()));
            } else {
                DoesNotFit(target);
            }
            return;
        case Kind::Real:
            if (json.GetKind() != JsonValue::Kind::Int && json.GetKind() != JsonValue::Kind::Double)
                DoesNotFit(target);
            target.SetReal(json.AsDouble());
            return;
        case Kind::Text:
            // Null stands for an empty text here; every other case of this switch refuses null
            // with an exception.
            if (json.IsNull()) {
                target.As<std::string>().clear();
            } else if (json.IsText()) {
                target.As<std::string>() = json.AsText();
            } else {
                DoesNotFit(target);
            }
            return;
        case Kind::Enum:
            if (!json.IsText())
                DoesNotFit(target);
            target.Parse(json.AsText());
            return;
        case Kind::List:
        case Kind::Array:
            if (!json.IsArray())
                DoesNotFit(target);
            target.Reset(json.AsArray().size());
            // Both sizes bound the loop, so surplus input is dropped when the target does not grow
            // to fit it: five stored values against a target that holds three fill those three.
            for (std::size_t i = 0; i < json.AsArray().size() && i < target.Size(); ++i) {
                FromJson(json.AsArray()[i], target.At(i));
            }
            return;
        case Kind::Dictionary: {
            if (!json.IsObject())
                DoesNotFit(target);
            // Starts from no entries, so the result mirrors the stored object and is not a merge
            // with what the field held before.
            target.Reset(0);
            const Engine::Type& keyType = target.GetType().key();
            for (const auto& [key, member] : json.AsObject()) {
                // The box has the dictionary's own key type, so that `Parse` can turn the text key
                // back into it. `Insert` then yields the slot that the recursive call fills.
                Engine::Box keyBox(keyType);
                keyBox.View().Parse(key);
                FromJson(member, target.Insert(keyBox.View()));
            }
            return;
        }
        default: DoesNotFit(target);
    }
}

// The cache and the lock that guards it, kept together so that `GetFieldInfos` can hold both in
// one static.
struct FieldTables {
    std::mutex mutex;
    std::unordered_map<const Engine::Type*, std::vector<const Engine::Field*>> byType;
};

}  // namespace

// The base describes no fields, so it adds no keys to the records derived from it.
void SelfSerializer::Describe(Engine::TypeBuilder<SelfSerializer>&) {}

const std::vector<const Engine::Field*>& SelfSerializer::GetFieldInfos(const Engine::Type& type) {
    static FieldTables tables;
    // Held for the whole lookup and build, so two threads cannot build one type's list at once.
    // The returned reference outlives the lock: `std::unordered_map` does not move its elements
    // when it rehashes, and no entry is erased or changed once added.
    const std::scoped_lock lock(tables.mutex);
    auto found = tables.byType.find(&type);
    if (found != tables.byType.end())
        return found->second;
    // The type's own fields first, then each base's, nearest first; a described type lists inherited ones first.
    std::vector<const Engine::Field*> fields;
    // Follows the first base at each step. For C deriving from B deriving from A the chain is C,
    // B, A, and the fields come out in that order.
    std::vector<const Engine::Type*> chain{&type};
    while (!chain.back()->bases.empty())
        chain.push_back(chain.back()->bases.front().type);
    for (const Engine::Type* owner : chain) {
        for (const Engine::Field* field : type.fields) {
            // `type.fields` holds inherited fields as well, so each pass picks those that its
            // owner declares. A field that cannot be written is left out of both directions.
            if (field->declaringType == owner && field->IsWritable())
                fields.push_back(field);
        }
    }
    return tables.byType.emplace(&type, std::move(fields)).first->second;
}

bool SelfSerializer::Travels(const Engine::Field& field) {
    if (field.name.find('_') != std::string::npos)
        return false;
    const Engine::Type& type = field.type();
    if (IsAnyValue(type))
        return true;
    switch (type.kind) {
        case Kind::Bool:
        case Kind::Integer:
        case Kind::Real:
        case Kind::Enum:
        case Kind::Text:
        case Kind::List:
        case Kind::Dictionary: return true;
        // Array elements must be scalars. Elements of lists and dictionaries are not looked at
        // here; one that cannot be converted throws later, in `ToJson` or `FromJson`.
        case Kind::Array: return IsScalar(type.element().kind);
        case Kind::Record: return type.IsA(Engine::TypeOf<SelfSerializer>());
        default: return false;
    }
}

JsonValue SelfSerializer::Serialize(Helpers helpers) {
    const Engine::Value self = View();
    JsonValue serialized = JsonValue::MakeObject();
    for (const Engine::Field* field : GetFieldInfos(self.GetType())) {
        if (!Travels(*field))
            continue;
        // Declared ahead of the value because `Open` may place the value in it, so it has to live
        // as long as the value is used.
        Engine::Box scratch;
        const Engine::Value value = field->Open(self, scratch);
        const std::string key = OptimizerBase::Lookup(self.GetType(), field->name);
        // The first helper in the caller's order that accepts the field wins. It is asked before
        // the "timeCreated" rule, so a helper can also replace that placeholder.
        const auto helper = std::ranges::find_if(
            helpers, [&](SerializationHelper* each) { return each->ShouldHelpSerialize(*field, value); });
        if (helper != helpers.end()) {
            serialized.Set(key, (*helper)->Serialize(*field, value));
        } else if (field->name == kTimeCreated && !AsRecord(value)) {
            // The database stamps a record with its own clock when it stores it, whatever the record holds.
            serialized.Set(key, Expirable::ServerTimestamp());
        } else {
            serialized.Set(key, ToJson(value));
        }
    }
    return serialized;
}

void SelfSerializer::Parse(const JsonValue& serialized, Helpers helpers) {
    const Engine::Value self = View();
    for (const Engine::Field* field : GetFieldInfos(self.GetType())) {
        if (!Travels(*field))
            continue;
        const JsonValue* stored = serialized.Find(OptimizerBase::Lookup(self.GetType(), field->name));
        if (!stored)
            continue;
        Engine::Box scratch;
        const Engine::Value target = field->Open(self, scratch);
        // Helpers are asked only about keys that the object has, so they cannot supply a default
        // for an absent field. The test sees the stored JSON, not the field's current value.
        const auto helper = std::ranges::find_if(
            helpers, [&](SerializationHelper* each) { return each->ShouldHelpParse(*field, *stored); });
        if (helper != helpers.end()) {
            (*helper)->Parse(*field, *stored, target);
        } else {
            FromJson(*stored, target);
        }
        // Must follow the fill: the target may lie in `scratch` and not in the record, and its new
        // value would then be lost with the box.
        field->Commit(self, target);
    }
}
