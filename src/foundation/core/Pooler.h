#pragma once

#include "engine/scene/Node.h"

namespace Zezideda {

class Pool;

/// Stands in for `Engine::Instantiate` and `Engine::Destroy` for nodes that come and go often, by lending them from the
/// scene's `Pool`. A lent node may have been used before, and only its placement is reset.
class Pooler {
public:
    /// For components that must forget their last use.
    class IPoolObjectRecycler {
    public:
        virtual ~IPoolObjectRecycler() = default;
        /// The instance is about to be lent again, and is still inactive.
        virtual void OnPoolerRecycle(Engine::Node& instance) = 0;
    };

    /// Throws when the scene has none, as does everything below.
    static Zezideda::Pool& Pool();

    static Engine::Ref<Engine::Node> Instantiate(const Engine::Node& original, Engine::Ref<Engine::Node> parent = {});

    template <std::derived_from<Engine::Component> T>
    static Engine::Ref<T> Instantiate(const T& original, Engine::Ref<Engine::Node> parent = {}) {
        return Instantiate(original.GetNode(), parent)->template Find<T>();
    }

    /// Hands the node back. An empty reference is harmless.
    static void Destroy(Engine::Ref<Engine::Node> instance);
    static void Destroy(Engine::Ref<Engine::Node> instance, float delay);
};

}  // namespace Zezideda
