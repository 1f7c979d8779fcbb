#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"

namespace Engine {

/// A list of weakly held listeners, told in the order they were added.
///
/// A trigger runs over a copy: a listener added meanwhile is not told, one removed meanwhile still is, and one
/// destroyed meanwhile is skipped.
template <class T>
class Listeners {
public:
    /// Appends the listener unless it is already listed.
    void Add(Ref<T> listener) {
        if (!Contains(listener)) {
            Append(listener);
        }
    }

    /// Appends without a check, so a listener appended twice is told twice.
    void Append(Ref<T> listener) {
        std::erase(entries, nullptr);
        entries.push_back(listener);
    }

    /// Removes the listener's first entry.
    void Remove(Ref<T> listener) {
        if (const auto entry = std::find(entries.begin(), entries.end(), listener); entry != entries.end()) {
            entries.erase(entry);
        }
    }

    void Clear() { entries.clear(); }

    bool Contains(Ref<T> listener) const {
        return listener && std::find(entries.begin(), entries.end(), listener) != entries.end();
    }

    bool IsEmpty() const {
        return std::all_of(entries.begin(), entries.end(), [](const Ref<T>& entry) { return !entry; });
    }

    /// The listeners that still exist.
    std::vector<Ref<T>> Copy() const {
        std::vector<Ref<T>> copy = entries;
        std::erase(copy, nullptr);
        return copy;
    }

    /// Calls `event`, a method of `T` or a closure taking a `T&`, on each listener.
    template <class Event, class... Args>
    void Trigger(Event&& event, Args&&... args) const {
        // Some lists fire every frame, so short ones are copied to the stack.
        std::array<Ref<T>, kShortList> shortCopy;
        std::vector<Ref<T>> longCopy;
        const std::size_t count = entries.size();
        if (count > kShortList) {
            longCopy = entries;
        } else {
            std::copy(entries.begin(), entries.end(), shortCopy.begin());
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (T* listener = (count > kShortList ? longCopy[i] : shortCopy[i]).Get()) {
                std::invoke(event, *listener, args...);
            }
        }
    }

private:
    static constexpr std::size_t kShortList = 16;

    std::vector<Ref<T>> entries;
};

}  // namespace Engine
