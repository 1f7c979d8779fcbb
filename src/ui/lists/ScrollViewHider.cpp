/*
 * Switches targets on and off as they enter and leave the viewport of the scroll view above them.
 * The targets are gathered at creation, and each scroll event then sends every surviving one to
 * Show or Hide. Those two share hiddenLookup, which records the children that Hide has moved away
 * so that Show can bring them back.
 */
#include "ui/lists/ScrollViewHider.h"

#include "engine/reflection/Reflect.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/core/SceneHelpers.h"
#include "ui/lists/LayoutUtility.h"

namespace Tamsel {

ULVARO_REGISTER(ScrollViewHider);

void Describe(Engine::EnumBuilder<ScrollViewHider::Target>& type) {
    type.Names({"Self", "Children"});
}

void ScrollViewHider::Describe(Engine::TypeBuilder<ScrollViewHider>& type) {
    type.Field("hiddenParent", &ScrollViewHider::hiddenParent).Field("target", &ScrollViewHider::target);
}

void ScrollViewHider::WhenCreated() {
    scrollView = Core::GetComponentInParents<Engine::ScrollView>(*this);
    if (target == Target::Children) {
        elements = GetNode().Children();
    } else {
        elements.emplace_back(GetNode());
    }
}

void ScrollViewHider::WhenStarted() {
    scrollView->valueChanged.Add(*this, [this](Engine::Vec2) { UpdateVisibility(); });
}

void ScrollViewHider::UpdateVisibility() {
    // Targets may have been destroyed since they were gathered, and the loop below dereferences
    // each one.
    std::erase(elements, nullptr);
    const Engine::Area viewport = LayoutUtility::WorldArea(scrollView->Viewport());
    for (const auto& element : elements) {
        if (LayoutUtility::IsInViewport(LayoutUtility::WorldArea(*element->GetRect()), viewport)) {
            Show(*element);
        } else {
            Hide(*element);
        }
    }
}

void ScrollViewHider::Show(Engine::Node& element) {
    // Takes the first child each time, which keeps their order, and relies on the key vanishing
    // with its last entry. A child destroyed meanwhile is skipped, but its entry is still removed.
    while (hiddenLookup.ContainsKey(element)) {
        if (const auto child = hiddenLookup[element].front()) {
            child->SetParent(element);
        }
        hiddenLookup.RemoveFromAt(element, 0);
    }
    element.SetActive(true);
}

// Without a hiddenParent the children stay below the inactive target, and Show finds nothing to
// return.
void ScrollViewHider::Hide(Engine::Node& element) {
    element.SetActive(false);
    if (hiddenParent) {
        for (const auto& child : element.Children()) {
            child->SetParent(hiddenParent);
            hiddenLookup.AddTo(element, child);
        }
    }
}

}  // namespace Tamsel
