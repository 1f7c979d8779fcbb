#pragma once

#include "foundation/audio/Noise.h"
#include "ui/framework/Page.h"

namespace Engine {
class Clip;
}

namespace Tamsel {

/// A tab. A tap takes the book to the tab's page, and the tab looks active from whenever that page is reached until
/// another of its group is.
class ToggleButtonAnimatable : public Engine::Component, public Page::PageBeginListener {
public:
    class ToggleButtonListener {
    public:
        virtual ~ToggleButtonListener() = default;
        /// `isChanged` is false when the tab was active already.
        virtual void OnToggleButton(bool isChanged) = 0;
    };

    static void Describe(Engine::TypeBuilder<ToggleButtonAnimatable>& type);

    bool IsActive() const { return active; }
    Engine::Ref<Page> GetPage() const { return page; }

    void AddToggleButtonListener(Engine::Ref<ToggleButtonListener> listener) { toggleButtonListeners.Add(listener); }
    void RemoveToggleButtonListener(Engine::Ref<ToggleButtonListener> listener) {
        toggleButtonListeners.Remove(listener);
    }
    void TriggerToggleButtonListeners(bool isChanged);

    /// The tap, which is ignored while the book is in transition.
    virtual void PlayButtonAnimation();
    void Deactivate();

    void OnPageBeginStart(Page& /*page*/) override { Toggle(); }
    void OnPageBeginFinish(Page& /*page*/) override {}

protected:
    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenStarted() override;

private:
    void Toggle();

    Engine::Ref<Engine::Clip> activateAnimation;
    /// Without it, the other clip plays backwards.
    Engine::Ref<Engine::Clip> deactivateAnimation;
    Brumo::Noise sound;
    /// The tabs at or below this node are one group; the tab's parent by default.
    Engine::Ref<Engine::Node> toggleSetParent;
    Engine::Ref<Page> page;

    Engine::Listeners<ToggleButtonListener> toggleButtonListeners;
    bool active = false;
    bool hasStarted = false;
};

}  // namespace Tamsel
