#pragma once

#include "engine/scene/Node.h"

namespace Engine {
class Clip;
}

/// One choice among the displays below `selectionGroup`, of which at most one is selected. It shows its state with
/// clips on the animatable beside it.
class SelectableDisplay : public Engine::Component {
public:
    /// What is being chosen: a component on the same node.
    class Selectable {
    public:
        virtual ~Selectable() = default;
        virtual void OnSelect() = 0;
        /// Whether a tap may select it.
        virtual bool IsSelectable() = 0;
        /// The display has changed its look, either way.
        virtual void OnDisplaySelect() = 0;
    };

    static void Describe(Engine::TypeBuilder<SelectableDisplay>& type);

    /// The selected display among the active nodes below `parent`, or a component beside it. Empty when there is none.
    static Engine::Ref<SelectableDisplay> GetSelected(Engine::Ref<Engine::Node> parent);
    template <class T>
    static Engine::Ref<T> GetSelected(Engine::Ref<Engine::Node> parent) {
        const auto display = GetSelected(parent);
        return display ? display->GetNode().Find<T>() : nullptr;
    }

    /// Selects the display beside `selectable`, unless it is selected already.
    static void Select(Selectable& selectable, bool notifySelectables);

    bool IsSelected() const { return selected; }

    /// Selecting the selected display plays both its looks again, but does not notify again.
    void Select(bool notifySelectable);
    void Select() { Select(true); }
    void VisualSelect() { Select(false); }
    void OnTapSelect();
    void Deselect();
    /// Changes the look alone.
    void DisplaySelected(bool isSelected);

protected:
    virtual void OnDisplayDeselected();
    virtual void OnDisplaySelected();

private:
    void PlaySoon(Engine::Ref<Engine::Clip> clip, bool reversed);

    Engine::Ref<Engine::Clip> selectClip;
    /// Without one, `selectClip` is played in reverse.
    Engine::Ref<Engine::Clip> deselectClip;
    Engine::Ref<Engine::Node> selectionGroup;

    bool selected = false;
};
