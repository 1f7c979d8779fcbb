#pragma once

#include "engine/scene/Component.h"

/// A program-wide service: a component below the `Initializer`, which brings all of them up in two passes.
class ManagerBase : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ManagerBase>& type);

    /// The first pass. Other managers may not have had theirs yet.
    virtual void Initialize() = 0;
    /// The second pass, when every manager and every `Singleton` is initialised.
    virtual void AfterInitialized() {}

protected:
    /// The scene's first manager on an active node that passes the test, or null.
    static ManagerBase* Search(bool (*matches)(ManagerBase&));
};

/// The base of the manager class `T`, which it makes reachable as `Manager<T>::Instance()`.
template <class T>
class Manager : public ManagerBase {
public:
    /// The registered manager, or else one found in the scene, or else empty. None is ever made on demand.
    static Engine::Ref<T> Instance() {
        if (!instance) {
            instance = static_cast<T*>(Search([](ManagerBase& other) { return dynamic_cast<T*>(&other) != nullptr; }));
        }
        return instance;
    }

    static void SetInstance(Engine::Ref<T> manager) { instance = manager; }

    /// Registers this manager.
    void Initialize() override { instance = static_cast<T*>(this); }

private:
    static inline Engine::Ref<T> instance;
};
