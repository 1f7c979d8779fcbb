/*
 * Converts action envelopes to and from JSON, and keeps the process-wide table that maps a type
 * name to a function making an empty record. Incoming data passes two gates: `Action::Parse`
 * checks the envelope's shape, then `ActionTypes::Create` takes the type name and record, checks
 * both and fills a new record. A type has to be in the table before `Create` or
 * `AssertInDefaultAssembly` meets its name, otherwise both throw.
 */
#include "online/plexo/Action.h"

#include <mutex>
#include <random>
#include <stdexcept>

#include "engine/reflection/Reflect.h"

void ActionInfo::Describe(Engine::TypeBuilder<ActionInfo>& type) {
    type.Base<SelfSerializer>();
}

// Throws `std::logic_error`, not the `std::invalid_argument` of `Create`: a missing registration
// is a mistake in the program, while a bad name in `Create` is bad input.
void ActionInfo::AssertInDefaultAssembly() {
    const std::string type = GetSerializedType();
    if (!ActionTypes::Has(type))
        throw std::logic_error("The record type " + type +
                               " is not registered as an action record; action record types must be registered with "
                               "ActionTypes before they are sent");
}

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::function<std::shared_ptr<ActionInfo>()>, std::less<>> makers;
};

// The static is built on the first call, so a registration that runs during static initialisation
// in another source file still finds a constructed map and mutex.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

/// Only flat values and short lists of them: an action record holds numbers, texts and small lists.
void CheckBounded(const Engine::JsonValue& value, int depth) {
    using Kind = Engine::JsonValue::Kind;
    switch (value.GetKind()) {
        case Kind::Array:
            // `Create` starts at depth 0 with the record itself, so containers may sit at depths
            // 0, 1 and 2. {"a": [[1]]} passes, as its inner list is at depth 2; one more list
            // around the 1 would be at depth 3 and throw. A list of 64 items passes, 65 does not.
            if (depth > 2 || value.AsArray().size() > 64)
                throw std::invalid_argument("An action holds a list too long or too deep");
            for (const auto& item : value.AsArray())
                CheckBounded(item, depth + 1);
            return;
        case Kind::Object:
            if (depth > 2 || value.AsObject().size() > ActionTypes::kMaxKeys)
                throw std::invalid_argument("An action holds a dictionary too large or too deep");
            for (const auto& [key, item] : value.AsObject())
                CheckBounded(item, depth + 1);
            return;
        // Plain values pass at any depth, and a long text is not measured here: only the byte
        // limit in `Create` bounds it.
        default: return;
    }
}

}  // namespace

void ActionTypes::Add(std::string name, std::function<std::shared_ptr<ActionInfo>()> make) {
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    // A second registration under the same name replaces the first maker.
    registry.makers[std::move(name)] = std::move(make);
}

bool ActionTypes::Has(const std::string& typeName) {
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    return registry.makers.contains(typeName);
}

std::shared_ptr<ActionInfo> ActionTypes::Create(const std::string& typeName, const Engine::JsonValue& serialized) {
    std::function<std::shared_ptr<ActionInfo>()> make;
    {
        Registry& registry = TheRegistry();
        const std::scoped_lock lock(registry.mutex);
        const auto found = registry.makers.find(typeName);
        if (found == registry.makers.end())
            throw std::invalid_argument("An action names a type that is no action record");
        // The maker is copied out so that the lock ends with this block. `make` and `Parse` then
        // run unlocked; the mutex is not recursive, so a record that called `Has` while it was
        // held would lock it twice.
        make = found->second;
    }
    if (!serialized.IsObject())
        throw std::invalid_argument("An action's record is no dictionary");
    // Counts the bytes of the value written out again, not of the message it came in: 4096 pass,
    // 4097 do not. All the checks come before `make`, so a refused value never causes a record to
    // be built.
    if (serialized.Dump().size() > kMaxBytes)
        throw std::invalid_argument("An action's record is too large");
    CheckBounded(serialized, 0);
    std::shared_ptr<ActionInfo> record = make();
    record->Parse(serialized);
    return record;
}

// Adds to the receivers already there. A repeated id stays one entry, and an id already marked
// true goes back to false.
void Action::SetReceivers(const std::vector<std::string>& receivers) {
    for (const std::string& id : receivers)
        received[id] = false;
}

Engine::JsonValue Action::Serialize() const {
    Engine::JsonValue receivers = Engine::JsonValue::MakeObject();
    for (const auto& [id, seen] : received)
        receivers.Set(id, seen);
    return Engine::JsonValue::MakeObject(
        {{"aIT", actionInfoType}, {"aI", actionInfo}, {"p", provider}, {"l", lifetime}, {"r", std::move(receivers)}});
}

Action Action::Parse(const Engine::JsonValue& serialized) {
    // Gives a required text or throws; the limit is inclusive and in bytes, not characters. It may
    // only be called after the `IsObject` check below.
    const auto text = [&](std::string_view key, std::size_t max) {
        const Engine::JsonValue* value = serialized.Find(key);
        if (!value || !value->IsText() || value->AsText().size() > max)
            throw std::invalid_argument("An action's " + std::string(key) + " is no text of at most " +
                                        std::to_string(max) + " bytes");
        return value->AsText();
    };
    if (!serialized.IsObject())
        throw std::invalid_argument("An action is no dictionary");
    Action action;
    // Only the length of the name is checked here; whether it is registered is decided in
    // `ActionTypes::Create`, as are the record's size and depth.
    action.actionInfoType = text("aIT", 128);
    action.provider = text("p", 64);
    const Engine::JsonValue* info = serialized.Find("aI");
    if (!info || !info->IsObject())
        throw std::invalid_argument("An action's record is no dictionary");
    action.actionInfo = *info;
    // "l" and "r" may be absent, which leaves a lifetime of 0 and no receivers. If present they
    // must fit: 0 to 64 of integer kind for "l", at most 8 entries for "r".
    if (const Engine::JsonValue* lifetime = serialized.Find("l")) {
        if (lifetime->GetKind() != Engine::JsonValue::Kind::Int || lifetime->AsInt() < 0 || lifetime->AsInt() > 64)
            throw std::invalid_argument("An action's lifetime is out of range");
        action.lifetime = lifetime->AsInt();
    }
    if (const Engine::JsonValue* receivers = serialized.Find("r")) {
        if (!receivers->IsObject() || receivers->AsObject().size() > kMaxReceivers)
            throw std::invalid_argument("An action's receivers are no small dictionary");
        for (const auto& [id, seen] : receivers->AsObject()) {
            if (seen.GetKind() != Engine::JsonValue::Kind::Bool || id.size() > 64)
                throw std::invalid_argument("An action's receivers do not read");
            action.received[id] = seen.AsBool();
        }
    }
    return action;
}

std::string Action::NewId() {
    static constexpr std::string_view kLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // One generator for each thread, seeded on that thread's first call, so no lock is needed.
    thread_local std::mt19937 random{std::random_device{}()};
    // The distribution includes its upper bound, hence the - 1: 62 letters give indices 0 to 61.
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string id = "Action";
    for (int i = 0; i < 10; ++i)
        id += kLetters[pick(random)];
    return id;
}
