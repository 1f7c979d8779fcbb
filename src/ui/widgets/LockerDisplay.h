#pragma once

#include "engine/scene/Component.h"

namespace Tamsel {
class Page;
}

/// Shows the locked or the unlocked look of a button, which are two pages of one book, by a condition that a subclass
/// supplies. It looks again whenever it is enabled.
class LockerDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LockerDisplay>& type);

    void UpdateDisplay();

protected:
    void WhenEnabled() override { UpdateDisplay(); }

    virtual bool OnShouldLock() = 0;
    virtual void OnUpdateDisplay() {}

private:
    Engine::Ref<Tamsel::Page> unlocked;
    Engine::Ref<Tamsel::Page> locked;
};
