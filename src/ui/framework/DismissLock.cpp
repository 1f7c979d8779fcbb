/*
 * Keeps the current holders in one shared listener list, so the lock stays held until the last of
 * them is removed.
 */
#include "ui/framework/DismissLock.h"

#include "engine/base/Listeners.h"
#include "engine/base/Shared.h"

namespace Tamsel::DismissLock {
namespace {

struct Holders : Engine::Listeners<const Engine::Tracked> {};

}  // namespace

void Hold(const Engine::Tracked& holder) {
    Engine::Shared<Holders>().Add(holder);
}

void Release(const Engine::Tracked& holder) {
    Engine::Shared<Holders>().Remove(holder);
}

bool IsHeld() {
    return !Engine::Shared<Holders>().IsEmpty();
}

}  // namespace Tamsel::DismissLock
