#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace Engine {
class RichText;
}
namespace Tamsel {
class Page;
}

/// Shows the locked or the unlocked look of a button, which are two pages of one book, by a condition that a subclass
/// supplies. It looks again whenever it is enabled. A tap on the locked look can say what opens it.
class LockerDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<LockerDisplay>& type);

    void UpdateDisplay();
    /// Bound to the locked look: shows the note for a while, when there is one.
    void OnTapLocked();

protected:
    void WhenEnabled() override { UpdateDisplay(); }
    virtual bool OnShouldLock() = 0;
    virtual void OnUpdateDisplay() {}
    /// What fills the placeholder of the note's words.
    virtual std::string NoteArgument() const { return {}; }

private:
    Engine::Ref<Tamsel::Page> unlocked;
    Engine::Ref<Tamsel::Page> locked;
    /// A bubble, and the text in it, that says what opens the lock.
    Engine::Ref<Engine::Node> note;
    Engine::Ref<Engine::RichText> noteText;
    std::string lockedNote;
    float noteSeconds = 2.5f;
    Engine::RoutineHandle hiding;
};
