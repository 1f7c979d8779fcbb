#include "foundation/core/Pool.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "foundation/core/Pooler.h"

namespace Zezideda {
namespace {

using Engine::Node;
using Engine::Ref;

void PlaceLike(Node& instance, const Node& original) {
    instance.SetPosition(original.Position());
    instance.SetRotation(original.Rotation());
    instance.SetLocalScale(original.LocalScale());
    if (original.GetRect() && instance.GetRect()) {
        instance.GetRect()->SetAnchoredPosition(original.GetRect()->AnchoredPosition());
        instance.GetRect()->SetSizeDelta(original.GetRect()->SizeDelta());
    }
}

}  // namespace

ULVARO_REGISTER(Pool);

void Pool::PrepopulateObject::Describe(Engine::TypeBuilder<PrepopulateObject>& type) {
    type.Field("templateObject", &PrepopulateObject::templateObject).Field("amount", &PrepopulateObject::amount);
}

void Pool::Describe(Engine::TypeBuilder<Pool>& type) {
    type.Field("spreadOutInterval", &Pool::spreadOutInterval)
        .Field("prepopulates", &Pool::prepopulates)
        .Field("multiPrepopulates", &Pool::multiPrepopulates);
}

Ref<Node> Pool::InstanceGet(const Node& original, Ref<Node> parent) {
    const auto idle = std::ranges::find_if(pool, [&](const PoolObject& entry) {
        return !entry.deployed && entry.instance && entry.templateObject == &original;
    });
    const Ref<Node> instance = idle != pool.end() ? idle->Get() : Make(original, true);
    instance->SetActive(true);
    instance->SetParent(parent);
    return instance;
}

void Pool::InstanceReturn(Ref<Node> instance) {
    if (!instance) {
        return;
    }
    const auto entry = std::ranges::find(pool, instance, &PoolObject::instance);
    if (entry == pool.end()) {
        Engine::Log::Info("Could not find pool object of instance");
        instance->SetParent(GetNode());
        destructionQueue.push_back(instance);
        return;
    }
    entry->Return();
    const Ref<const Node> original = entry->templateObject;
    // Moved first: below a scaled or turned borrower, the template's place in the world is a different local one.
    instance->SetParent(GetNode());
    if (original) {
        PlaceLike(*instance, *original);
    }
    instance->SetActive(false);
}

void Pool::CallDestroyAfter(Ref<Node> instance, float delay) {
    RunAfter(delay, [this, instance] { InstanceReturn(instance); });
}

Ref<Node> Pool::PoolObject::Get() {
    deployed = true;
    for (const auto& recycler : instance->FindAllBelow<Pooler::IPoolObjectRecycler>(Engine::Include::Inactive)) {
        recycler->OnPoolerRecycle(*instance);
    }
    return instance;
}

void Pool::WhenStarted() {
    for (const Ref<Node>& original : prepopulates) {
        Make(*original, false);
    }
    for (const auto& [original, amount] : multiPrepopulates) {
        for (int i = 0; i < amount; ++i) {
            Make(*original, false);
        }
    }
    StartRoutine(DestroyQueued());
}

Ref<Node> Pool::Make(const Node& original, bool deployed) {
    const Ref<Node> instance = Engine::Instantiate(original, GetNode());
    instance->SetActive(false);
    pool.push_back({original, instance, deployed});
    return instance;
}

Engine::Routine Pool::DestroyQueued() {
    while (true) {
        co_await Engine::Seconds(spreadOutInterval);
        if (!destructionQueue.empty()) {
            Engine::Destroy(destructionQueue.front());
            destructionQueue.pop_front();
        }
    }
}

}  // namespace Zezideda
