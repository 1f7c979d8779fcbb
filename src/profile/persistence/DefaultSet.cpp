/*
 * Keeps a list of default texts, each tied to one persistent by identity, and hands them out
 * either as stored or decoded and completed. The decoded form passes through a new object of the
 * persistent's type, with the item table resolving the references.
 */
#include "profile/persistence/DefaultSet.h"

#include "engine/reflection/Reflect.h"
#include "engine/storage/Json.h"
#include "profile/persistence/PersistentItems.h"

namespace Cassette {

ULVARO_REGISTER(DefaultSet);

void DefaultSet::Default::Describe(Engine::TypeBuilder<Default>& type) {
    type.Field("persistent", &Default::persistent).Field("defaultJson", &Default::defaultJson);
}

void DefaultSet::Describe(Engine::TypeBuilder<DefaultSet>& type) {
    type.Field("persistentItems", &DefaultSet::persistentItems).Field("defaults", &DefaultSet::defaults);
}

std::optional<std::string> DefaultSet::GetDefaultJsonOf(const Engine::Asset& persistent) const {
    for (const Default& entry : defaults) {
        if (entry.persistent == &persistent) {
            return entry.defaultJson;
        }
    }
    return std::nullopt;
}

std::optional<std::string> DefaultSet::GetDecodedDefaultJsonOf(const Engine::Asset& persistent) const {
    const std::optional<std::string> defaultJson = GetDefaultJsonOf(persistent);
    if (!defaultJson) {
        return std::nullopt;
    }
    // The default is laid over a blank object and the whole object is written out, so fields that
    // the default leaves out are still named. The result holds the serializer's own references and
    // must not be decoded again.
    const auto fresh = persistent.GetType().MakeObject();
    persistentItems->Overwrite(*fresh, persistentItems->Decode(*defaultJson));
    return Engine::Json::Write(Engine::Value::Of(*fresh));
}

void DefaultSet::SetDefaultOf(Engine::Asset& persistent, const std::string& defaultJson) {
    // Removing first keeps a single entry; the lookup stops at the first match, so an older one
    // would hide the new one.
    RemoveDefault(persistent);
    defaults.push_back({persistent, defaultJson});
}

void DefaultSet::RemoveDefault(const Engine::Asset& persistent) {
    std::erase_if(defaults, [&](const Default& entry) { return entry.persistent == &persistent; });
}

}  // namespace Cassette
