#pragma once

#include <deque>
#include <vector>

#include "engine/scene/Node.h"

namespace Zezideda {

/// Keeps every node that it has made, and lends the idle ones again. Idle nodes wait below it, inactive. Callers use
/// `Pooler`.
class Pool : public Engine::Component {
public:
    /// How many instances of a template to make before the first frame.
    struct PrepopulateObject {
        static void Describe(Engine::TypeBuilder<PrepopulateObject>& type);

        Engine::Ref<Engine::Node> templateObject;
        int amount = 1;
    };

    static void Describe(Engine::TypeBuilder<Pool>& type);

    Engine::Ref<Engine::Node> InstanceGet(const Engine::Node& original, Engine::Ref<Engine::Node> parent);
    /// A node that the pool did not make is destroyed instead, when its turn comes.
    void InstanceReturn(Engine::Ref<Engine::Node> instance);
    void CallDestroyAfter(Engine::Ref<Engine::Node> instance, float delay);

    static inline Engine::Ref<Pool> Instance;

private:
    struct PoolObject {
        Engine::Ref<Engine::Node> Get();
        void Return() { deployed = false; }

        Engine::Ref<const Engine::Node> templateObject;
        Engine::Ref<Engine::Node> instance;
        bool deployed = false;
    };

    void WhenCreated() override { Instance = this; }
    void WhenStarted() override;

    Engine::Ref<Engine::Node> Make(const Engine::Node& original, bool deployed);
    Engine::Routine DestroyQueued();

    float spreadOutInterval = 0.5f;
    std::vector<Engine::Ref<Engine::Node>> prepopulates;
    std::vector<PrepopulateObject> multiPrepopulates;
    std::deque<Engine::Ref<Engine::Node>> destructionQueue;
    /// A deque, because a hook may borrow another node while an entry is in use.
    std::deque<PoolObject> pool;
};

}  // namespace Zezideda
