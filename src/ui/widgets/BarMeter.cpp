/*
 * Lights a row of bars from the start up to a count. Initialize builds the row from the parent's
 * children and must run before ShowBars, which works on that row alone. ShowBars compares each bar
 * with the list of those already lit, so its parts are told to show or hide only when its state
 * changes.
 */
#include "ui/widgets/BarMeter.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/Collections.h"

namespace {

std::vector<Engine::Ref<BarMeter::Bar>> PartsOf(const Engine::Node& bar) {
    return bar.FindAllBelow<BarMeter::Bar>(Engine::Include::Inactive);
}

}  // namespace

void BarMeter::Describe(Engine::TypeBuilder<BarMeter>& type) {
    type.Field("parent", &BarMeter::parent);
}

void BarMeter::SetBars(int count) {
    Initialize(count);
    ShowBars(count, false);
}

void BarMeter::Initialize(int amount) {
    for (const auto& child : parent->Children()) {
        child->SetActive(false);
    }
    // Forgets which bars were lit, so that the next ShowBars shows each lit bar anew.
    showingBars.clear();
    bars.clear();
    for (int i = 0; i < amount; ++i) {
        if (i < parent->ChildCount()) {
            parent->Child(i).SetActive(true);
            bars.emplace_back(parent->Child(i));
        } else {
            // Each copy becomes the last bar and the source of the next. With two children and an
            // amount of 4, bars 2 and 3 are copies.
            bars.push_back(Engine::Instantiate(*Core::LastElement(bars), parent));
        }
    }
}

void BarMeter::ShowBars(int count, bool animated) {
    // A count beyond the row lights all of it: 5 on three bars becomes 3, and the parts get index
    // 2.
    count = std::min(count, static_cast<int>(bars.size()));
    int index = 0;
    for (const auto& bar : bars) {
        const bool lit = index++ < count;
        if (lit != Core::Contains(showingBars, bar)) {
            const bool canAnimate = animated && bar->IsActiveInScene();
            lit ? ShowBar(*bar, canAnimate) : HideBar(*bar, canAnimate);
        }
        for (const auto& part : PartsOf(*bar)) {
            part->OnUpdate(count - 1);
        }
    }
}

void BarMeter::ShowBar(Engine::Node& bar, bool animated) {
    showingBars.emplace_back(bar);
    for (const auto& part : PartsOf(bar)) {
        if (animated) {
            part->OnShowAnimated();
        } else {
            part->OnShow();
        }
    }
}

void BarMeter::HideBar(Engine::Node& bar, bool animated) {
    Core::TryRemove(showingBars, bar);
    for (const auto& part : PartsOf(bar)) {
        if (animated) {
            part->OnHideAnimated();
        } else {
            part->OnHide();
        }
    }
}
