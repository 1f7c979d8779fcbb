#pragma once

#include <stdexcept>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/scene/Node.h"

/// Shows a short list of `T` on the `V` components below one parent. The displays that content put there are used in
/// order, more are copied from the last when the list is longer, and those left over are deactivated.
template <class T, class V>
class ListDisplaySet {
public:
    bool IsInitialized() const { return static_cast<bool>(parent); }

    /// Gathers the displays at and below `newParent` and hides them. Only the first parent counts.
    void Initialize(Engine::Ref<Engine::Node> newParent) {
        if (parent || !newParent) {
            return;
        }
        parent = newParent;
        displays = parent->FindAllBelow<V>(Engine::Include::Inactive);
        Clear();
    }

    /// The displays that are active now.
    std::vector<Engine::Ref<V>> Displays() const { return parent->FindAllBelow<V>(); }

    void Clear() {
        for (const Engine::Ref<V>& display : displays) {
            display->GetNode().SetActive(false);
        }
    }

    /// Calls `showAction(item, V&)` for each item. A display that is reused is still inactive during that call, and a
    /// new copy is active already. Throws when there is no display to copy.
    template <class Action>
    void Show(const std::vector<T>& list, Action&& showAction) {
        Clear();
        for (const T& item : list) {
            const Engine::Ref<V> display = GetNextDisplay();
            showAction(item, *display);
            display->GetNode().SetActive(true);
        }
        onListDisplay.Trigger();
    }

    /// Triggered at the end of every `Show`.
    Engine::Signal<> onListDisplay;

private:
    Engine::Ref<V> GetNextDisplay() {
        for (const Engine::Ref<V>& display : displays) {
            if (!display->GetNode().IsActive()) {
                return display;
            }
        }
        if (displays.empty()) {
            throw std::logic_error("A list needs at least one display to copy");
        }
        return displays.emplace_back(Engine::Instantiate(*displays.back(), parent));
    }

    Engine::Ref<Engine::Node> parent;
    std::vector<Engine::Ref<V>> displays;
};
