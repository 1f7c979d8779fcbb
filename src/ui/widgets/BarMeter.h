#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/reflection/Forward.h"
#include "ui/framework/Callback.h"

namespace Engine {
class Node;
}

/// Shows a count as a row of lit bars. A display owns one, and gives it a parent that holds at least one bar.
class BarMeter {
public:
    /// A component on or below a bar's node that draws it.
    class Bar {
    public:
        virtual ~Bar() = default;
        virtual void OnInitialize(int index) = 0;
        virtual Tamsel::Callback OnShowAnimated() = 0;
        virtual Tamsel::Callback OnHideAnimated() = 0;
        virtual void OnShow() = 0;
        virtual void OnHide() = 0;
        /// Gives every bar the index of the last one that is lit, or -1.
        virtual void OnUpdate(int index) = 0;
    };

    static void Describe(Engine::TypeBuilder<BarMeter>& type);

    void SetParent(Engine::Ref<Engine::Node> newParent) { parent = newParent; }
    /// Makes the row this long, and lights all of it.
    void SetBars(int count);
    /// Makes the row this long, copying the last bar when there are too few.
    void Initialize(int amount);
    /// Lights the first `count` bars and puts out the rest.
    void ShowBars(int count, bool animated);

private:
    void ShowBar(Engine::Node& bar, bool animated);
    void HideBar(Engine::Node& bar, bool animated);

    Engine::Ref<Engine::Node> parent;

    std::vector<Engine::Ref<Engine::Node>> bars;
    std::vector<Engine::Ref<Engine::Node>> showingBars;
};
