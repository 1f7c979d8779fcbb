#pragma once

#include "engine/scene/Node.h"
#include "foundation/core/MultiDictionary.h"

namespace Engine {
class ScrollView;
}

namespace Tamsel {

/// On every scroll of the view around it, deactivates its targets that are outside the viewport and activates the rest.
/// The targets are those that exist when it is created.
class ScrollViewHider : public Engine::Component {
public:
    enum class Target { Self, Children };

    static void Describe(Engine::TypeBuilder<ScrollViewHider>& type);

private:
    void WhenCreated() override;
    void WhenStarted() override;

    void UpdateVisibility();
    void Show(Engine::Node& element);
    void Hide(Engine::Node& element);

    /// Optional. The children of a hidden target wait here, and return in their order.
    Engine::Ref<Engine::Node> hiddenParent;
    Target target = Target::Self;

    Core::MultiDictionary<Engine::Ref<Engine::Node>, Engine::Ref<Engine::Node>> hiddenLookup;
    std::vector<Engine::Ref<Engine::Node>> elements;
    Engine::Ref<Engine::ScrollView> scrollView;
};

void Describe(Engine::EnumBuilder<ScrollViewHider::Target>& type);

}  // namespace Tamsel
