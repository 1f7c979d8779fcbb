#pragma once

#include "engine/base/Tracked.h"

/// Keeps the player from putting popups away with the back key or a backdrop, for instance while a guided step has
/// left only one button working. A hold ends with its holder at the latest.
namespace Tamsel::DismissLock {

void Hold(const Engine::Tracked& holder);
void Release(const Engine::Tracked& holder);
bool IsHeld();

}  // namespace Tamsel::DismissLock
