/*
 * Searches the scene on each call and keeps nothing between calls.
 */
#include "profile/avatars/AvatarDefaults.h"

#include "engine/scene/Scene.h"

AvatarDefaults& AvatarDefaults::Find() {
    return *Engine::FindInScene<AvatarDefaults>();
}
