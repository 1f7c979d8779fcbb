#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/content/Asset.h"
#include "profile/persistence/SavedItems.h"

namespace Cassette {

class PersistenceManager;
class PersistentItems;

/// A way of keeping persistents between runs.
class Saver {
public:
    /// The entry in which development runs list the keys that they have written.
    static constexpr const char* kPlayerPrefKeySetKey = "PlayerPrefKeys";

    virtual ~Saver() = default;

    void Initialize(Engine::Ref<PersistenceManager> manager) { persistenceManager = manager; }

    virtual void OnInitialize() {}
    virtual void RecordPersistent(Engine::Asset& persistent) = 0;
    virtual void LoadPersistent(Engine::Asset& persistent) = 0;

protected:
    const PersistentItems& Items() const;

    Engine::Ref<PersistenceManager> persistenceManager;
};

/// Keeps each persistent as one entry of the preference store, under its id. One that has no id is skipped.
class SerializedSaver : public Saver {
public:
    struct KeySet {
        static void Describe(Engine::TypeBuilder<KeySet>& type);

        std::vector<std::string> keys;
    };

    /// Writes only what has changed. The manager flushes.
    void RecordPersistent(Engine::Asset& persistent) override;
    /// The same, unless all that changed follows the clock, as a countdown does: a game at rest then writes nothing.
    void RecordLastingChange(Engine::Asset& persistent);
    /// Lays the defaults and then the entry over it. An entry that cannot be read is kept under another key.
    void LoadPersistent(Engine::Asset& persistent) override;

    /// The persistent's id, and its stored entry as stored, empty where it has none.
    SavedItem GetSavedItem(const Engine::Asset& persistent) const;
    /// Lays the first item of the persistent's id over it, decoded, with no defaults and no load check; the cached text
    /// stays, so that the next record writes what now differs. No item, or an empty one, leaves it as it is. Throws,
    /// leaving the persistent as it was, where the item does not read.
    void LoadPersistentFromSavedItems(Engine::Asset& persistent, const std::vector<SavedItem>& savedItems) const;

private:
    std::optional<std::string> KeyOf(const Engine::Asset& persistent) const;

    /// By instance id, the decoded text that was last loaded or recorded.
    std::map<int, std::string> jsonCache;
    /// By instance id, the same text without the fields that follow the clock.
    std::map<int, std::string> settledCache;
};

/// Keeps nothing.
class ReflectedSaver : public Saver {
public:
    void RecordPersistent(Engine::Asset& /*persistent*/) override {}
    void LoadPersistent(Engine::Asset& /*persistent*/) override {}
};

}  // namespace Cassette
