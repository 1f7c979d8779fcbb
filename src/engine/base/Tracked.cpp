#include "engine/base/Tracked.h"

#include <deque>
#include <mutex>
#include <vector>

namespace Engine {
namespace {

/// Generation counters. They are reused but never freed, so a stale `Lifetime` can always be read.
struct Slots {
    std::mutex mutex;
    std::deque<std::uint64_t> all;
    std::vector<std::uint64_t*> free;
};

Slots& GetSlots() {
    static auto* const slots = new Slots;  // Outlives every static object that holds a reference.
    return *slots;
}

}  // namespace

Tracked::Tracked() {
    Slots& slots = GetSlots();
    const std::scoped_lock lock(slots.mutex);
    if (slots.free.empty()) {
        lifetime.slot = &slots.all.emplace_back(0);
    } else {
        lifetime.slot = slots.free.back();
        slots.free.pop_back();
    }
    lifetime.generation = *lifetime.slot;
}

void Tracked::EndLifetime() {
    if (lifetime.slot == nullptr) {
        return;
    }
    Slots& slots = GetSlots();
    const std::scoped_lock lock(slots.mutex);
    ++*lifetime.slot;
    slots.free.push_back(lifetime.slot);
    lifetime = {};
}

}  // namespace Engine
