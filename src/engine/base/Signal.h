#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Listeners.h"

namespace Engine {

/// Names one closure of a `Signal`, to remove it again.
using Connection = Ref<const Tracked>;

/// An event whose listeners are closures. Each is tied to an owner and ends with it, so it may capture `this`.
/// A closure added during a trigger does not run for it; one removed during a trigger no longer runs.
template <class... Args>
class Signal {
public:
    Signal() = default;
    /// Listeners belong to the object they were added to, so a copy starts without any.
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    Connection Add(const Tracked& owner, std::function<void(Args...)> work) {
        std::erase_if(slots, [](const auto& slot) { return !slot->owner.IsAlive(); });
        slots.push_back(std::make_shared<Slot>(owner.GetLifetime(), std::move(work)));
        listeners.Append(*slots.back());
        return *slots.back();
    }

    void Remove(Connection connection) {
        std::erase_if(slots, [&](const auto& slot) { return connection == slot.get(); });
    }

    /// Removes every closure tied to `owner`.
    void RemoveAll(const Tracked& owner) {
        std::erase_if(slots, [&](const auto& slot) { return slot->owner == owner.GetLifetime(); });
    }

    void Clear() { slots.clear(); }

    void Trigger(Args... args) const {
        listeners.Trigger([&](Slot& slot) {
            const auto running = slot.shared_from_this();  // The closure may remove itself.
            if (slot.owner.IsAlive()) {
                slot.work(args...);
            }
        });
    }

private:
    struct Slot : Tracked, std::enable_shared_from_this<Slot> {
        Slot(Lifetime owner, std::function<void(Args...)> work) : owner(owner), work(std::move(work)) {}

        Lifetime owner;
        std::function<void(Args...)> work;
    };

    std::vector<std::shared_ptr<Slot>> slots;
    Listeners<Slot> listeners;
};

}  // namespace Engine
