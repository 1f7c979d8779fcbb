/*
 * Keeps each persistent as encoded JSON text in the preference store, under its id written as a
 * decimal number. Recording turns the persistent into text and compares that with the cached text,
 * so an unchanged one costs no write; loading lays the defaults, then the decoded entry, and fills
 * the caches that the next record compares against. Both the item table and the defaults are
 * reached through persistenceManager, so Initialize has to come before any record or load.
 */
#include "profile/persistence/Saver.h"

#include <algorithm>

#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"
#include "foundation/core/Collections.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/persistence/PersistentItems.h"

namespace Cassette {
namespace {

Engine::Preferences& Store() {
    return Engine::Shared<Engine::Preferences>();
}

void ListKey(const std::string& key) {
    SerializedSaver::KeySet set;
    // With no list stored yet, "{}" stands in and the set starts out empty.
    Engine::Guarded(
        [&] { Engine::Json::Read(Store().Get(Saver::kPlayerPrefKeySetKey).value_or("{}"), Engine::Value::Of(set)); });
    // Each changed record of a persistent comes here with the same key, so a plain append would
    // fill the list with repeats.
    Core::AddUnique(set.keys, key);
    Store().Set(Saver::kPlayerPrefKeySetKey, Engine::Json::Write(Engine::Value::Of(set)));
}

/// Gives the key under which the entry now lies.
std::string SetAside(const std::string& key, const std::string& entry) {
    std::string aside = key + ".unreadable";
    // Stops at the first key that is free or already holds this very text, so loading the same
    // broken entry again makes no further copy. If "12.unreadable" holds another text, the entry
    // goes to "12.unreadable2", then "12.unreadable3".
    for (int number = 2; Store().Get(aside).value_or(entry) != entry; ++number) {
        aside = Engine::Format("{}.unreadable{}", key, number);
    }
    Store().Set(aside, entry);
    return aside;
}

}  // namespace

const PersistentItems& Saver::Items() const {
    return *persistenceManager->persistentItems;
}

void SerializedSaver::KeySet::Describe(Engine::TypeBuilder<KeySet>& type) {
    type.Field("keys", &KeySet::keys);
}

void SerializedSaver::RecordPersistent(Engine::Asset& persistent) {
    std::string json = Engine::Json::Write(Engine::Value::Of(persistent));
    // For a persistent not seen yet this makes an empty string, which no JSON text equals, so its
    // first record goes through.
    std::string& cached = jsonCache[persistent.InstanceId()];
    if (json == cached) {
        return;
    }
    cached = std::move(json);
    settledCache[persistent.InstanceId()] = Engine::Json::WriteSettled(Engine::Value::Of(persistent));
    // The caches are filled even where there is no id; only the write is skipped.
    if (const auto key = KeyOf(persistent)) {
        Store().Set(*key, Items().Encode(cached));
        if (const auto& device = Engine::Shared<Engine::Device>(); device.isDevelopmentRun || device.listsSavedKeys) {
            ListKey(*key);
        }
    }
}

void SerializedSaver::RecordLastingChange(Engine::Asset& persistent) {
    std::string settled = Engine::Json::WriteSettled(Engine::Value::Of(persistent));
    // No settled text counts as a change, so the first call after a load that found no entry does
    // record.
    if (const auto cached = settledCache.find(persistent.InstanceId());
        cached == settledCache.end() || cached->second != settled) {
        RecordPersistent(persistent);
        // RecordPersistent returns early when the full text is unchanged, without touching this
        // cache, so it is set here as well.
        settledCache[persistent.InstanceId()] = std::move(settled);
    }
}

void SerializedSaver::LoadPersistent(Engine::Asset& persistent) {
    Engine::Guarded([&] { persistenceManager->LoadPersistentDefault(persistent); });
    // Dropped before the entry is looked up: a persistent left at its defaults then has nothing
    // cached, and the next record writes it.
    jsonCache.erase(persistent.InstanceId());
    settledCache.erase(persistent.InstanceId());
    const auto key = KeyOf(persistent);
    const auto entry = key ? Store().Get(*key) : std::nullopt;
    if (!entry) {
        return;
    }
    const std::string json = Items().Decode(*entry);
    try {
        Items().Overwrite(persistent, json);
        // The stored text is cached, not the text the persistent would now give. Where the two
        // differ, the next RecordPersistent writes the present form.
        jsonCache[persistent.InstanceId()] = json;
        settledCache[persistent.InstanceId()] = Engine::Json::WriteSettled(Engine::Value::Of(persistent));
        return;
    } catch (const std::exception& /*failure*/) {
        // Each member that reads well is kept, and the rest keep their defaults. Nothing is cached, so the first
        // save check writes the mended record; the text as it was stays aside for a later look.
    }
    // The second try goes member by member. SetAside runs in both outcomes, before the next record
    // can replace the entry under its own key.
    try {
        std::string unfit;
        for (const std::string& member : Items().OverwriteEach(persistent, json)) {
            unfit += (unfit.empty() ? "" : ", ") + member;
        }
        Engine::Log::Error(
            Engine::Format("Some of the save of '{}' cannot be read and takes its defaults, and the "
                           "whole is kept as {}: {}",
                           persistent.Name(), SetAside(*key, *entry), unfit));
    } catch (const std::exception& failure) {
        Engine::Log::Error(Engine::Format("The save of '{}' cannot be read, and is kept as {}: {}", persistent.Name(),
                                          SetAside(*key, *entry), failure.what()));
    }
}

SavedItem SerializedSaver::GetSavedItem(const Engine::Asset& persistent) const {
    const std::int64_t id = Items().GetCPIId(persistent);
    return {.id = id, .data = Store().Get(std::to_string(id)).value_or("")};
}

void SerializedSaver::LoadPersistentFromSavedItems(Engine::Asset& persistent,
                                                   const std::vector<SavedItem>& savedItems) const {
    const std::int64_t id = Items().GetCPIId(persistent);
    const auto item = std::ranges::find(savedItems, id, &SavedItem::id);
    // GetSavedItem passes kNotFound on as an id, so a list may hold such an item; without the
    // first test, an unlisted persistent would take it as its own.
    if (id == PersistentItems::kNotFound || item == savedItems.end() || item->data.empty()) {
        return;
    }
    Items().Overwrite(persistent, Items().Decode(item->data));
}

std::optional<std::string> SerializedSaver::KeyOf(const Engine::Asset& persistent) const {
    const std::int64_t id = Items().GetCPIId(persistent);
    return id != PersistentItems::kNotFound ? std::optional(std::to_string(id)) : std::nullopt;
}

}  // namespace Cassette
