/*
 * Turns a record's lists, arrays and dictionaries into JSON text and back, so that each fits a
 * single text value of the user data, and sends such values to the backend. The helper claims only
 * container fields; Write sends all the keys it is given in one request and settles a promise with
 * the answer.
 */
#include "online/backend/BackendPlayer.h"

#include "wire/Backend.h"

namespace {

bool IsContainer(const Engine::Field& field) {
    const Engine::Kind kind = field.type().kind;
    return kind == Engine::Kind::Array || kind == Engine::Kind::List || kind == Engine::Kind::Dictionary;
}

}  // namespace

bool BackendPlayer::BackendSerializationHelper::ShouldHelpSerialize(const Engine::Field& field, Engine::Value) {
    return IsContainer(field);
}

bool BackendPlayer::BackendSerializationHelper::ShouldHelpParse(const Engine::Field& field, const Engine::JsonValue&) {
    return IsContainer(field);
}

Engine::JsonValue BackendPlayer::BackendSerializationHelper::Serialize(const Engine::Field& field,
                                                                       Engine::Value value) {
    (void)field;
    Engine::JsonValue items = Engine::JsonValue::MakeArray();
    if (value.GetKind() == Engine::Kind::Dictionary) {
        // Keys and values are both written as texts, so a dictionary from a to 1 becomes
        // {"a":"1"}.
        Engine::JsonValue members = Engine::JsonValue::MakeObject();
        for (std::size_t i = 0; i < value.Size(); ++i)
            members.Set(value.KeyAt(i).ToText(), value.At(i).ToText());
        return Engine::JsonValue(members.Dump());
    }
    for (std::size_t i = 0; i < value.Size(); ++i) {
        const Engine::Value item = value.At(i);
        // Text items are taken as they are and others through ToText, so a list of 1 and 2 becomes
        // ["1","2"].
        items.Push(item.GetKind() == Engine::Kind::Text ? Engine::JsonValue(item.As<std::string>())
                                                        : Engine::JsonValue(item.ToText()));
    }
    return Engine::JsonValue(items.Dump());
}

void BackendPlayer::BackendSerializationHelper::Parse(const Engine::Field&, const Engine::JsonValue& serialized,
                                                      Engine::Value target) {
    // A value that is not a text leaves the target as it was, while a text that cannot be parsed
    // empties it.
    if (!serialized.IsText())
        return;
    Engine::JsonValue read;
    try {
        read = Engine::JsonValue::Parse(serialized.AsText());
    } catch (const Engine::JsonError&) {
        // A text that is not JSON leaves the field empty.
        target.Reset(0);
        return;
    }
    // Items that are not texts are dumped first, so [1,2] reads the same as ["1","2"].
    const auto text = [](const Engine::JsonValue& value) { return value.IsText() ? value.AsText() : value.Dump(); };
    if (read.IsArray()) {
        target.Reset(read.AsArray().size());
        for (std::size_t i = 0; i < read.AsArray().size() && i < target.Size(); ++i) {
            target.At(i).Parse(text(read.AsArray()[i]));
        }
    } else if (read.IsObject() && target.GetKind() == Engine::Kind::Dictionary) {
        target.Reset(0);
        for (const auto& [key, value] : read.AsObject()) {
            // JSON keys are texts, so each is parsed into a box of the dictionary's own key type
            // before the insertion.
            Engine::Box keyBox(target.GetType().key());
            keyBox.View().Parse(key);
            target.Insert(keyBox.View()).Parse(text(value));
        }
    } else {
        target.Reset(0);
    }
}

std::optional<std::string> BackendPlayer::AsText(const Engine::JsonValue& value) {
    // Null becomes an empty optional, which keeps it apart from an empty text and from the word
    // null.
    if (value.IsNull())
        return std::nullopt;
    if (value.IsText())
        return value.AsText();
    return value.Dump();
}

Core::Net::Promise<> BackendPlayer::Write(const std::map<std::string, std::optional<std::string>>& data) const {
    Core::Net::Promise<> promise;
    Engine::BackendService* backend = Engine::Provided<Engine::BackendService>();
    if (!backend)
        return Core::Net::Handler::InstantException<Core::Net::Promise<>>(Core::Net::kNoConnection);
    // The callback holds its own copy of the promise and nothing of this player, so it does not
    // depend on the player's lifetime.
    backend->UpdateUserData(data, [promise](const Engine::BackendResult<Engine::BackendNothing>& result) {
        if (result.Succeeded()) {
            promise.Call();
        } else if (result.code == Wire::Backend::Code::kServerKeeps) {
            // This code gets a condition of its own with the server's reason as detail; other
            // failures carry the reason as the condition.
            promise.CallException(kServerKeeps, result.failure);
        } else {
            promise.CallException(result.failure);
        }
    });
    return promise;
}
