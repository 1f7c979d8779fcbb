#pragma once

#include "engine/scene/Component.h"
#include "ui/framework/Callback.h"

namespace Tamsel {
class Animatable;
class Effect;
}  // namespace Tamsel

/// The padlock over something that the player has not reached yet.
class LockDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LockDisplay>& type);

    void SetLocked(bool locked);
    /// Answers a tap on what is still locked.
    void ShowLocked();
    /// Shows the lock opening. The callback fires when it is time to show what lay behind it.
    Tamsel::Callback Unlock();

private:
    Engine::Ref<Engine::Node> lockPanel;
    Engine::Ref<Tamsel::Effect> unlock;
    Engine::Ref<Tamsel::Animatable> showLockedAnimatable;
};
