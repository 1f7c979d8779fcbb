#pragma once

#include <vector>

#include "engine/content/Asset.h"
#include "engine/scene/Component.h"

namespace Cassette {

class PersistenceManager;

/// The base of a component of the save system that keeps the persistents somewhere else as well. Nothing in the game
/// calls `Initialize` or `SearchForNewData`.
class Recorder : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Recorder>& type);

    /// Takes the persistence manager of its own node, then `OnInitialize`.
    void Initialize();
    /// The key is not used.
    void SearchForNewData(const std::string& key);

    virtual void OnInitialize() = 0;
    virtual void Load() = 0;
    virtual void Record() = 0;
    virtual void OnSearchForNewData() = 0;

    std::vector<Engine::Ref<Engine::Asset>> recordables;
    /// Nothing reads or writes it.
    bool hasData = false;

protected:
    Engine::Ref<PersistenceManager> persistentManager;
};

}  // namespace Cassette
