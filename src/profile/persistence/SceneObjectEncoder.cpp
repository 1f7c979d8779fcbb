/*
 * Turns objects into short texts and back by their index in one shared item table, so both ends
 * need the same table order.
 */
#include "profile/persistence/SceneObjectEncoder.h"

#include <charconv>

#include "engine/scene/Scene.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/persistence/PersistentItems.h"

namespace {

Engine::Ref<Cassette::PersistentItems> items;

}  // namespace

Cassette::PersistentItems& SceneObjectEncoder::PersistentItems() {
    // Looked up on first use and then kept. Setting an empty table brings the lookup back at the
    // next call.
    if (!items) {
        items = Engine::FindInScene<Cassette::PersistenceManager>()->persistentItems;
    }
    return *items;
}

void SceneObjectEncoder::SetPersistentItems(Engine::Ref<Cassette::PersistentItems> table) {
    items = table;
}

std::string SceneObjectEncoder::GetId(Engine::Ref<const Engine::Object> object) {
    return object ? std::to_string(PersistentItems().GetIndex(object->InstanceId())) : "null";
}

Engine::Ref<Engine::Object> SceneObjectEncoder::GetObject(std::string_view text) {
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The whole text has to be a number: "12" is looked up, while "12x", "null" and an empty text
    // give no object.
    return error == std::errc() && end == text.data() + text.size() ? PersistentItems().GetObjectByIndex(index)
                                                                    : nullptr;
}
