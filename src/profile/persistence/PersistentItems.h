#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"

namespace Cassette {

/// Gives a lasting id to everything that is saved or that a save refers to. Saves hold the ids, and messages between
/// two devices the positions, so the table is only ever appended to. A listed template stands for the components on its
/// root as well.
class PersistentItems : public Engine::Asset {
public:
    static constexpr int kNotFound = -1;

    struct PersistentItem {
        static void Describe(Engine::TypeBuilder<PersistentItem>& type);

        std::int64_t id = 0;
        Engine::Ref<Engine::Object> item;
    };

    static void Describe(Engine::TypeBuilder<PersistentItems>& type);

    /// Refuses an id that is used twice or is not above 0.
    void WhenLoaded() override;

    // Id 0 and instance id 0 stand for no object. An object that is not listed is logged, and gives `kNotFound`.
    std::int64_t GetCPIId(Engine::Ref<const Engine::Object> asset) const;
    int GetIndex(int instanceId) const;
    int GetInstanceIdOf(std::int64_t id) const;
    int GetPersistentItemIndex(std::int64_t id) const;
    Engine::Ref<Engine::Object> GetObject(std::int64_t id) const;
    Engine::Ref<Engine::Object> GetObjectByIndex(int index) const;

    /// Turns the serializer's references into tokens such as {CPI_Index::12}, after which the text is no longer JSON.
    /// A reference to something that is not listed is stored as none.
    std::string Encode(std::string_view json) const;
    /// The way back; an unknown id becomes no reference. Neither touches what is inside a string.
    std::string Decode(std::string_view json) const;

    /// Lays a decoded text over the object. Throws, leaving the object as it was, when the text cannot be read.
    void Overwrite(Engine::Object& target, std::string_view decodedJson) const;
    /// Lays each member of a decoded record over the object's field. Gives the members that cannot be read, each with
    /// the reason, and leaves their fields as they were. Throws only for a text that is not a record.
    std::vector<std::string> OverwriteEach(Engine::Object& target, std::string_view decodedJson) const;

private:
    /// Finds a listed object by its instance id.
    Engine::Object* Resolve(int instanceId) const { return GetObjectByIndex(GetIndex(instanceId)).Get(); }
    std::int64_t IdOfInstance(int instanceId) const;

    std::vector<PersistentItem> persistentItems;
};

}  // namespace Cassette
