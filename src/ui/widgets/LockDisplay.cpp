/*
 * Shows or hides the lock panel, and plays one animation for a tap on the lock and an effect for
 * its opening.
 */
#include "ui/widgets/LockDisplay.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Effect.h"

namespace {

constexpr float kUnlockSeconds = 1.2f;

}  // namespace

ULVARO_REGISTER(LockDisplay);

void LockDisplay::Describe(Engine::TypeBuilder<LockDisplay>& type) {
    type.Field("lockPanel", &LockDisplay::lockPanel)
        .Field("unlock", &LockDisplay::unlock)
        .Field("showLockedAnimatable", &LockDisplay::showLockedAnimatable)
        .Method("ShowLocked", &LockDisplay::ShowLocked);
}

void LockDisplay::SetLocked(bool locked) {
    lockPanel->SetActive(locked);
}

void LockDisplay::ShowLocked() {
    if (showLockedAnimatable) {
        showLockedAnimatable->Play();
    }
}

// The callback runs on a fixed time and does not watch the effect, so kUnlockSeconds has to suit
// the effect's length. The lock panel is left to SetLocked.
Tamsel::Callback LockDisplay::Unlock() {
    unlock->Show();
    return Tamsel::Callback::After(kUnlockSeconds);
}
